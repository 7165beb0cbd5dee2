#include "data/repositories/prayer_times_repository.h"

#include <QJsonObject>

#include "backend/backend_client.h"
#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/stored_place_calculation.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "data/services/diagnostics/app_log.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "data/services/refresh_service.h"
#include "preferences/preferences.h"
#include "utils/app_formatters.h"
#include "utils/guarded.h"
#include "utils/ordered_json.h"
#include "utils/shared_stores.h"
#include "data/stored_place_keys.h"

namespace {

struct MethodName {
    int id;
    const char *name; // UTF-8
};

// The order is the comparison's order.
constexpr MethodName kMethodNames[] = {
    {1, "University of Islamic Sciences, Karachi"},
    {2, "Islamic Society of North America (ISNA)"},
    {3, "Muslim World League (MWL)"},
    {4, "Umm al-Qura, Makkah"},
    {5, "Egyptian General Authority of Survey"},
    {7, "Institute of Geophysics, University of Tehran"},
    {8, "Gulf Region"},
    {9, "Kuwait"},
    {10, "Qatar"},
    {11, "Majlis Ugama Islam Singapura, Singapore"},
    {12, "Union Organization islamic de France"},
    {13, "Diyanet İşleri Başkanlığı, Turkey"},
    {14, "Spiritual Administration of Muslims of Russia"},
    {15, "Moonsighting Committee Worldwide (MWC)"},
};

// Offsets move the five prayers; sunrise is an instant, not a prayer, and never moves.
const QString kOffsetPrayers[] = {QStringLiteral("fajr"), QStringLiteral("dhuhr"), QStringLiteral("asr"),
                                  QStringLiteral("maghrib"), QStringLiteral("isha")};

const QString kHijri = QStringLiteral("hijri");
const QString kCityLat = QStringLiteral("city_lat");
const QString kCityLng = QStringLiteral("city_lng");

QString cityLatKey(const QString &city, const QString &country)
{
    return QStringLiteral("city_lat_") + city + QLatin1Char('_') + country;
}

QString cityLngKey(const QString &city, const QString &country)
{
    return QStringLiteral("city_lng_") + city + QLatin1Char('_') + country;
}

std::optional<Coordinates> storedCityCoordinates(const QString &city, const QString &country)
{
    const Preferences &store = sharedPreferences();
    const std::optional<double> latitude = store.getDouble(cityLatKey(city, country));
    const std::optional<double> longitude = store.getDouble(cityLngKey(city, country));
    if (!latitude || !longitude)
        return std::nullopt;
    return Coordinates{*latitude, *longitude};
}

void storeCityCoordinates(const QString &city, const QString &country, const Coordinates &coordinates)
{
    Preferences &store = sharedPreferences();
    store.setDouble(cityLatKey(city, country), coordinates.latitude);
    store.setDouble(cityLngKey(city, country), coordinates.longitude);
}

bool hanafiAsr() { return sharedPreferences().getBool(QStringLiteral("asr_hanafi")).value_or(false); }

// A prayer time moved by whole minutes, written back in its own form: a
// backend time that carried a zone comes back in UTC with "Z", a local
// calculated time stays local "yyyy-MM-dd'T'HH:mm".
std::optional<QString> shiftedTime(const QString &text, qint64 minutes)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.timeSpec() == Qt::LocalTime)
        return AppFormatters::isoDateTime().format(parsed.addSecs(minutes * 60));
    return parsed.toUTC().addSecs(minutes * 60).toString(Qt::ISODateWithMs);
}

} // namespace

PrayerTimesRepository::PrayerTimesRepository(std::shared_ptr<DesktopCoordinateResolver> resolver)
    : m_resolver(std::move(resolver))
{
}

QCoro::Task<PrayerDayMap> PrayerTimesRepository::fetchDay(QString city, QString country, QDate date)
{
    QCoro::Task<PrayerDayMap> obtain = obtainDay(std::move(city), std::move(country), date);
    const PrayerDayMap day = co_await std::move(obtain);
    co_return _adjusted(day);
}

