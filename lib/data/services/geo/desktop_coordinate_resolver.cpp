/*
 * Turns a city and country name into coordinates, and a position into the nearest listed city, by
 * scanning shared in-memory tables. Both public lookups first await the tables, then run a plain
 * scan function on a worker thread and await its result. The scans hold no state between calls and
 * report a miss as an empty optional. A position that resolves to Sri Lanka gets a second, much
 * shorter scan that replaces the city with a name from the fixed district table below.
 */
#include "data/services/geo/desktop_coordinate_resolver.h"

#include <QCoroFuture>
#include <QHash>
#include <QLocale>
#include <QtConcurrent>

#include <cmath>
#include <numbers>
#include <string>

#include "asset_bundle/asset_bundle.h"
#include "data/services/geo/geo_tables.h"
#include "data/services/geo/place_name_normalization.h"
#include "data/services/geo/shared_geo_tables.h"

namespace {

// Coordinates are in degrees. The name is handed out verbatim as the resolved city, so changing
// its spelling changes what callers receive.
struct District {
    const char *name;
    double latitude;
    double longitude;
};

// Sri Lanka's days of prayer times are published per district, so a position
// there resolves to the nearest of these.
constexpr District kSriLankaDistricts[] = {
    {"Colombo District", 6.9271, 79.8612},      {"Gampaha District", 7.0917, 79.9999},
    {"Kalutara District", 6.5854, 79.9607},     {"Jaffna District", 9.6615, 80.0255},
    {"Nallur", 9.6779, 80.0349},                {"Mullaitivu District", 9.2671, 80.8142},
    {"Kilinochchi District", 9.3957, 80.4029},  {"Vavuniya District", 8.7514, 80.4971},
    {"Mannar District", 8.981, 79.9044},        {"Puttalam District", 8.0408, 79.8394},
    {"Anuradhapura District", 8.3114, 80.4037}, {"Polonnaruwa District", 7.9403, 81.0188},
    {"Kurunegala District", 7.4863, 80.3623},   {"Kandy District", 7.2906, 80.6337},
    {"Matale District", 7.4675, 80.6234},       {"Nuwara Eliya District", 6.9497, 80.7891},
    {"Batticaloa District", 7.717, 81.7},       {"Ampara District", 7.2978, 81.6748},
    {"Trincomalee District", 8.5874, 81.2152},  {"Badulla District", 6.9934, 81.055},
    {"Monaragala District", 6.8728, 81.3507},   {"Padiyatalawa", 7.3267, 81.35},
    {"Dehiaththakandiya", 7.5764, 81.0907},     {"Ratnapura District", 6.6828, 80.4036},
    {"Kegalle District", 7.2513, 80.3464},      {"Galle District", 6.0535, 80.221},
    {"Matara District", 5.9549, 80.555},        {"Hambantota District", 6.1241, 81.1185},
};

// The country facility's own table: territory names as Qt knows them.
QString territoryCodeByName(const QString &country)
{
    // Built once, on the first call, and only read afterwards. Counting starts at 1 because 0 is
    // Qt's AnyTerritory.
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> byName;
        for (int t = 1; t <= int(QLocale::LastTerritory); ++t) {
            const auto territory = QLocale::Territory(t);
            const QString code = QLocale::territoryToCode(territory);
            // Territory codes can also be numeric, such as 001 for the world; the length test
            // keeps those out.
            if (code.size() == 2)
                byName.insert(QLocale::territoryToString(territory), code);
        }
        return byName;
    }();
    // The match is on the exact name. An unknown country gives an empty string, which makes
    // findCity look through the country list instead.
    return codes.value(country);
}

// An exact normalised name wins at once, in list order; otherwise the shortest name that contains
// the wanted one, or is contained in it, is used. Only cities of the one country are considered.
std::optional<Coordinates> findCity(const GeoTables &tables, const QString &city, const QString &country,
                                    const QString &territoryCode)
{
    // Normalised names hold only a–z and 0–9, so they compare as bytes.
    std::string code = territoryCode.toStdString();
    if (code.empty()) {
        const std::string wanted = normalizedPlaceName(country).toStdString();
        for (const GeoCountry &entry : tables.countries) {
            if (entry.isCalled(wanted)) {
                code = entry.isoCode;
                break;
            }
        }
    }
    const std::string wanted = normalizedPlaceName(city).toStdString();
    if (code.empty() || wanted.empty())
        return std::nullopt;
    // Names are normalised as they are scanned: one country's worth costs
    // far less than keeping a second copy of every name.
    std::string name;
    std::optional<uint32_t> best;
    // Means something only while best is set.
    size_t bestSize = 0;
    for (const uint32_t index : tables.citiesOf(code)) {
        // Skipped before any name comparison, so a city without coordinates can't hide a later one
        // of the same name that has them.
        if (!tables.hasPoint(index))
            continue;
        name.clear();
        appendNormalizedName(name, tables.name(index));
        if (name == wanted)
            return Coordinates{tables.points[index].latitude, tables.points[index].longitude};
        // An empty string is found inside any other, and with size 0 it would beat every real
        // partial match.
        if (name.empty())
            continue;
        // For a wanted "york", "yorkshire" (9 characters) is taken first and then gives way to
        // "newyork" (7).
        const bool related = name.find(wanted) != std::string::npos || wanted.find(name) != std::string::npos;
        if (related && (!best || name.size() < bestSize)) {
            best = index; // strictly shorter only: the earlier one wins a tie
            bestSize = name.size();
        }
    }
    if (!best)
        return std::nullopt;
    return Coordinates{tables.points[*best].latitude, tables.points[*best].longitude};
}

