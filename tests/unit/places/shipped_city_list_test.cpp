// The city list the application ships, read from the built asset folder as
// the city picker reads it.

#include <gtest/gtest.h>

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <unordered_map>
#include <vector>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/services/geo/city_catalog.h"
#include "data/services/geo/desktop_coordinate_resolver.h"
#include "data/services/geo/geo_list_loader.h"
#include "data/services/geo/place_name_normalization.h"
#include "data/services/geo/shared_geo_tables.h"
#include "place_test_support.h"
#include "task_wait.h"

namespace {

// Built on the first call and shared by the tests in this program. The catalogue keeps a pointer
// to the bundle, so the bundle is declared first: statics are destroyed in reverse order, and it
// outlives the catalogue.
AssetCityCatalog &shippedCatalog()
{
    static AssetBundle assets(AssetBundle::defaultRoot());
    static AssetCityCatalog catalog(&assets);
    return catalog;
}

// Every country and territory the list offered when it was last built from
// other sources: none may be dropped.
const char *const kCountriesOfferedBefore[] = {
    "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AR", "AS", "AT", "AU", "AW", "AX", "AZ", "BA", "BB", "BD", "BE",
    "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS", "BT", "BW", "BY", "BZ", "CA", "CC", "CD",
    "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CR", "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK",
    "DM", "DO", "DZ", "EC", "EE", "EG", "EH", "ER", "ES", "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD",
    "GE", "GF", "GG", "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HN", "HR",
    "HT", "HU", "ID", "IE", "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM", "JO", "JP", "KE", "KG", "KH",
    "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY",
    "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK", "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV",
    "MW", "MX", "MY", "MZ", "NA", "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE",
    "PF", "PG", "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA", "RE", "RO", "RS", "RU", "RW", "SA",
    "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "SS", "ST", "SV", "SX", "SY",
    "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG",
    "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI", "VN", "VU", "WF", "WS", "XK", "YE", "YT", "ZA", "ZM", "ZW",
};

// Gives an empty string when no country has the code. The callers read that as "not offered", so a
// listed country with a blank name would count as dropped too.
QString nameOfCode(const QList<CatalogCountry> &countries, const QString &isoCode)
{
    for (const CatalogCountry &country : countries) {
        if (country.isoCode == isoCode)
            return country.name;
    }
    return {};
}

// The first place the picker offers for the typed text in a country.
CitySuggestion firstFound(const QString &isoCode, const QString &typed)
{
    // Kept in a local because the matches found next are turned into a suggestion by this same
    // object.
    const CountryCities cities = runTask(shippedCatalog().citiesOf(isoCode));
    // At most 100 matches are asked for, though just the first is used.
    const CountryCities::Matches found = cities.search(typed, 100);
    if (found.first.empty())
        return {};
    // An empty result has returned above, so front() has an element to read. A caller gets a blank
    // suggestion for no match, and its comparison with the expected city then fails.
    return cities.suggestion(found.first.front(), isoCode);
}

} // namespace

TEST(ShippedCityList, EveryOfferedCountryHasPlaces)
{
    const QList<CatalogCountry> countries = runTask(shippedCatalog().countries());
    // Names are gathered and checked once after the loop, so one run reports each country without
    // places instead of the first alone.
    QStringList empty;
    for (const CatalogCountry &country : countries) {
        if (runTask(shippedCatalog().citiesOf(country.isoCode)).size() == 0)
            empty << country.name;
    }
    EXPECT_TRUE(empty.isEmpty()) << empty.join(", ").toStdString();
    QStringList dropped;
    // Checked in one direction: a code from the old list must still be offered, while countries
    // added since then pass unnoticed.
    for (const char *code : kCountriesOfferedBefore) {
        if (nameOfCode(countries, QString::fromLatin1(code)).isEmpty())
            dropped << QString::fromLatin1(code);
    }
    EXPECT_TRUE(dropped.isEmpty()) << dropped.join(", ").toStdString();
    // Places nobody lives in are not offered at all.
    EXPECT_TRUE(nameOfCode(countries, "BV").isEmpty());
    // An empty name is the wanted result here, the reverse of the check on the dropped countries.
    EXPECT_TRUE(nameOfCode(countries, "HM").isEmpty());
    // Names in their usual English short form.
    EXPECT_EQ(nameOfCode(countries, "PS"), "Palestine");
    EXPECT_EQ(nameOfCode(countries, "GB"), "United Kingdom");
    // Decoded as UTF-8 because of the "ü"; the plain literals around it are ASCII.
    EXPECT_EQ(nameOfCode(countries, "TR"), QString::fromUtf8("Türkiye"));
    EXPECT_EQ(nameOfCode(countries, "HK"), "Hong Kong");
    EXPECT_EQ(nameOfCode(countries, "LK"), "Sri Lanka"); // the name the prayer zones key on
}

