// The schedule upload of BuddyRepository: the windows of today and the next
// 13 days, from which the backend nudges the user's buddies and family.

#include "data/repositories/social/buddy_repository.h"

#include "backend/backend_client.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "domain/models/prayer_day_times.h"
#include "preferences/preferences.h"
#include "utils/service_locator.h"

namespace {

// Counts the days that get rows, today included: indexes 0 to 13. One further day is fetched only
// for its Fajr.
constexpr int kDaysSent = 14;

// Left is the name used in parsed maps and uploaded rows, right the key in the day map.
const QList<std::pair<QString, QString>> kTimeKeys{
    {QStringLiteral("Fajr"), QStringLiteral("fajr")},       {QStringLiteral("Sunrise"), QStringLiteral("sunrise")},
    {QStringLiteral("Dhuhr"), QStringLiteral("dhuhr")},     {QStringLiteral("Asr"), QStringLiteral("asr")},
    {QStringLiteral("Maghrib"), QStringLiteral("maghrib")}, {QStringLiteral("Isha"), QStringLiteral("isha")},
};

// Each prayer's window ends when the next time begins; Isha's at midnight.
const QList<std::pair<QString, QString>> kWindowEnds{
    {QStringLiteral("Fajr"), QStringLiteral("Sunrise")},
    {QStringLiteral("Dhuhr"), QStringLiteral("Asr")},
    {QStringLiteral("Asr"), QStringLiteral("Maghrib")},
    {QStringLiteral("Maghrib"), QStringLiteral("Isha")},
};

QString dateText(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

QMap<QString, QDateTime> BuddyRepository::parsePrayerTimes(const PrayerDayMap &day)
{
    QMap<QString, QDateTime> times;
    for (const auto &[name, key] : kTimeKeys) {
        const QVariant value = day.value(key);
        // A missing key gives an invalid QVariant, which fails this test too. One bad time rejects
        // the whole day, so scheduleRows can look up any of the six names in a parsed day without
        // checking.
        if (value.typeId() != QMetaType::QString)
            throw std::invalid_argument(QStringLiteral("the day has no %1 time").arg(key).toStdString());
        const std::optional<QDateTime> moment = prayer_day_times::fromValue(value);
        if (!moment)
            throw std::invalid_argument(QStringLiteral("the %1 time is not a date-time").arg(key).toStdString());
        times.insert(name, *moment);
    }
    return times;
}

QCoro::Task<std::optional<BuddyRepository::ScheduleRows>> BuddyRepository::scheduleRows(QString userId)
{
    Preferences &store = preferences();
    const QString city = store.getString(QStringLiteral("user_city")).value_or(QStringLiteral("Colombo"));
    const QString country = store.getString(QStringLiteral("user_country")).value_or(QStringLiteral("Sri Lanka"));
    // Fixed before the fetches, so the dates fetched and the dates written agree even if midnight
    // passes meanwhile.
    const QDate today = now().date();

    QList<std::optional<QMap<QString, QDateTime>>> days;
    bool anyDay = false;
    // The bound is inclusive: 15 days are fetched for 14 sent, as Isha on day 13 needs the Fajr of
    // day 14.
    for (int i = 0; i <= kDaysSent; ++i) {
        const QDate day = today.addDays(i);
        // Each pass appends exactly one entry, parsed or empty, so days[i] stays the day i days
        // after today.
        try {
            PrayerDayMap map;
            if (m_sources.fetchDay) {
                QCoro::Task<PrayerDayMap> fetch = m_sources.fetchDay(city, country, day);
                map = co_await std::move(fetch);
            } else {
                auto repository = sl.get<PrayerTimesRepository>();
                QCoro::Task<PrayerDayMap> fetch = repository->fetchDay(city, country, day);
                map = co_await std::move(fetch);
            }
            days << parsePrayerTimes(map);
            anyDay = true;
        } catch (...) {
            // A day out of reach costs its own rows and its eve's Isha.
            days << std::nullopt;
        }
    }
    // No result differs from empty rows: it keeps the throttle open, whereas a single obtained day
    // is enough to go on and close it.
    if (!anyDay)
        co_return std::nullopt;

    // Read again because the fetches may have taken a while; windows that ended meanwhile count as
    // over.
    const QDateTime later = now();
    ScheduleRows rows;
    for (int i = 0; i < kDaysSent; ++i) {
        if (!days[i])
            continue;
        const QMap<QString, QDateTime> &times = *days[i];
        QList<std::pair<QString, QDateTime>> ends;
        for (const auto &[prayer, endsAt] : kWindowEnds)
            ends.append({prayer, times.value(endsAt)});
        // Without the next day's Fajr the end of Isha cannot be worked out, so that row is left
        // out and the day's other four are still sent.
        if (days[i + 1]) {
            const QDateTime maghrib = times.value(QStringLiteral("Maghrib"));
            const QDateTime nextFajr = days[i + 1]->value(QStringLiteral("Fajr"));
            std::optional<QDateTime> midnight;
            if (m_sources.islamicMidnight)
                midnight = m_sources.islamicMidnight(maghrib, nextFajr);
            else
                midnight = sl.get<PrayerWindowRepository>()->calculateIslamicMidnight({nextFajr, maghrib});
            if (midnight)
                ends.append({QStringLiteral("Isha"), *midnight});
        }
        // Say it is 13:00, Sunrise was at 06:00 and Asr is at 15:30: Fajr's row is dropped and
        // Dhuhr's is kept. An end equal to the current time counts as over. Later days are not
        // tested.
        for (const auto &[prayer, end] : ends) {
            // Windows already over are not sent; the one in progress is.
            if (i == 0 && end <= later)
                continue;
            // The date is that of the prayer's own day, even when Isha's window ends after
            // midnight on the next one.
            const QJsonObject row{{QStringLiteral("user_id"), userId},
                                  {QStringLiteral("prayer_date"), dateText(today.addDays(i))},
                                  {QStringLiteral("prayer_name"), prayer},
                                  {QStringLiteral("window_end_at"), BackendClient::timestamp(end.toUTC())}};
            (i == 0 ? rows.today : rows.future).append(row);
        }
    }
    co_return rows;
}

QCoro::Task<> BuddyRepository::syncPrayerSchedule()
{
    try {
        const std::optional<QString> userId = currentUserId();
        if (!userId)
            co_return;
        // Checked before the throttle and without writing it, so someone who gains a first buddy
        // later in the day still gets an upload.
        QCoro::Task<bool> audience = hasNudgeAudience();
        if (!co_await std::move(audience))
            co_return;
        const QString city = preferences().getString(QStringLiteral("user_city")).value_or(QStringLiteral("Colombo"));
        // For user "u1" in Colombo on 10 March 2025 this is "u1|2025-03-10|Colombo". A change of
        // account, day or city makes it differ from the stored text and lets the upload run.
        const QString throttle = QStringList{*userId, dateText(now().date()), city}.join(QLatin1Char('|'));
        const QString throttleKey = QString::fromLatin1(kThrottleKey);
        // An absent entry is an empty optional, which equals no string, so a first run goes ahead.
        if (preferences().getString(throttleKey) == throttle)
            co_return;

        QCoro::Task<std::optional<ScheduleRows>> build = scheduleRows(*userId);
        const std::optional<ScheduleRows> rows = co_await std::move(build);
        // Nothing obtained (offline at the first resume of the day): the
        // throttle stays open so a later resume tries again.
        if (!rows)
            co_return;
        const QString table = QString::fromLatin1(kStatusTable);
        const QString conflict = QString::fromLatin1(kStatusConflict);
        // Today's rows may already carry a mark: they are only created.
        if (!rows->today.isEmpty()) {
            QCoro::Task<> upsert =
                backend().from(table).upsert(rows->today, conflict, DuplicateResolution::Ignore).execute();
            co_await std::move(upsert);
        }
        // A later day's window may have moved (a new city); its mark stays,
        // as the payload has no completed_at.
        if (!rows->future.isEmpty()) {
            QCoro::Task<> upsert =
                backend().from(table).upsert(rows->future, conflict, DuplicateResolution::Merge).execute();
            co_await std::move(upsert);
        }
        // Reached only when neither upsert threw. If the second fails after the first succeeded,
        // the next run sends both again, and the conflict columns keep that from adding duplicate
        // rows.
        preferences().setString(throttleKey, throttle);
    } catch (...) {
        // The throttle is not written: the next resume tries again.
    }
}
