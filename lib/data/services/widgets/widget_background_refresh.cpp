/*
 * Runs one complete pass that renews what the home-screen widgets show. The entry point checks its
 * services, reads the city and country, and hands over to a refresh that chooses the prayer day in
 * force, finds the next prayer, fills the preferences and then the widget storage, and asks for
 * redraws last. The steps run strictly in sequence because later ones use what earlier ones worked
 * out. The first exception that gets through skips the rest, leaves earlier writes in place and
 * becomes the answer false.
 */
#include "data/services/widgets/widget_background_refresh.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/services/widgets/widget_marks.h"
#include "data/services/widgets/widget_storage.h"
#include "data/services/widgets/widget_times.h"
#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/desktop_date_format.h"
#include "utils/prayer_utils.h"
#include "utils/shared_stores.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

using widget_refresh::Prayer;

// Serves both as the default country and as the one whose days come without a calculated
// substitute. The comparison is exact, so another spelling takes the calculating branch.
const QString kSriLanka = QStringLiteral("Sri Lanka");
// The display name and the day map's key of each prayer. The order matters: the search for the
// next prayer takes the first later time, and the first entry must be Fajr.
const std::pair<const char *, const char *> kPrayerKeys[] = {
    {"Fajr", "fajr"}, {"Dhuhr", "dhuhr"}, {"Asr", "asr"}, {"Maghrib", "maghrib"}, {"Isha", "isha"}};
const char *const kRedrawProviders[] = {"PrayerTimeWidgetProvider", "PrayerTimeWidgetProviderLarge",
                                        "PrayerStreakWidgetProvider"};

using Writes = QList<std::pair<QString, QVariant>>;


// The application's locale is English (United States): "5:12 AM".
QString shortTime(const QDateTime &time) { return DesktopDateFormat::format(time, u"h:mm a"); }

// "2026-3-05" never: the year unpadded, the rest two digits, seconds 00.
QString rawTime(const QDateTime &time)
{
    return QString::number(time.date().year()) + time.toString(QStringLiteral("-MM-dd'T'HH:mm")) + QStringLiteral(":00");
}

// The list is taken by value so that it lives in the coroutine's frame across the awaits; the
// storage is only referenced and must outlive the task. A write that throws leaves the later pairs
// unwritten.
QCoro::Task<> writeAll(WidgetStorage &storage, Writes writes)
{
    for (const auto &[key, value] : writes) {
        QCoro::Task<> write = storage.saveWidgetData(key, value);
        co_await std::move(write);
    }
}

// Today's day as cached, else obtained from the day source (and so cached).
QCoro::Task<PrayerDayMap> loadToday(const WidgetRefreshContext &context, QString city, QString country, QDate today)
{
    Preferences &preferences = *context.preferences;
    // An exception from the cache passes on to the caller here, whereas cachedWidgetDay turns it
    // into an absent day.
    if (std::optional<PrayerDayMap> cached = PrayerDayCache(preferences).read(PrayerDayCache::key(city, today)))
        co_return std::move(*cached);
    // This branch has no handler, so an error from the day source passes on unchanged instead of
    // becoming the location error below.
    if (country == kSriLanka) {
        // The timetable's day or nothing: no calculated day stands in for it.
        QCoro::Task<PrayerDayMap> fetch = context.days->obtainDay(city, country, today);
        const PrayerDayMap day = co_await std::move(fetch);
        co_return day;
    }
    // Decides only whether the debug line appears; obtainDay gets the same arguments either way.
    const bool located = preferences.getDouble(QStringLiteral("city_lat")) && preferences.getDouble(QStringLiteral("city_lng"));
    if (!located)
        debugPrint(QStringLiteral("🔍 (Widget) Coordinates not found. Geocoding ") + city + QStringLiteral(", ") + country
                   + QStringLiteral("..."));
    debugPrint(QStringLiteral("🧮 (Widget) Calculating offline prayers for ") + city);
    // Only a repository error is logged and replaced by the location error after the block; other
    // exceptions leave as they are.
    try {
        QCoro::Task<PrayerDayMap> fetch = context.days->obtainDay(city, country, today);
        const PrayerDayMap day = co_await std::move(fetch);
        co_return day;
    } catch (const PrayerTimesRepositoryError &error) {
        debugPrint(QStringLiteral("❌ (Widget) Could not geocode city: ") + QString::fromUtf8(error.what()));
    }
    throw std::runtime_error("Could not determine location for " + city.toStdString());
}