QCoro::Task<PrayerDayMap> PrayerTimesRepository::obtainDay(QString city, QString country, QDate date)
{
    const QString key = PrayerDayCache::key(city, date);
    // Exactly "Sri Lanka": any other spelling is calculated like every other country.
    const bool sriLanka = country == HijriCacheService::kSriLanka;
    std::optional<PrayerDayMap> cached;
    try {
        cached = PrayerDayCache(sharedPreferences()).read(key);
    } catch (const PrayerDayCacheError &error) {
        // Kept, the damaged text would fail this date on every read: the day
        // is obtained again below and written over it.
        AppLog::d(QStringLiteral("⚠️ ") + QString::fromUtf8(error.what()) + QStringLiteral("; obtaining the day again"));
    }
    if (cached) {
        // A new moon sighting can change the Hijri date of a day already
        // cached; the check runs behind the caller and shows on the next read.
        if (sriLanka)
            spawnGuarded(QStringLiteral("Hijri revalidation"), _maybeRevalidateHijri(key, *cached, date));
        co_return std::move(*cached);
    }
    PrayerDayMap day;
    if (sriLanka)
        day = co_await _fetchDayFromSupabase(city, date);
    else
        day = co_await _fetchDayFromCalculation(city, country, date);
    PrayerDayCache(sharedPreferences()).write(key, day);
    co_return day;
}

QCoro::Task<PrayerDayMap> PrayerTimesRepository::_fetchDayFromCalculation(QString city, QString country, QDate date)
{
    const std::optional<Coordinates> coordinates = co_await _coordinatesFor(city, country);
    if (!coordinates)
        throw PrayerTimesRepositoryError(QStringLiteral("Could not determine location for ") + city);
    Preferences &store = sharedPreferences();
    if (store.getString(stored_place::kUserCity) == city) {
        store.setDouble(kCityLat, coordinates->latitude);
        store.setDouble(kCityLng, coordinates->longitude);
    }
    // The same calculation as every other place that fills a missing day.
    co_return StoredPlaceCalculation::at(store, coordinates->latitude, coordinates->longitude).day(city, date);
}

QCoro::Task<PrayerDayMap> PrayerTimesRepository::_fetchDayFromSupabase(QString city, QDate date)
{
    const std::optional<qint64> zone = sharedPreferences().getInt(QStringLiteral("prayer_zone_id"));
    BackendQuery query = BackendClient::instance().from(QStringLiteral("prayer_times")).select();
    // Without a zone the district name stands in for it.
    if (zone)
        query.eq(QStringLiteral("zone_id"), *zone);
    else
        query.eq(QStringLiteral("city"), city);
    query.eq(QStringLiteral("date"), date).limit(1);
    const QJsonObject row = co_await query.single();

    PrayerDayMap day = ordered_json::fromJsonObject(row);
    OrderedVariantMap hijri;
    bool sighted = false;
    try {
        hijri = co_await HijriCacheService::getHijriOverrideMap(date, HijriCacheService::kSriLanka);
        sighted = true;
    } catch (...) {
        // The converter's date still gives the day a Hijri date.
    }
    if (!sighted) {
        try {
            hijri = PrayerTimeCalculator::getHijriDate(date);
        } catch (const HijriRangeError &) {
            // Outside the converter's table the times still stand.
            co_return day;
        }
    }
    day.insert(kHijri, QVariant::fromValue(hijri));
    co_return day;
}

QCoro::Task<std::optional<Coordinates>> PrayerTimesRepository::_coordinatesFor(QString city, QString country)
{
    if (std::optional<Coordinates> stored = storedCityCoordinates(city, country))
        co_return stored;
    const Preferences &store = sharedPreferences();
    const std::optional<double> latitude = store.getDouble(kCityLat);
    const std::optional<double> longitude = store.getDouble(kCityLng);
    if (store.getString(stored_place::kUserCity) == city && latitude && longitude) {
        const Coordinates own{*latitude, *longitude};
        storeCityCoordinates(city, country, own);
        co_return own;
    }
    const std::optional<Coordinates> resolved = co_await resolveCoordinates(city, country);
    co_return resolved;
}

QCoro::Task<std::optional<Coordinates>> PrayerTimesRepository::resolveCoordinates(QString city, QString country)
{
    if (std::optional<Coordinates> stored = storedCityCoordinates(city, country))
        co_return stored;
    const std::optional<Coordinates> found = co_await _getCoordsFromGeocoding(city, country);
    if (found)
        storeCityCoordinates(city, country, *found);
    co_return found;
}

