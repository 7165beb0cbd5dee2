/*
 * Checks how cities and countries are listed and searched, first on small JSON tables and then on
 * the shipped asset files. A CountryCities holds one country's cities in name order; its search
 * returns the full number of matches with at most the requested number of indexes, which name and
 * suggestion turn back into text. Countries are searched by a separate function that also looks at
 * codes and other names.
 */
#include <gtest/gtest.h>

#include "asset_bundle/asset_bundle.h"
#include "data/services/geo/shared_geo_tables.h"
#include "data/services/geo/city_catalog.h"
#include "place_test_support.h"
#include "task_wait.h"

TEST(CountryCities, SortsByNameAndSearchesIgnoringCase)
{
    // The three texts are cities, countries and states. Bastia has no latitude and a state missing
    // from the third text; Zurich lies in another country and must not show up under FR.
    const auto tables = geoTables(R"([
        {"name":"Évian","countryCode":"FR","stateCode":"ARA","latitude":"46.4","longitude":"6.6"},
        {"name":"annecy","countryCode":"FR","stateCode":"ARA","latitude":"45.9","longitude":"6.1"},
        {"name":"Zurich","countryCode":"CH","stateCode":"ZH","latitude":"47.4","longitude":"8.5"},
        {"name":"Bastia","countryCode":"FR","stateCode":"COR","latitude":"","longitude":"9.4"},
        {"name":"İzmir Köy","countryCode":"FR","stateCode":"ARA","latitude":"1","longitude":"2"}
    ])",
                                  R"([{"name":"France","isoCode":"FR"}])",
                                  R"([{"name":"Auvergne-Rhône-Alpes","countryCode":"FR","isoCode":"ARA"},
                                      {"name":"Zürich","countryCode":"CH","isoCode":"ZH"}])");
    const CountryCities france(tables, "FR");
    ASSERT_EQ(france.size(), 4u);
    // Code-unit order: capitals before small letters, accented letters last.
    EXPECT_EQ(france.name(0), "Bastia");
    // By code unit B is 0x42, a is 0x61, É is 0xC9 and İ is 0x130, which gives exactly this order.
    EXPECT_EQ(france.name(1), "annecy");
    EXPECT_EQ(france.name(2), "Évian");
    EXPECT_EQ(france.name(3), "İzmir Köy");

    const CitySuggestion bastia = france.suggestion(0, "France");
    EXPECT_EQ(bastia.country, "France");
    EXPECT_FALSE(bastia.latitude); // no coordinates: still listed
    EXPECT_FALSE(bastia.region);   // COR is not a listed state
    const CitySuggestion evian = france.suggestion(2, "France");
    EXPECT_EQ(evian.region, "Auvergne-Rhône-Alpes");
    EXPECT_EQ(evian.latitude, 46.4);

    // Case and accents are ignored: "AN" finds annecy and Évian, "i" finds Bastia, Évian and İzmir
    // Köy. A hyphen matches a space, but the text is not trimmed: "koy " fails because no name
    // goes on after Köy, while a lone space finds the one name holding one. Region names and other
    // countries' cities are not searched, and a lone combining accent finds nothing, unlike the
    // empty text.
    const struct {
        const char *text;
        size_t count;
    } searches[] = {
        {"", 4},        {"AN", 2},        {"évian", 1},     {"ÉVI", 1},       {"köy", 1},     {"i", 3},
        {"Auvergne", 0}, {"zurich", 0},   {"EVIAN", 1},     {"izmir koy", 1}, {"Izmir-Köy", 1}, {"koy ", 0},
        {" ", 1},       {"\u0301", 0},

    };
    for (const auto &s : searches) {
        const CountryCities::Matches matches = france.search(QString::fromUtf8(s.text), 2);
        EXPECT_EQ(matches.count, s.count) << s.text;
        // The limit cuts the list but not the count: the empty text reports 4 matches and returns
        // 2 indexes.
        EXPECT_EQ(matches.first.size(), std::min<size_t>(s.count, 2)) << s.text;
    }
}

