/*
 * Builds the map of prayer times for one date and adds its Hijri date under "hijri". load() picks
 * the backend timetable or the on-device calculation by the stored country, then asks
 * hijriOverride and falls back to the converter. A failure to get the times leaves load() as an
 * exception, while a failed override is absorbed.
 */
#include "ui/features/calendars/view_models/prayer_calendar_day_source.h"

#include <QJsonObject>

#include <stdexcept>

#include "backend/backend_client.h"
#include "data/repositories/stored_place_calculation.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "preferences/preferences.h"
#include "utils/ordered_json.h"
#include "utils/shared_stores.h"

namespace {

const QString kSriLanka = QStringLiteral("Sri Lanka");

} // namespace

PrayerCalendarDaySource PrayerCalendarDaySource::defaults()
{
    PrayerCalendarDaySource source;
    source.hijriOverride = [](QDate date, QString country) {
        return HijriCacheService::getHijriOverrideMap(date, std::move(country));
    };
    return source;
}

QCoro::Task<PrayerDayMap> PrayerCalendarDaySource::load(QDate date) const
{
    // With no stored country the day is treated as Sri Lanka's and comes from the timetable.
    const QString country = sharedPreferences().getString(QStringLiteral("user_country")).value_or(kSriLanka);
    PrayerDayMap day;
    if (country == kSriLanka) {
        QCoro::Task<PrayerDayMap> fetching = timetableRow(date);
        day = co_await std::move(fetching);
    } else {
        day = computedDay(date);
    }

    OrderedVariantMap hijri;
    bool overridden = false;
    try {
        QCoro::Task<OrderedVariantMap> asking = hijriOverride(date, country);
        hijri = co_await std::move(asking);
        // Reached only once the answer has arrived. A throw while asking or waiting leaves the
        // flag false, and so does an unset hijriOverride, since calling an empty std::function
        // throws as well.
        overridden = true;
    } catch (...) {
        // The converter's date still gives the day a Hijri date.
    }
    if (!overridden)
        hijri = PrayerTimeCalculator::getHijriDate(date);
    day.insert(QStringLiteral("hijri"), QVariant::fromValue(hijri));
    const PrayerDayMap answer = day;
    co_return answer;
}

QCoro::Task<PrayerDayMap> PrayerCalendarDaySource::timetableRow(QDate date)
{
    const Preferences &store = sharedPreferences();
    const std::optional<qint64> zone = store.getInt(QStringLiteral("prayer_zone_id"));
    BackendQuery query = BackendClient::instance().from(QStringLiteral("prayer_times")).select();
    // A stored zone id takes precedence; the city name is used only without one.
    if (zone)
        query.eq(QStringLiteral("zone_id"), *zone);
    else
        query.eq(QStringLiteral("city"), store.getString(QStringLiteral("user_city")).value_or(QString()));
    // The limit keeps the answer to one row even if several match the place and date.
    query.eq(QStringLiteral("date"), date).limit(1);
    const QJsonObject row = co_await query.single();
    co_return ordered_json::fromJsonObject(row);
}

PrayerDayMap PrayerCalendarDaySource::computedDay(QDate date)
{
    const Preferences &store = sharedPreferences();
    const std::optional<double> latitude = store.getDouble(QStringLiteral("city_lat"));
    const std::optional<double> longitude = store.getDouble(QStringLiteral("city_lng"));
    // This tests presence, not value, so a latitude or longitude of 0 is accepted. The exception
    // passes through load() to its caller.
    if (!latitude || !longitude)
        throw std::runtime_error("No location");
    const int method = StoredPlaceCalculation::methodOf(store);
    return PrayerTimeCalculator::calculatePrayerTimes(store.getString(QStringLiteral("user_city")).value_or(QString()),
                                                      date, *latitude, *longitude, method, false);
}