// A day of the cache, or nothing when it is not there or cannot be read.
std::optional<PrayerDayMap> cachedWidgetDay(Preferences &preferences, const QString &city, QDate date)
{
    // The callers can do without the day they ask for: yesterday's falls back to today, today's is
    // loaded later, and tomorrow's Fajr can be estimated.
    try {
        return PrayerDayCache(preferences).read(PrayerDayCache::key(city, date));
    } catch (...) {
        return std::nullopt; // an unreadable day is no day
    }
}

// After Isha: the next day's Fajr, from its cached day when it is there, else
// a day after this day's Fajr.
Prayer fajrAfterIsha(Preferences &preferences, const QString &city, const Prayer &daysFajr, QDate nextDate)
{
    // The estimate keeps the clock time: a Fajr at 04:50 on the 5th becomes 04:50 on the 6th. It
    // stands when the next day is not cached or its Fajr cannot be read.
    QDateTime time = daysFajr.time.addDays(1);
    if (const std::optional<PrayerDayMap> day = cachedWidgetDay(preferences, city, nextDate)) {
        if (const std::optional<QDateTime> fajr = widgetPrayerTime(day->value(QStringLiteral("fajr"))))
            time = *fajr;
    }
    return {QStringLiteral("Fajr"), time};
}

// Beyond the converter's table a calculated day has no `hijri`: its times
// still go out, with no Hijri date, as the home shows them.
QString hijriText(const PrayerDayMap &day)
{
    // A missing date gives an empty text, but one of the wrong shape throws. Day 15, month
    // "Ramadan" and year 1447 give "15 Ramadan 1447".
    const QVariant hijri = day.value(QStringLiteral("hijri"));
    if (!hijri.isValid())
        return {};
    if (hijri.metaType() != QMetaType::fromType<OrderedVariantMap>())
        throw std::runtime_error("the day has no Hijri date");
    const OrderedVariantMap date = hijri.value<OrderedVariantMap>();
    const QVariant month = date.value(QStringLiteral("month"));
    if (!date.contains(QStringLiteral("day")) || !date.contains(QStringLiteral("year"))
        || month.metaType() != QMetaType::fromType<OrderedVariantMap>())
        throw std::runtime_error("the day's Hijri date is incomplete");
    return date.value(QStringLiteral("day")).toString() + QLatin1Char(' ')
        + month.value<OrderedVariantMap>().value(QStringLiteral("en")).toString() + QLatin1Char(' ')
        + date.value(QStringLiteral("year")).toString();
}