TEST(AssetCityCatalog, SharesTheResolversParsedLists)
{
    AssetBundle assets(AssetBundle::defaultRoot());
    // The catalog is given the bundle's address, so the bundle is declared first and outlives it.
    AssetCityCatalog catalog(&assets);
    const auto resolverTables = runTask(assetGeoTables(&assets));
    const QList<CatalogCountry> countries = runTask(catalog.countries());
    EXPECT_TRUE(countries.contains(CatalogCountry{"Sri Lanka", "LK", {}}));
    EXPECT_EQ(size_t(countries.size()), resolverTables->countries.size());
    const CountryCities lanka = runTask(catalog.citiesOf("LK"));
    EXPECT_EQ(lanka.size(), resolverTables->citiesOf("LK").size());
    // The shipped list names each city's state.
    bool anyRegion = false;
    for (size_t i = 0; i < lanka.size(); ++i)
        anyRegion = anyRegion || lanka.suggestion(i, "Sri Lanka").region.has_value();
    EXPECT_TRUE(anyRegion);
    // Loading again has to hand back the same tables as the first call, which the catalog's own
    // loads in between must not have replaced.
    EXPECT_EQ(runTask(assetGeoTables(&assets)), resolverTables) << "parsed once";
}

TEST(CountryCities, RanksTheNamedPlaceThenTheLargerOnes)
{
    // Populations as the list may write them: missing, not a whole number,
    // or more than 32 bits hold.
    const auto tables = geoTables(R"([
        {"name":"City of London","countryCode":"GB","stateCode":"ENG","latitude":"51.5","longitude":"-0.09","population":8072},
        {"name":"Greater London","countryCode":"GB","stateCode":"ENG","latitude":"51.5","longitude":"-0.1"},
        {"name":"London Colney","countryCode":"GB","stateCode":"ENG","latitude":"51.7","longitude":"-0.3","population":-5},
        {"name":"Londonderry County Borough","countryCode":"GB","stateCode":"NIR","latitude":"55","longitude":"-7.3","population":87153},
        {"name":"West End of London","countryCode":"GB","stateCode":"ENG","latitude":"51.5","longitude":"-0.1","population":"10575"},
        {"name":"London","countryCode":"GB","stateCode":"ENG","latitude":"51.51","longitude":"-0.13","population":8961989},
        {"name":"Newlondon","countryCode":"GB","stateCode":"ENG","latitude":"51","longitude":"0","population":99999999999}
    ])",
                                  R"([{"name":"United Kingdom","isoCode":"GB"}])", "[]");
    const CountryCities kingdom(tables, "GB");
    const auto ranked = [&kingdom](const char *text, size_t limit) {
        QStringList names;
        for (const uint32_t index : kingdom.search(QString::fromUtf8(text), limit).first)
            names << kingdom.name(index);
        return names;
    };
    // The exact name wins even over Newlondon's larger population. The others follow by
    // population: 99999999999, 87153, 8072. A missing, negative or quoted population counts as
    // none, so the last three fall back to name order. Starting with the text earns nothing:
    // London Colney stays behind City of London.
    EXPECT_EQ(ranked("London", 100), (QStringList{"London", "Newlondon", "Londonderry County Borough",
                                                  "City of London", "Greater London", "London Colney",
                                                  "West End of London"}));
    // The limit is applied after ranking, so a short list holds the best matches and not the first
    // names.
    EXPECT_EQ(ranked("LONDON", 2), (QStringList{"London", "Newlondon"}));
    // An empty text keeps the name order.
    EXPECT_EQ(ranked("", 2), (QStringList{"City of London", "Greater London"}));
    // Text no name holds, however long or odd, finds nothing.
    EXPECT_TRUE(ranked(QString(10000, QLatin1Char('a')).toUtf8().constData(), 100).isEmpty());
    EXPECT_EQ(kingdom.search(QString(10000, QLatin1Char('a')), 100).count, 0u);
    // Searched directly, because the const char * taken by ranked would end at the null character
    // and look for plain "Lon". Dropping the control characters would wrongly find London.
    EXPECT_EQ(kingdom.search(QStringLiteral("Lon\u0000\u0007\ndon"), 100).count, 0u);
    EXPECT_EQ(kingdom.search(QStringLiteral("\u200f"), 100).count, 0u);
}