std::optional<ResolvedDesktopPlace> nearestCity(const GeoTables &tables, double latitude, double longitude)
{
    std::optional<size_t> nearest;
    double nearestKm = 0;
    for (size_t city = 0; city < tables.cityCount(); ++city) {
        if (!tables.hasPoint(city))
            continue;
        const GeoPoint &point = tables.points[city];
        const double km = DesktopCoordinateResolver::_distanceKm(latitude, longitude, point.latitude, point.longitude);
        // Strictly nearer only, so of two cities at the same distance the one listed first stays.
        if (!nearest || km < nearestKm) {
            nearest = city;
            nearestKm = km;
        }
    }
    if (!nearest)
        return std::nullopt;
    const std::string_view code = tables.countryCode(*nearest);
    if (code.empty())
        return std::nullopt;
    // The city table holds only a country code, so the country's name comes from here. A code that
    // no country carries ends in an empty result.
    for (const GeoCountry &country : tables.countries) {
        if (country.isoCode != code)
            continue;
        const std::string_view name = tables.name(*nearest);
        if (name.empty() || country.name.empty())
            return std::nullopt;
        // The views point into the tables; these strings are copies and stay valid after the
        // tables are released.
        return ResolvedDesktopPlace{QString::fromUtf8(name.data(), qsizetype(name.size())),
                                    QString::fromStdString(country.name), QString::fromStdString(country.isoCode)};
    }
    return std::nullopt;
}

} // namespace

DesktopCoordinateResolver::DesktopCoordinateResolver(AssetBundle *assets) : m_assets(assets) {}

double DesktopCoordinateResolver::_distanceKm(double latitude1, double longitude1, double latitude2, double longitude2)
{
    // Haversine formula (R. W. Sinnott, "Virtues of the Haversine", Sky and
    // Telescope 68 (2), 1984), on a sphere of radius 6371 km.
    constexpr double toRadians = std::numbers::pi / 180.0;
    const double dLatitude = (latitude2 - latitude1) * toRadians;
    // Needs no wrapping at the date line: from 179 to -179 the difference is -358 degrees, and the
    // squared sine of its half, -179, equals that of 1 degree, as for a true gap of 2.
    const double dLongitude = (longitude2 - longitude1) * toRadians;
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2)
                     + std::cos(latitude1 * toRadians) * std::cos(latitude2 * toRadians) * std::sin(dLongitude / 2)
                           * std::sin(dLongitude / 2);
    // 12742 is twice the radius. Rounding can lift a slightly above 1 for opposite points, where
    // asin would give NaN, hence the cap. One degree of latitude along a meridian gives 12742 *
    // asin(sin(0.5°)), about 111.2 km.
    return 12742.0 * std::asin(std::sqrt(std::min(1.0, a)));
}

QCoro::Task<std::shared_ptr<const GeoTables>> DesktopCoordinateResolver::tables()
{
    const std::shared_ptr<const GeoTables> found = co_await assetGeoTables(m_assets);
    co_return found;
}

// The names are taken by value because the coroutine suspends, and references could outlive the
// caller's strings.
QCoro::Task<std::optional<Coordinates>> DesktopCoordinateResolver::coordinatesFor(QString city, QString country)
{
    const QString code = territoryCodeByName(country);
    const auto geo = co_await tables();
    // The lambda holds its own shared pointer, so the tables live until the worker is done with
    // them.
    QFuture<std::optional<Coordinates>> search =
        QtConcurrent::run([geo, city, country, code]() { return findCity(*geo, city, country, code); });
    co_return co_await search;
}

QCoro::Task<std::optional<ResolvedDesktopPlace>> DesktopCoordinateResolver::resolve(double latitude, double longitude)
{
    // Written as a negated range test so that NaN, which fails every comparison, is turned away
    // too.
    if (!(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180))
        co_return std::nullopt;
    const auto geo = co_await tables();
    QFuture<std::optional<ResolvedDesktopPlace>> search =
        QtConcurrent::run([geo, latitude, longitude]() { return nearestCity(*geo, latitude, longitude); });
    std::optional<ResolvedDesktopPlace> place = co_await search;
    // Only the city is replaced; country name and code stay as the nearest listed city gave them.
    if (place && place->countryCode == QLatin1String("LK"))
        place->city = nearestSriLankaDistrict(latitude, longitude);
    co_return place;
}

QString nearestSriLankaDistrict(double latitude, double longitude)
{
    const District *nearest = nullptr;
    double nearestKm = 0;
    // The table is short enough to scan in place, and on equal distances the earlier row is kept.
    for (const District &district : kSriLankaDistricts) {
        const double km = DesktopCoordinateResolver::_distanceKm(latitude, longitude, district.latitude, district.longitude);
        if (std::isfinite(km) && (!nearest || km < nearestKm)) {
            nearest = &district;
            nearestKm = km;
        }
    }
    return QString::fromLatin1(nearest ? nearest->name : "Colombo District");
}