TEST(ShippedCityList, FindsHeldPlacesAtTheirPlacesUnderTheirRegions)
{
    const struct {
        const char *code;
        const char *city;
        const char *region;
        double latitude;
        double longitude;
    } places[] = {
        {"GB", "Belfast", "Northern Ireland", 54.597, -5.925},
        {"GB", "Derry", "Northern Ireland", 54.998, -7.309},
        {"GB", "London", "England", 51.509, -0.126},
        {"PS", "Gaza", "Gaza Strip", 31.502, 34.467},
        {"PS", "Ramallah", "West Bank", 31.900, 35.204},
        {"PS", "Hebron", "West Bank", 31.529, 35.094},
        {"XK", "Pristina", "Pristina", 42.673, 21.167},
        {"HK", "Hong Kong", "Hong Kong", 22.278, 114.175},
        {"MO", "Macau", "Macao", 22.201, 113.546},
        {"SG", "Singapore", "Singapore", 1.290, 103.850},
        {"GI", "Gibraltar", "Gibraltar", 36.145, -5.353},
        {"SS", "Juba", "Central Equatoria", 4.852, 31.582},
        {"FO", "Tórshavn", "Streymoy", 62.010, -6.772},
        {"SJ", "Longyearbyen", "Svalbard", 78.223, 15.647},
        {"YT", "Mamoudzou", "Mamoudzou", -12.782, 45.229},
        {"RE", "Saint-Denis", "Reunion", -20.882, 55.450},
        {"EH", "Laayoune", "Western Sahara", 27.142, -13.188},
        {"NO", "Tromsø", "Troms", 69.650, 18.957},
        {"NG", "Lagos", "Lagos", 6.454, 3.395},
        {"CA", "Toronto", "Ontario", 43.706, -79.399},
        {"BR", "São Paulo", "São Paulo", -23.548, -46.636},
        {"AU", "Sydney", "New South Wales", -33.868, 151.207},
        {"SA", "Mecca", "Mecca Region", 21.427, 39.826},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.city);
        // The full name is typed, so the place itself must come first, ahead of longer names or
        // namesakes elsewhere in the country.
        const CitySuggestion first = firstFound(QString::fromLatin1(place.code), QString::fromUtf8(place.city));
        EXPECT_EQ(first.city, QString::fromUtf8(place.city));
        // The coordinates are optionals and are dereferenced below, so an absent one has to stop
        // here. The assertion ends the whole test, not just this row.
        ASSERT_TRUE(first.latitude && first.longitude);
        // 0.05 degrees of latitude is about 5.5 km, which leaves room for sources that put a
        // city's centre at slightly different points.
        EXPECT_NEAR(*first.latitude, place.latitude, 0.05);
        // The same tolerance covers less ground away from the equator: about 1 km at Longyearbyen,
        // at 78 degrees north.
        EXPECT_NEAR(*first.longitude, place.longitude, 0.05);
        // The region tells namesakes apart in the picker, so a right city under a wrong region is
        // a failure as well.
        EXPECT_EQ(first.region, QString::fromUtf8(place.region));
    }
}

TEST(ShippedCityList, FindsPlacesAndCountriesAsPeopleTypeThem)
{
    const struct {
        const char *code;
        const char *typed;
        const char *first;
    } cities[] = {
        {"NO", "Tromso", "Tromsø"},     {"FO", "torshavn", "Tórshavn"}, {"IS", "Reykjavik", "Reykjavík"},
        {"BR", "Sao Paulo", "São Paulo"}, {"CH", "Zurich", "Zürich"},   {"DE", "Munich", "Munich"},
        {"DE", "Koln", "Köln"},         {"GB", "london", "London"},     {"SA", "MECCA", "Mecca"},
    };
    // The typed text may lack accents or differ in case, but the suggestion must carry the list's
    // own spelling: "torshavn" gives "Tórshavn" and "MECCA" gives "Mecca".
    for (const auto &city : cities) {
        SCOPED_TRACE(city.typed);
        EXPECT_EQ(firstFound(QString::fromLatin1(city.code), QString::fromUtf8(city.typed)).city,
                  QString::fromUtf8(city.first));
    }

    const QList<CatalogCountry> countries = runTask(shippedCatalog().countries());
    const struct {
        const char *typed;
        const char *code;
    } named[] = {
        {"UK", "GB"},          {"uk", "GB"},          {"GB", "GB"},        {"Britain", "GB"},   {"USA", "US"},
        {"US", "US"},          {"Palestine", "PS"},   {"Turkey", "TR"},    {"Türkiye", "TR"},   {"Swaziland", "SZ"},
        {"Eswatini", "SZ"},    {"Reunion", "RE"},     {"Réunion", "RE"},   {"Curacao", "CW"},   {"Macao", "MO"},
        {"Macau", "MO"},       {"Ivory Coast", "CI"}, {"Cote d'Ivoire", "CI"}, {"Czechia", "CZ"}, {"Czech Republic", "CZ"},
        {"Sri Lanka", "LK"},   {"Palestinian Territory Occupied", "PS"},
    };
    for (const auto &country : named) {
        SCOPED_TRACE(country.typed);
        // The result holds positions in the countries list, best match first, not countries; it is
        // valid for this list alone.
        const QList<qsizetype> shown = countriesMatching(countries, QString::fromUtf8(country.typed));
        // Guards the front() below, which must not be called on an empty list.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(countries[shown.front()].isoCode, QString::fromLatin1(country.code));
    }
    // Ukraine still follows the United Kingdom for "UK".
    const QList<qsizetype> uk = countriesMatching(countries, "UK");
    // Two entries are needed because the next line reads the second. "UK" is an abbreviation for
    // one country and the start of another's name, so both must be found, in that order.
    ASSERT_GE(uk.size(), 2);
    EXPECT_EQ(countries[uk[1]].isoCode, "UA");
}

