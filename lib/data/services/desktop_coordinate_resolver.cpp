/*
 * Looks places up in both directions, from city and country names to coordinates and from a
 * position to its nearest listed city, using two JSON lists in the asset bundle. Both lookups
 * first await tables(), which parses the lists on a worker thread and keeps the result for the
 * whole process, and then scan those read-only tables on a worker as well. Names are compared only
 * in the folded form that _normalize() gives. A position that resolves to Sri Lanka has its city
 * replaced by the nearest entry of a fixed district table.
 */
#include "data/services/desktop_coordinate_resolver.h"

#include <QCoroFuture>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QtConcurrent>

#include <cmath>
#include <numbers>
#include <vector>

#include "asset_bundle/asset_bundle.h"

struct GeoCity {
    QString name;
    QString normalizedName;
    QString countryCode;
    double latitude;
    double longitude;
};

struct GeoCountry {
    QString name;
    QString normalizedName;
    QString isoCode;
};

// Shared as const between workers once parsed. byCountry stores positions in cities, so cities
// must not be reordered or thinned out after the index is filled.
struct GeoTables {
    std::vector<GeoCity> cities;                 // in list order; only those whose coordinates parse
    QHash<QString, std::vector<int>> byCountry;  // country code → indexes into cities, in list order
    std::vector<GeoCountry> countries;
};

namespace {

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

// Accepts a JSON number or a text holding one, so 6.9271 and "6.9271" give the same value;
// anything else gives nullopt.
std::optional<double> parseNumber(const QJsonValue &value)
{
    bool ok = false;
    const double number = value.isString() ? value.toString().toDouble(&ok) : (value.isDouble() ? (ok = true, value.toDouble()) : 0);
    // Text such as "nan" or "inf" converts successfully, so finiteness is tested separately; a NaN
    // coordinate would break the distance comparisons.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Runs on a worker: plain bytes in, plain values out.
std::shared_ptr<const GeoTables> parseTables(const QByteArray &citiesJson, const QByteArray &countriesJson)
{
    auto tables = std::make_shared<GeoTables>();
    // Bytes that are not valid JSON give an empty array here, not an error: the tables come out
    // empty and lookups find nothing.
    const QJsonArray cities = QJsonDocument::fromJson(citiesJson).array();
    tables->cities.reserve(size_t(cities.size()));
    for (const QJsonValue &entry : cities) {
        const QJsonObject city = entry.toObject();
        const auto latitude = parseNumber(city.value(QLatin1String("latitude")));
        const auto longitude = parseNumber(city.value(QLatin1String("longitude")));
        if (!latitude || !longitude)
            continue;
        const QString name = city.value(QLatin1String("name")).toString();
        const QString code = city.value(QLatin1String("countryCode")).toString();
        // The size before the push is the index the city is about to get, so this line must stay
        // ahead of the push_back. Skipped cities never take an index.
        tables->byCountry[code].push_back(int(tables->cities.size()));
        tables->cities.push_back(
            GeoCity{name, DesktopCoordinateResolver::_normalize(name), code, *latitude, *longitude});
    }
    for (const QJsonValue &entry : QJsonDocument::fromJson(countriesJson).array()) {
        const QJsonObject country = entry.toObject();
        const QString name = country.value(QLatin1String("name")).toString();
        tables->countries.push_back(
            GeoCountry{name, DesktopCoordinateResolver::_normalize(name), country.value(QLatin1String("isoCode")).toString()});
    }
    return tables;
}

// The country facility's own table: territory names as Qt knows them.
QString territoryCodeByName(const QString &country)
{
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> byName;
        for (int t = 1; t <= int(QLocale::LastTerritory); ++t) {
            const auto territory = QLocale::Territory(t);
            const QString code = QLocale::territoryToCode(territory);
            // Entries without a two-character code, such as numeric region codes, are left out.
            if (code.size() == 2)
                byName.insert(QLocale::territoryToString(territory), code);
        }
        return byName;
    }();
    // The match is exact, including case and accents. A miss gives an empty code, which sends
    // findCity() to the bundled country list.
    return codes.value(country);
}

// An exact normalized match wins at once, wherever it stands in the list. Otherwise the shortest
// name that contains the wanted one, or is contained in it, is taken: "york" prefers "newyork" (7
// letters) to "yorkshire" (9).
std::optional<Coordinates> findCity(const GeoTables &tables, const QString &city, const QString &country, QString code)
{
    if (code.isEmpty()) {
        const QString wanted = DesktopCoordinateResolver::_normalize(country);
        for (const GeoCountry &entry : tables.countries) {
            if (entry.normalizedName == wanted) {
                code = entry.isoCode;
                break;
            }
        }
    }
    const QString wanted = DesktopCoordinateResolver::_normalize(city);
    // An empty wanted name is contained in every city name, so it would match the shortest one
    // instead of nothing.
    if (code.isEmpty() || wanted.isEmpty())
        return std::nullopt;
    const GeoCity *best = nullptr;
    for (int index : tables.byCountry.value(code)) {
        const GeoCity &entry = tables.cities[size_t(index)];
        if (entry.normalizedName == wanted)
            return Coordinates{entry.latitude, entry.longitude};
        // The same holds the other way round: an empty entry is contained in any wanted name and,
        // being shortest, would beat real matches.
        if (entry.normalizedName.isEmpty())
            continue;
        const bool related = entry.normalizedName.contains(wanted) || wanted.contains(entry.normalizedName);
        if (related && (!best || entry.normalizedName.size() < best->normalizedName.size()))
            best = &entry; // strictly shorter only: the earlier one wins a tie
    }
    if (!best)
        return std::nullopt;
    return Coordinates{best->latitude, best->longitude};
}

// Measures the distance to every city; on equal distances the earlier one stays. The country
// follows from that city's code, not from borders, and a code absent from the country list gives
// nullopt.
std::optional<ResolvedDesktopPlace> nearestCity(const GeoTables &tables, double latitude, double longitude)
{
    const GeoCity *nearest = nullptr;
    double nearestKm = 0;
    for (const GeoCity &city : tables.cities) {
        const double km = DesktopCoordinateResolver::_distanceKm(latitude, longitude, city.latitude, city.longitude);
        if (!nearest || km < nearestKm) {
            nearest = &city;
            nearestKm = km;
        }
    }
    if (!nearest || nearest->countryCode.isEmpty())
        return std::nullopt;
    for (const GeoCountry &country : tables.countries) {
        if (country.isoCode != nearest->countryCode)
            continue;
        if (nearest->name.isEmpty() || country.name.isEmpty())
            return std::nullopt;
        return ResolvedDesktopPlace{nearest->name, country.name, country.isoCode};
    }
    return std::nullopt;
}

} // namespace

