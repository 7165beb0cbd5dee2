// The home-screen widget writers of WidgetUpdateService.

#include "data/services/widgets/widget_update_service.h"

#include <QVariantList>

#include <array>
#include <stdexcept>

#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/stored_place_calculation.h"
#include "data/services/diagnostics/app_log.h"
#include "data/services/widgets/widget_storage.h"
#include "data/services/widgets/widget_times.h"
#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/day_key.h"
#include "utils/ordered_json.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

const QString kLookaheadKey = QStringLiteral("prayer_times_lookahead");
// The same keys are used to look times up in the cached day and to name the instants in the JSON,
// in this order.
const std::array<QString, 5> kTimeKeys = {QStringLiteral("fajr"), QStringLiteral("dhuhr"), QStringLiteral("asr"),
                                          QStringLiteral("maghrib"), QStringLiteral("isha")};
constexpr int kLookaheadDays = 7;


// The five instants of one day, each the full local date-time the day holds
// (an Isha after midnight on the next date); nothing when a time is missing
// or unreadable.
std::optional<OrderedVariantMap> dayInstants(const PrayerDayMap &day)
{
    OrderedVariantMap instants;
    for (const QString &key : kTimeKeys) {
        const std::optional<QDateTime> time = widgetPrayerTime(day.value(key));
        // One missing time discards the whole day, so a day in the lookahead has all five
        // instants.
        if (!time)
            return std::nullopt;
        // Stored as UTC milliseconds, independent of the reader's time zone: 05:00 UTC on
        // 2025-03-05 becomes 1741150800000.
        instants.insert(key, time->toMSecsSinceEpoch());
    }
    return instants;
}

std::optional<PrayerDayMap> cachedDay(Preferences &preferences, const QString &key)
{
    // A cache error is treated like an absent entry, so the caller can calculate the day instead
    // of giving up on it.
    try {
        return PrayerDayCache(preferences).read(key);
    } catch (const PrayerDayCacheError &) {
        return std::nullopt;
    }
}

} // namespace

// Looks up the shared storage and preferences, then hands over to the overload that does the
// writing. If either is unavailable it logs and returns, so in that case not even the preferences
// are updated.
QCoro::Task<> WidgetUpdateService::updateTasbihWidget(qint64 count, qint64 target)
{
    std::shared_ptr<WidgetStorage> storage;
    Preferences *preferences = Preferences::shared();
    try {
        storage = sl.get<WidgetStorage>();
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error updating tasbih widget: ") + describeCurrentException());
        co_return;
    }
    if (!preferences) {
        CrashReporter::log(QStringLiteral("❌ Error updating tasbih widget: the preferences store is not open"));
        co_return;
    }
    co_await updateTasbihWidget(count, target, std::move(storage), *preferences);
}

// The storage is held by value, so it stays alive across the awaits. The preferences are held by
// reference and must outlive the task.
QCoro::Task<> WidgetUpdateService::updateTasbihWidget(qint64 count, qint64 target,
                                                      std::shared_ptr<WidgetStorage> storage,
                                                      Preferences &preferences)
{
    try {
        // The session and dhikr are read and written back as they are, which stores the defaults
        // for keys that were absent and gives the widget storage a full set of four values.
        const qint64 session = preferences.getInt(QStringLiteral("tasbih_session")).value_or(0);
        const QString dhikr = preferences.getString(QStringLiteral("current_dhikr")).value_or(QStringLiteral("SubhanAllah"));
        // The writes below pick their keys by index, so the order of these rows must match them: 0
        // count, 1 session, 2 target, 3 dhikr.
        const std::pair<QString, QVariant> values[] = {
            {QStringLiteral("tasbih_count"), count},
            {QStringLiteral("tasbih_session"), session},
            {QStringLiteral("tasbih_target"), target},
            {QStringLiteral("current_dhikr"), dhikr},
        };
        // The preferences are written before the storage, so a failed write here goes to the
        // handler below with the widget storage still untouched. Values already written are not
        // rolled back.
        requireStored(preferences.setInt(values[0].first, count), values[0].first);
        requireStored(preferences.setInt(values[1].first, session), values[1].first);
        requireStored(preferences.setInt(values[2].first, target), values[2].first);
        requireStored(preferences.setString(values[3].first, dhikr), values[3].first);
        // The writes are awaited one after another; a failure stops the loop, and the storage then
        // holds the new values only for the earlier keys.
        for (const auto &[key, value] : values) {
            QCoro::Task<> write = storage->saveWidgetData(key, value);
            co_await std::move(write);
        }
        CrashReporter::log(QStringLiteral("✅ Tasbih widget updated: %1/%2 %3").arg(count).arg(target).arg(dhikr));
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error updating tasbih widget: ") + describeCurrentException());
    }
}

