// The city list the application ships, read from the built asset folder as
// the city picker reads it.

#include <gtest/gtest.h>

#include <cmath>

#include <QFileInfo>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/services/geo/city_catalog.h"
#include "data/services/geo/geo_list_loader.h"
#include "data/services/geo/shared_geo_tables.h"
#include "place_test_support.h"
#include "task_wait.h"

namespace {

AssetCityCatalog &shippedCatalog()
{
    static AssetBundle assets(AssetBundle::defaultRoot());
    static AssetCityCatalog catalog(&assets);
    return catalog;
}

QString isoCodeOf(const QList<CatalogCountry> &countries, const QString &name)
{
    for (const CatalogCountry &country : countries) {
        if (country.name == name)
            return country.isoCode;
    }
    return {};
}

} // namespace

TEST(ShippedCityList, EveryOfferedCountryHasPlaces)
{
    const QList<CatalogCountry> countries = runTask(shippedCatalog().countries());
    ASSERT_GT(countries.size(), 240);
    QStringList empty;
    for (const CatalogCountry &country : countries) {
        if (runTask(shippedCatalog().citiesOf(country.isoCode)).size() == 0)
            empty << country.name;
    }
    EXPECT_TRUE(empty.isEmpty()) << empty.join(", ").toStdString();
    // Places nobody lives in are not offered at all.
    EXPECT_TRUE(isoCodeOf(countries, "Bouvet Island").isEmpty());
    EXPECT_TRUE(isoCodeOf(countries, "Heard Island and McDonald Islands").isEmpty());
}

TEST(ShippedCityList, FindsPlacesOfEveryContinentUnderTheirRegion)
{
    const QList<CatalogCountry> countries = runTask(shippedCatalog().countries());
    const struct {
        const char *country;
        const char *city;
        const char *region; // nullptr: not checked
        double latitude;
        double longitude;
    } places[] = {
        {"United Kingdom", "Belfast", "Northern Ireland", 54.597, -5.925},
        {"United Kingdom", "Derry", "Northern Ireland", 54.998, -7.309},
        {"Palestinian Territory Occupied", "Gaza", "Gaza Strip", 31.502, 34.467},
        {"Kosovo", "Pristina", "Pristina", 42.673, 21.167},
        {"Svalbard And Jan Mayen Islands", "Longyearbyen", "Svalbard", 78.223, 15.647},
        {"Mayotte", "Mamoudzou", "Mamoudzou", -12.782, 45.229},
        {"Hong Kong S.A.R.", "Hong Kong", nullptr, 22.278, 114.175},
        {"Reunion", "Saint-Denis", "Reunion", -20.882, 55.450},
        {"Western Sahara", "Laayoune", nullptr, 27.142, -13.188},
        {"Norway", "Tromsø", "Troms", 69.650, 18.957},
        {"Nigeria", "Lagos", "Lagos", 6.454, 3.395},
        {"Canada", "Toronto", "Ontario", 43.700, -79.416},
        {"Brazil", "São Paulo", "São Paulo", -23.548, -46.636},
        {"Australia", "Sydney", "New South Wales", -33.868, 151.207},
        {"Saudi Arabia", "Mecca", "Mecca Region", 21.427, 39.826},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.city);
        const QString code = isoCodeOf(countries, QString::fromUtf8(place.country));
        ASSERT_FALSE(code.isEmpty()) << place.country << " is not offered";
        const CountryCities cities = runTask(shippedCatalog().citiesOf(code));
        const CountryCities::Matches found = cities.search(QString::fromUtf8(place.city), 100);
        ASSERT_FALSE(found.first.empty());
        const CitySuggestion first = cities.suggestion(found.first.front(), QString::fromUtf8(place.country));
        EXPECT_EQ(first.city, QString::fromUtf8(place.city));
        ASSERT_TRUE(first.latitude && first.longitude);
        EXPECT_NEAR(*first.latitude, place.latitude, 0.1);
        EXPECT_NEAR(*first.longitude, place.longitude, 0.1);
        if (place.region) {
            EXPECT_EQ(first.region, QString::fromUtf8(place.region));
        }
    }
}

TEST(ShippedCityList, RanksTheNamedPlaceThenTheLargerOnesFirst)
{
    const QList<CatalogCountry> countries = runTask(shippedCatalog().countries());
    const CountryCities kingdom = runTask(shippedCatalog().citiesOf(isoCodeOf(countries, "United Kingdom")));
    const CountryCities::Matches london = kingdom.search("London", 100);
    ASSERT_GE(london.count, 3u); // City of London, Greater London, Londonderry, ...
    const CitySuggestion first = kingdom.suggestion(london.first.front(), "United Kingdom");
    EXPECT_EQ(first.city, "London");
    EXPECT_EQ(first.region, "England");
    EXPECT_NEAR(*first.latitude, 51.509, 0.1);
    // A lower-case search finds it first too.
    EXPECT_EQ(kingdom.name(kingdom.search("london", 1).first.front()), "London");
}

// The lists ship as the compact table made from their JSON at build time;
// the table holds exactly the cities and states of the lists.
TEST(ShippedCityList, TheTableHoldsTheCitiesOfTheList)
{
    const AssetBundle assets(AssetBundle::defaultRoot());
    const QString table = assets.filePath(QString::fromLatin1(kCityTableAsset));
    const QString countries = assets.filePath(QString::fromLatin1(kCountriesAsset));
    ASSERT_TRUE(QFileInfo::exists(table));
    const auto shipped = loadGeoTables(table, countries);
    const QString lists = checkoutPath(MIQVERA_GEO_LISTS);
    expectSameCities(*shipped, *loadGeoTables(lists + QStringLiteral("/cities.json"), countries,
                                              lists + QStringLiteral("/states.json")));
    EXPECT_GT(shipped->states.size(), 1000u);
}