DesktopCoordinateResolver::DesktopCoordinateResolver(AssetBundle *assets) : m_assets(assets) {}

// Lowercases, folds accented letters and drops whatever is not a-z or 0-9, so "São Paulo" becomes
// "saopaulo". Text in a non-Latin script can come out empty, which callers must expect. Both sides
// of a comparison have to pass through here.
QString DesktopCoordinateResolver::_normalize(const QString &text)
{
    static const QHash<QChar, QChar> folds = [] {
        QHash<QChar, QChar> map;
        const std::pair<const char16_t *, char16_t> groups[] = {
            {u"àáâãäåā", u'a'}, {u"çćč", u'c'}, {u"èéêëē", u'e'}, {u"ìíîïīıİ", u'i'}, {u"ñń", u'n'},
            {u"òóôõöøō", u'o'}, {u"šş", u's'},  {u"ùúûüū", u'u'}, {u"ýÿ", u'y'},    {u"ž", u'z'},
            {u"ğ", u'g'},
        };
        for (const auto &[letters, plain] : groups) {
            for (const char16_t *c = letters; *c; ++c)
                map.insert(QChar(*c), QChar(plain));
        }
        return map;
    }();
    QString result;
    result.reserve(text.size());
    for (QChar c : text.toLower()) {
        c = folds.value(c, c);
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            result += c;
    }
    return result;
}