QCoro::Task<> WidgetUpdateService::writePrayerTimesLookahead(QDateTime now, Preferences &preferences)
{
    // Stays null when the lookup fails; the overload below accepts that and reports it when it
    // comes to mirroring.
    std::shared_ptr<WidgetStorage> storage;
    try {
        storage = sl.get<WidgetStorage>();
    } catch (...) {
        // Without storage only the mirror is lost; the preference is still written.
    }
    co_await writePrayerTimesLookahead(std::move(now), preferences, std::move(storage));
}

QCoro::Task<> WidgetUpdateService::writePrayerTimesLookahead(QDateTime now, Preferences &preferences,
                                                             std::shared_ptr<WidgetStorage> storage)
{
    // The city is part of the cache key, so days cached for another city are not picked up.
    const QString city = preferences.getString(QStringLiteral("user_city")).value_or(QStringLiteral("Colombo"));
    // Without a stored place this is empty, and only cached days can enter the list.
    const std::optional<StoredPlaceCalculation> calculation = StoredPlaceCalculation::read(preferences);

    // Calendar days, not 24-hour steps: across a clock change a step of 24
    // hours lands on the same date twice or skips one. Yesterday leads while
    // its Isha, after midnight, is still ahead.
    QDate base = now.toLocalTime().date();
    // If yesterday is not cached, its Isha is unknown and the list simply starts today.
    if (const std::optional<PrayerDayMap> evening = cachedDay(preferences, PrayerDayCache::key(city, base.addDays(-1)))) {
        const std::optional<PrayerDayMap> morning = cachedDay(preferences, PrayerDayCache::key(city, base));
        // Today's Fajr is passed along when it is cached, otherwise as nothing. If yesterday, say
        // 4 March, is chosen, the window below runs from 4 to 10 March instead of 5 to 11.
        base = prayer_day_times::dayInForce(now, widgetPrayerTime(evening->value(QStringLiteral("isha"))),
                                            morning ? widgetPrayerTime(morning->value(QStringLiteral("fajr")))
                                                    : std::nullopt);
    }
    QVariantList days;
    for (int i = 0; i < kLookaheadDays; ++i) {
        const QDate date = base.addDays(i);
        std::optional<PrayerDayMap> day = cachedDay(preferences, PrayerDayCache::key(city, date));
        // The cache comes first; the calculation only fills gaps, and a calculated day is used
        // here without being written to the cache.
        if (!day && calculation) {
            try {
                day = calculation->day(city, date);
            } catch (...) {
                // A day the method cannot give (a polar night) is left out.
            }
        }
        if (!day)
            continue;
        // A day with a missing or unreadable time is dropped even if it came from the cache; it is
        // not calculated afresh.
        if (std::optional<OrderedVariantMap> instants = dayInstants(*day))
            days.append(QVariant::fromValue(*instants));
    }
    // Returning here leaves the previously stored lookahead in place instead of replacing it with
    // an empty one.
    if (days.isEmpty())
        co_return;

    // base_date is the start of the window, not necessarily the date of the first list element: if
    // the first day was left out, days begins later. The elements carry no date of their own, so a
    // reader must go by the instants and not by position.
    const QString json = ordered_json::write(
        {{QStringLiteral("base_date"), dayKey(base)}, {QStringLiteral("days"), days}});
    // This stays outside the try block so that a failed preference write reaches the caller, while
    // a failed mirror below is only logged.
    requireStored(preferences.setString(kLookaheadKey, json), kLookaheadKey);
    try {
        // A missing storage is raised as an exception to share the logging of a storage whose
        // write fails.
        if (!storage)
            throw std::runtime_error("no widget storage");
        QCoro::Task<> mirror = storage->saveWidgetData(kLookaheadKey, json);
        co_await std::move(mirror);
    } catch (...) {
        AppLog::d(QStringLiteral("⚠️ Mirroring the prayer times lookahead to widget storage failed: ") + describeCurrentException());
    }
}