QCoro::Task<> refresh(const WidgetRefreshContext &context, QString city, QString country)
{
    Preferences &preferences = *context.preferences;
    WidgetStorage &storage = *context.storage;
    // The clock is read once, so the day, the next prayer, the countdown and the analytics all
    // refer to the same instant, even when midnight passes during the awaits.
    const QDateTime now = context.clock->now().toLocalTime();
    const QDate today = now.date();

    // Just after midnight yesterday's evening may still run (its Isha comes
    // after midnight on short summer nights): its times are the ones in force.
    std::optional<PrayerDayMap> evening = cachedWidgetDay(preferences, city, today.addDays(-1));
    const std::optional<PrayerDayMap> morning = cachedWidgetDay(preferences, city, today);
    // Without a cached day for yesterday, today is taken outright. An unreadable Isha or Fajr is
    // passed on as no time.
    const QDate dayDate = evening ? prayer_day_times::dayInForce(
                                        now, widgetPrayerTime(evening->value(QStringLiteral("isha"))),
                                        morning ? widgetPrayerTime(morning->value(QStringLiteral("fajr"))) : std::nullopt)
                                  : today;
    PrayerDayMap day;
    // The date can differ from today only when yesterday's day was found, so evening holds a value
    // here. It is not used again after the move.
    if (dayDate != today) {
        day = std::move(*evening);
    } else {
        QCoro::Task<PrayerDayMap> load = loadToday(context, city, country, today);
        day = co_await std::move(load);
    }
    // Throws when a time is missing, and does so before the first preference is written, so an
    // incomplete day leaves the displayed values as they were.
    const QList<Prayer> prayers = widget_refresh::_parsePrayerData(day);

    // A prayer at the current minute has begun: it is no longer the next one.
    const QDateTime reference(today, QTime(now.time().hour(), now.time().minute()));
    std::optional<Prayer> next;
    for (const Prayer &prayer : prayers) {
        if (prayer.time > reference) {
            next = prayer;
            break;
        }
    }
    // With all five past, the next prayer is the Fajr after the day in force, which is today's
    // Fajr when that day is yesterday.
    if (!next)
        next = fajrAfterIsha(preferences, city, prayers.first(), dayDate.addDays(1));

    const QString time = shortTime(next->time);
    const QString raw = rawTime(next->time);
    // The preferences keep the plain prayer name, while the widget storage gets the display name
    // under the same key.
    requireStored(preferences.setString(QStringLiteral("next_prayer_name"), next->name), QStringLiteral("next_prayer_name"));
    requireStored(preferences.setString(QStringLiteral("next_prayer_time"), time), QStringLiteral("next_prayer_time"));
    requireStored(preferences.setString(QStringLiteral("next_prayer_time_raw"), raw), QStringLiteral("next_prayer_time_raw"));
    // Counts from the full current time, not from the minute in reference: at 12:00:30 a prayer at
    // 12:05 is "in 4m".
    requireStored(preferences.setString(QStringLiteral("countdown_text"), widget_refresh::countdownText(now, next->time)),
            QStringLiteral("countdown_text"));
    for (const Prayer &prayer : prayers) {
        const QString key = QStringLiteral("prayer_time_") + prayer.name.toLower();
        // The preferences hold the instant in epoch milliseconds under "prayer_time_fajr"; the
        // widget storage gets the readable text under "fajr_time".
        requireStored(preferences.setInt(key, prayer.time.toMSecsSinceEpoch()), key);
    }

    // The Hijri date and both texts are obtained before the first write to the widget storage. If
    // one of them throws, the preferences are already new but the storage still holds its earlier
    // values.
    const QString hijri = hijriText(day);
    QCoro::Task<QString> readText = context.dailyText();
    const QString hadith = co_await std::move(readText);
    QCoro::Task<QMap<QString, QString>> readBackendText = context.backendDailyText();
    const QMap<QString, QString> daily = co_await std::move(readBackendText);

    debugPrint(QStringLiteral("📱 BackgroundCallback: ") + next->name + QStringLiteral(" at ") + time
               + QStringLiteral(" (raw: ") + raw + QStringLiteral(")"));

    // The default category applies only when the key is missing; an empty category stays empty.
    // The other daily texts become empty when they are missing.
    Writes writes = {
        {QStringLiteral("next_prayer_name"), PrayerUtils::getPrayerDisplayName(next->name, next->time)},
        {QStringLiteral("next_prayer_time"), time},
        {QStringLiteral("next_prayer_time_raw"), raw},
        {QStringLiteral("hijri_date"), hijri},
        {QStringLiteral("hadith"), hadith},
        {QStringLiteral("daily_category"), daily.contains(QStringLiteral("category"))
                                               ? daily.value(QStringLiteral("category"))
                                               : QStringLiteral("Islamic Teaching")},
        {QStringLiteral("daily_arabic"), daily.value(QStringLiteral("arabic"))},
        {QStringLiteral("daily_english"), daily.value(QStringLiteral("english"))},
        {QStringLiteral("daily_source"), daily.value(QStringLiteral("source"))},
    };
    for (const Prayer &prayer : prayers)
        writes.append({prayer.name.toLower() + QStringLiteral("_time"), shortTime(prayer.time)});
    // The widget's counter shows a fresh start after every refresh.
    writes.append({QStringLiteral("tasbih_count"), 0});
    writes.append({QStringLiteral("current_dhikr"), QStringLiteral("SubhanAllah")});
    QCoro::Task<> writeTexts = writeAll(storage, std::move(writes));
    co_await std::move(writeTexts);

    // This one read supplies the counts, the flags and the analytics below.
    const PrayerStreak record = co_await context.streaks->getPrayerStreak();
    const int marked = record.completedToday();
    // The streak and today's count each go out under two keys, here and again with the progress
    // values below, so a change to one must be made to the other.
    QCoro::Task<> writeStreak = writeAll(storage, Writes{{QStringLiteral("prayer_streak"), record.currentStreak},
                                                         {QStringLiteral("today_prayers"), marked},
                                                         {QStringLiteral("longest_streak"), record.longestStreak}});
    co_await std::move(writeStreak);
    // A mark made in the application since the record was read has written
    // newer flags already: those stay.
    QCoro::Task<bool> marks = widget_marks::write(storage, record.todayPrayers, today, record.lastPrayerDate);
    // The rest of the pass is the same whether the flags were written or newer ones kept, so the
    // answer is not used. The flags carry today's calendar date even when the times above are
    // those of yesterday's evening.
    co_await std::move(marks);
    QCoro::Task<> writeProgress = writeAll(storage, Writes{{QStringLiteral("streak_count"), record.currentStreak},
                                                           {QStringLiteral("today_progress"), marked},
                                                           {QStringLiteral("max_progress"), 5}});
    co_await std::move(writeProgress);

    const int historyLength = int(record.streakHistory.size());
    QCoro::Task<widget_refresh::Analytics> calculate = widget_refresh::_calculateAnalytics(record, now);
    const widget_refresh::Analytics analytics = co_await std::move(calculate);
    // The average travels as text made by doubleText, while the counts stay integers.
    QCoro::Task<> writeAnalytics =
        writeAll(storage, Writes{{QStringLiteral("prayers_this_week"), analytics.week},
                                 {QStringLiteral("prayers_this_month"), analytics.month},
                                 {QStringLiteral("total_prayers"), historyLength},
                                 {QStringLiteral("daily_average"), widget_refresh::doubleText(analytics.dailyAverage)},
                                 {QStringLiteral("completion_percentage"), analytics.completionPercentage}});
    co_await std::move(writeAnalytics);

    // Comes after all the writes, since a widget redrawn earlier could show values from before
    // this pass.
    for (const char *provider : kRedrawProviders) {
        QCoro::Task<> redraw = storage.requestRedraw(QString::fromLatin1(provider));
        co_await std::move(redraw);
    }
}

} // namespace