double DesktopCoordinateResolver::_distanceKm(double latitude1, double longitude1, double latitude2, double longitude2)
{
    // Haversine formula (R. W. Sinnott, "Virtues of the Haversine", Sky and
    // Telescope 68 (2), 1984), on a sphere of radius 6371 km.
    constexpr double toRadians = std::numbers::pi / 180.0;
    const double dLatitude = (latitude2 - latitude1) * toRadians;
    const double dLongitude = (longitude2 - longitude1) * toRadians;
    // The longitude difference needs no wrapping at the date line, because the squared sine
    // repeats every 360 degrees: 179 and -179 count as 2 degrees apart.
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2)
                     + std::cos(latitude1 * toRadians) * std::cos(latitude2 * toRadians) * std::sin(dLongitude / 2)
                           * std::sin(dLongitude / 2);
    // 12742 is twice the radius. Rounding can lift a just above 1 for opposite points, where asin
    // would give NaN, hence the min. One degree of latitude comes to about 111.2 km.
    return 12742.0 * std::asin(std::sqrt(std::min(1.0, a)));
}

QCoro::Task<std::shared_ptr<const GeoTables>> DesktopCoordinateResolver::tables()
{
    // One parsed copy for the whole process, whichever resolver asked first.
    static std::shared_ptr<const GeoTables> cached;
    // The cache belongs to one asset root; asking with another root parses again and replaces it.
    // The statics are used without a lock, so calls must come from one thread.
    static QString cachedRoot;
    const QString root = m_assets ? m_assets->root() : QString();
    if (cached && cachedRoot == root) {
        // A copy: QCoro 0.8's co_return moves from a non-const lvalue, which
        // would empty the cache for the next lookup.
        const std::shared_ptr<const GeoTables> kept = cached;
        co_return kept;
    }
    // Thrown inside the coroutine, so the error reaches whoever awaits coordinatesFor() or
    // resolve().
    if (!m_assets)
        throw std::runtime_error("no asset bundle");
    const auto cities = m_assets->loadBytes(QString::fromLatin1(kCitiesAsset));
    const auto countries = m_assets->loadBytes(QString::fromLatin1(kCountriesAsset));
    if (!cities || !countries)
        throw std::runtime_error("the city and country lists are missing from the assets");
    // The future lives in a named local: GCC 12 mishandles non-trivial
    // temporaries inside a co_await expression.
    QFuture<std::shared_ptr<const GeoTables>> parsing = QtConcurrent::run(parseTables, *cities, *countries);
    std::shared_ptr<const GeoTables> parsed = co_await parsing;
    // Stored only after parsing has succeeded, so a failure leaves the earlier tables in place.
    // The copy is made before co_return, which may move from parsed.
    cached = parsed;
    cachedRoot = root;
    co_return parsed;
}

// The names are taken by value because the coroutine suspends, and references to a caller's
// temporaries could dangle by then.
QCoro::Task<std::optional<Coordinates>> DesktopCoordinateResolver::coordinatesFor(QString city, QString country)
{
    const QString code = territoryCodeByName(country);
    const auto geo = co_await tables();
    // The lambda holds its own reference to the tables, which keeps them alive even if the cache
    // is replaced during the search.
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
    // The district is chosen only after the nearest city has settled the country, so a position
    // assigned to another country keeps its city name.
    if (place && place->countryCode == QLatin1String("LK"))
        place->city = nearestSriLankaDistrict(latitude, longitude);
    co_return place;
}

// Does no range check of its own. For example, 6.05, 80.22 lies within a kilometre of the Galle
// entry and gives "Galle District".
QString nearestSriLankaDistrict(double latitude, double longitude)
{
    const District *nearest = nullptr;
    double nearestKm = 0;
    for (const District &district : kSriLankaDistricts) {
        const double km = DesktopCoordinateResolver::_distanceKm(latitude, longitude, district.latitude, district.longitude);
        // Without the finiteness test, a NaN distance would be accepted as the first nearest and
        // no later one could compare as smaller. With it, NaN input leaves nearest null and the
        // Colombo fallback applies.
        if (std::isfinite(km) && (!nearest || km < nearestKm)) {
            nearest = &district;
            nearestKm = km;
        }
    }
    return QString::fromLatin1(nearest ? nearest->name : "Colombo District");
}