TEST(CountryCities, FindsAPlaceTypedWithoutItsAccentsAndRanksTheExactNameFirst)
{
    // Torshavnvik has the larger population and also contains the typed text, so Tórshavn can come
    // first only by counting as the exact name with accents and case ignored.
    const auto tables = geoTables(R"([
        {"name":"Tórshavn","countryCode":"FO","stateCode":"ST","latitude":"62","longitude":"-6.8","population":13200},
        {"name":"Torshavnvik","countryCode":"FO","stateCode":"ST","latitude":"62.1","longitude":"-6.8","population":99999},
        {"name":"Klaksvík","countryCode":"FO","stateCode":"NO","latitude":"62.2","longitude":"-6.6","population":4681}
    ])",
                                  R"([{"name":"Faroe Islands","isoCode":"FO"}])", "[]");
    const CountryCities faroes(tables, "FO");
    for (const char *typed : {"torshavn", "TORSHAVN", "Tórshavn", "tÓrshavn"}) {
        const CountryCities::Matches found = faroes.search(QString::fromUtf8(typed), 10);
        // Must stop the test on failure, since front() on an empty list is undefined.
        ASSERT_EQ(found.count, 2u) << typed;
        EXPECT_EQ(faroes.name(found.first.front()), QString::fromUtf8("Tórshavn")) << typed;
    }
    EXPECT_EQ(faroes.name(faroes.search("klaksvik", 10).first.front()), QString::fromUtf8("Klaksvík"));
}

TEST(CountriesMatching, FindsCodesAndOtherNamesTheExactOneFirst)
{
    const QList<CatalogCountry> countries{
        {"Türkiye", "TR", {"Turkey"}},
        {"Ukraine", "UA", {}},
        {"United Kingdom", "GB", {"UK", "Britain", "Great Britain"}},
        {"United States", "US", {"USA", "America"}},
    };
    // The returned indexes point into the list passed in, so they are turned into codes here to
    // show the ranking.
    const auto shown = [&countries](const char *typed) {
        QStringList codes;
        for (const qsizetype index : countriesMatching(countries, QString::fromUtf8(typed)))
            codes << countries[index].isoCode;
        return codes;
    };
    // "UK" is another name of the United Kingdom in full, while Ukraine merely starts with it, so
    // GB comes first although it stands later in the list.
    EXPECT_EQ(shown("UK"), (QStringList{"GB", "UA"}));
    // Spaces around the text are dropped here, unlike in the city search.
    EXPECT_EQ(shown(" uk "), (QStringList{"GB", "UA"}));
    EXPECT_EQ(shown("gb"), QStringList{"GB"});
    EXPECT_EQ(shown("Britain"), QStringList{"GB"});
    EXPECT_EQ(shown("turkiye"), QStringList{"TR"});
    EXPECT_EQ(shown("turkey"), QStringList{"TR"});
    EXPECT_EQ(shown("us"), (QStringList{"US"}));
    // A name that starts with the text comes before one that holds it.
    EXPECT_EQ(shown("united"), (QStringList{"GB", "US"}));
    EXPECT_EQ(shown("king"), QStringList{"GB"});
    // An empty text keeps every country in the order of the list.
    EXPECT_EQ(shown(""), (QStringList{"TR", "UA", "GB", "US"}));
    EXPECT_TRUE(shown("Atlantis").isEmpty());
}