// The context is taken by value: this coroutine's frame keeps the services and keepAlive in
// existence while refresh and loadToday work through references to it.
QCoro::Task<bool> backgroundCallback(std::optional<QString> uri, WidgetRefreshContext context)
{
    Q_UNUSED(uri); // every call is the same full refresh
    try {
        // Checked inside the try block, so a missing service also ends in false and not in an
        // exception.
        if (!context.preferences || !context.storage || !context.streaks || !context.days || !context.dailyText
            || !context.backendDailyText || !context.clock)
            throw std::logic_error("the widget refresh was started without its services");
        // The two defaults apply separately: a stored city without a stored country is paired with
        // Sri Lanka.
        const QString city = context.preferences->getString(QStringLiteral("user_city")).value_or(QStringLiteral("Colombo"));
        const QString country = context.preferences->getString(QStringLiteral("user_country")).value_or(kSriLanka);
        QCoro::Task<> pass = refresh(context, city, country);
        co_await std::move(pass);
    } catch (...) {
        debugPrint(QStringLiteral("Error in backgroundCallback: ") + describeCurrentException());
        co_return false;
    }
    co_return true;
}

namespace widget_refresh {

// Returns five entries or throws, so callers may take the first as Fajr without checking for an
// empty list.
QList<Prayer> _parsePrayerData(const PrayerDayMap &day)
{
    QList<Prayer> prayers;
    for (const auto &[name, key] : kPrayerKeys) {
        const std::optional<QDateTime> time = widgetPrayerTime(day.value(QString::fromLatin1(key)));
        if (!time)
            throw std::runtime_error(std::string("the day's ") + key + " time is missing or unreadable");
        prayers.append({QString::fromLatin1(name), *time});
    }
    return prayers;
}

// Whole units are cut off, not rounded: 3,690,000 ms is 1 hour and 61 % 60 = 1 minute, so "in 1h
// 1m". Less than a minute left gives "now", and so does a time already past, because both parts
// are then zero or negative.
QString countdownText(const QDateTime &now, const QDateTime &next)
{
    const qint64 left = now.msecsTo(next);
    const qint64 hours = left / 3'600'000;
    const qint64 minutes = left / 60'000 % 60;
    if (hours < 1 && minutes < 1)
        return QStringLiteral("now");
    if (hours < 1)
        return QStringLiteral("in %1m").arg(minutes);
    return QStringLiteral("in %1h %2m").arg(hours).arg(minutes);
}

// Only a text made of digits and a minus sign gets the ending: 7 becomes "7.0", while 2.5, a text
// with an exponent and "nan" stay as they are.
QString doubleText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    bool plainInteger = !text.isEmpty();
    for (const QChar c : text)
        plainInteger = plainInteger && (c.isDigit() || c == QLatin1Char('-'));
    if (plainInteger)
        text += QStringLiteral(".0");
    return text;
}

} // namespace widget_refresh