QCoro::Task<std::optional<Coordinates>> PrayerTimesRepository::_getCoordsFromGeocoding(QString city, QString country)
{
    std::optional<Coordinates> found;
    if (!m_resolver)
        co_return found;
    try {
        found = co_await m_resolver->coordinatesFor(city, country);
    } catch (...) {
        // A list that cannot be read finds nothing, like a city it does not hold.
        found.reset();
    }
    co_return found;
}

QCoro::Task<QList<PrayerDayMap>> PrayerTimesRepository::fetchPrayerTimesComparison(QString city, QString country,
                                                                                   QDate date)
{
    const std::optional<Coordinates> coordinates = co_await _coordinatesFor(city, country);
    if (!coordinates) {
        throw PrayerTimesRepositoryError(QStringLiteral("Could not find coordinates for ") + city
                                         + QStringLiteral(", ") + country);
    }
    const bool hanafi = hanafiAsr();
    QList<PrayerDayMap> days;
    for (const MethodName &method : kMethodNames) {
        try {
            PrayerDayMap day = PrayerTimeCalculator::calculatePrayerTimes(city, date, coordinates->latitude,
                                                                          coordinates->longitude, method.id, hanafi);
            day.insert(QStringLiteral("method"), method.id);
            day.insert(QStringLiteral("method_name"), QString::fromUtf8(method.name));
            days.append(day);
        } catch (const std::exception &) {
            // A method with no times that day (a polar day) is left out of the list.
        }
    }
    co_return days;
}

QString PrayerTimesRepository::getCalculationMethodName(int methodId)
{
    for (const MethodName &method : kMethodNames) {
        if (method.id == methodId)
            return QString::fromUtf8(method.name);
    }
    return QStringLiteral("Unknown Method");
}

QString PrayerTimesRepository::offsetKey(const QString &prayerName)
{
    return QStringLiteral("prayer_offset_") + prayerName.toLower();
}

PrayerDayMap PrayerTimesRepository::_adjusted(const PrayerDayMap &day)
{
    static const QStringList keys = [] {
        QStringList all;
        for (const QString &prayer : kOffsetPrayers)
            all << offsetKey(prayer);
        return all;
    }();
    const Preferences &store = sharedPreferences();
    // Shares the stored map until the first offset changes a time.
    PrayerDayMap adjusted = day;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qint64 offset = store.getInt(keys[i]).value_or(0);
        if (offset == 0)
            continue;
        const QString &prayer = kOffsetPrayers[i];
        const QVariant value = day.value(prayer);
        if (value.metaType().id() != QMetaType::QString)
            continue;
        if (std::optional<QString> shifted = shiftedTime(value.toString(), offset))
            adjusted.insert(prayer, *shifted);
    }
    return adjusted;
}

QCoro::Task<> PrayerTimesRepository::_maybeRevalidateHijri(QString key, PrayerDayMap day, QDate date)
{
    try {
        const OrderedVariantMap fresh = co_await HijriCacheService::getHijriOverrideMap(date, HijriCacheService::kSriLanka);
        if (fresh.isEmpty())
            co_return;
        const QVariant freshValue = QVariant::fromValue(fresh);
        if (ordered_json::writeValue(freshValue) == ordered_json::writeValue(day.value(kHijri)))
            co_return;
        // The day as stored, times without offsets, only the Hijri date new.
        day.insert(kHijri, freshValue);
        PrayerDayCache(sharedPreferences()).write(key, day);
        RefreshService::instance().triggerRefresh(QStringLiteral("home"));
    } catch (...) {
        // Nobody waits for this check: the stored date stays and the next read tries again.
    }
}

QCoro::Task<> PrayerTimesRepository::pruneDayCache(const Clock &clock)
{
    // A week counted in calendar days, so a daylight-saving change in
    // between neither keeps nor drops a day by an hour.
    PrayerDayCache(sharedPreferences()).prune(clock.now().addDays(-7));
    co_return;
}

QCoro::Task<> PrayerTimesRepository::clearDayCache(QString city)
{
    PrayerDayCache(sharedPreferences()).clear(city);
    co_return;
}