// One row per place: no two places of one country and region whose names
// fold alike lie within a few kilometres of each other.
TEST(ShippedCityList, HoldsOneRowPerPlace)
{
    AssetBundle assets(AssetBundle::defaultRoot());
    // Reads the tables directly rather than through the catalogue, since each city of each country
    // is compared, not the results of a search.
    const auto tables = runTask(assetGeoTables(&assets));
    // Maps country, region and folded name to the points already met under that key, so a city is
    // measured against its namesakes and not against the whole list.
    std::unordered_map<std::string, std::vector<GeoPoint>> seen;
    QStringList twice;
    std::string key;
    for (size_t city = 0; city < tables->cityCount(); ++city) {
        // A city without a point holds NaN, and a distance worked out from NaN is never below 4,
        // so its duplicates would go unnoticed.
        ASSERT_TRUE(tables->hasPoint(city));
        // Starts the key afresh while reusing the string's memory. The separators added below keep
        // the end of one part from running into the start of the next.
        key.assign(tables->countryCode(city));
        key += '|';
        key += tables->stateCode(city);
        key += '|';
        // Names alike in their Latin letters, or written wholly in another script and alike.
        const size_t nameStart = key.size();
        appendNormalizedName(key, tables->name(city));
        // A name with no Latin letters adds nothing above. Left so, such names in one region would
        // share a key and count as alike, so their folded text is used instead.
        if (key.size() == nameStart)
            appendFoldedPlaceText(key, tables->name(city));
        // Creates an empty list for a new key. The reference stays good through the loop because
        // nothing else is inserted into the map meanwhile.
        std::vector<GeoPoint> &points = seen[key];
        const GeoPoint here = tables->points[city];
        for (const GeoPoint &other : points) {
            // Namesakes 4 km or more apart count as separate places. A city near two earlier ones
            // is listed twice, which matters for the count but not for the verdict.
            if (DesktopCoordinateResolver::_distanceKm(here.latitude, here.longitude, other.latitude, other.longitude) < 4)
                twice << QString::fromStdString(key);
        }
        // Added after the comparison; earlier, the city would meet itself at distance 0 and be
        // reported.
        points.push_back(here);
    }
    // Prints the full count but at most 20 keys, which keeps a large failure readable.
    EXPECT_TRUE(twice.isEmpty()) << twice.size() << ": " << twice.mid(0, 20).join(", ").toStdString();
}

// The lists are built from GeoNames alone: the build installs no package
// under a copyleft licence for them.
TEST(ShippedCityList, IsBuiltFromOpenDataAlone)
{
    // Read from the source checkout, not from the built assets, so the test needs the checkout at
    // run time.
    QFile lock(checkoutPath("tools/geo_data/package-lock.json"));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    const QJsonObject packages = QJsonDocument::fromJson(lock.readAll()).object().value("packages").toObject();
    // Text that doesn't parse, or has no packages object, yields an empty object here; without
    // this check the loop would run zero times and the test would pass.
    ASSERT_GE(packages.size(), 3);
    for (auto package = packages.begin(); package != packages.end(); ++package) {
        // In an npm lock file the empty key is the project itself, not an installed package.
        if (package.key().isEmpty())
            continue;
        // A package that states no licence gives an empty string, which fails the check below.
        const QString licence = package.value().toObject().value("license").toString();
        // Matched as whole strings, so a combined expression such as "MIT OR Apache-2.0" is
        // refused until it is listed here.
        EXPECT_TRUE(licence == "CC-BY-4.0" || licence == "MIT") << package.key().toStdString() << ": " << licence.toStdString();
    }
}

// The lists ship as the compact table made from their JSON at build time;
// the table holds exactly the cities and states of the lists.
TEST(ShippedCityList, TheTableHoldsTheCitiesOfTheList)
{
    const AssetBundle assets(AssetBundle::defaultRoot());
    const QString table = assets.filePath(QString::fromLatin1(kCityTableAsset));
    const QString countries = assets.filePath(QString::fromLatin1(kCountriesAsset));
    // Checked first, so an absent table is reported as such and not as a difference in the cities.
    ASSERT_TRUE(QFileInfo::exists(table));
    const auto shipped = loadGeoTables(table, countries);
    const QString lists = checkoutPath(MIQVERA_GEO_LISTS);
    // Both sides use the same countries file, so a difference reported here comes from the cities
    // or the states.
    expectSameCities(*shipped, *loadGeoTables(lists + QStringLiteral("/cities.json"), countries,
                                              lists + QStringLiteral("/states.json")));
    // Two empty tables would compare equal, so a minimum number of states shows that real data was
    // loaded.
    EXPECT_GT(shipped->states.size(), 1000u);
}
