/*
 * Checks the lookup of a city's coordinates by city and country name, and of a place by its
 * position. The lookup tests write small lists into a temporary asset folder, open it as an asset
 * bundle and give the resolver a pointer to that bundle. Folder, bundle and resolver are therefore
 * created in this order and destroyed in reverse. One test uses the shipped lists instead, and the
 * name folding and distance helpers are also called directly.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "asset_bundle/asset_bundle.h"
#include "data/services/geo/desktop_coordinate_resolver.h"
#include "data/services/geo/place_name_normalization.h"

namespace {

// A small asset folder with hand-made lists.
class FixtureLists {
public:
    // The folders are made first, because opening a QFile for writing does not create missing
    // ones. Some entries are there for one rule each: a longer name ahead of its exact match, a
    // latitude that is no number, two names of equal length, and other names mixed with a number
    // and a null.
    FixtureLists()
    {
        QDir(folder.path()).mkpath("assets/geo");
        write("assets/geo/cities.json", R"([
            {"name": "São Paulo", "countryCode": "BR", "latitude": "-23.5475", "longitude": "-46.63611"},
            {"name": "Kuala Lumpur", "countryCode": "MY", "latitude": "3.1412", "longitude": "101.68653"},
            {"name": "Springfield Gardens", "countryCode": "US", "latitude": "40.66", "longitude": "-73.76"},
            {"name": "Springfield", "countryCode": "US", "latitude": "39.80", "longitude": "-89.64"},
            {"name": "Oakfield", "countryCode": "US", "latitude": "not a number", "longitude": "1"},
            {"name": "Eastwood", "countryCode": "US", "latitude": "10", "longitude": "10"},
            {"name": "Westwood", "countryCode": "US", "latitude": "20", "longitude": "20"},
            {"name": "Şanlıurfa", "countryCode": "TR", "latitude": "37.16", "longitude": "38.79"},
            {"name": "İstanbul", "countryCode": "TR", "latitude": "41.01", "longitude": "28.95"},
            {"name": "Ağrı", "countryCode": "TR", "latitude": "39.72", "longitude": "43.05"},
            {"name": "Hallstatt", "countryCode": "AT", "latitude": "47.56", "longitude": "13.65"},
            {"name": "Tórshavn", "countryCode": "FO", "latitude": "62.01", "longitude": "-6.77"}
        ])");
        write("assets/geo/countries.json", R"([
            {"name": "Brazil", "isoCode": "BR"}, {"name": "Malaysia", "isoCode": "MY"},
            {"name": "United States", "isoCode": "US"}, {"name": "Turkey", "isoCode": "TR"},
            {"name": "Atlantis", "isoCode": "AT"},
            {"name": "Faroe Lands", "isoCode": "FO", "otherNames": ["Faroe Isles of old", 7, null]}
        ])");
    }
    QString root() const { return folder.path(); }

private:
    void write(const QString &path, const QByteArray &text)
    {
        QFile file(folder.filePath(path));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    // Deletes the lists when the fixture goes, so the fixture has to outlive the bundle and
    // resolver that use them.
    QTemporaryDir folder;
};

// Runs the event loop until the coroutine finishes, which lets the tests read as plain calls.
std::optional<Coordinates> coordinates(DesktopCoordinateResolver &resolver, const QString &city, const QString &country)
{
    return QCoro::waitFor(resolver.coordinatesFor(city, country));
}

} // namespace

// Case, accents, spaces and punctuation disappear while digits stay. Letters that do not split
// into a base letter and an accent are spelled out, such as æ as ae and þ as th, and both Turkish
// forms of i become a plain i.
TEST(DesktopCoordinateResolver, NormalisesNamesForComparison)
{
    const struct {
        const char *text;
        const char *normalized;
    } cases[] = {{"São Paulo", "saopaulo"}, {"Sao-Paulo", "saopaulo"}, {"Kuala-Lumpur", "kualalumpur"},
                 {"Şanlıurfa", "sanliurfa"}, {"İstanbul", "istanbul"}, {"Ağrı", "agri"},
                 {"St. John's", "stjohns"},  {"Zürich 2", "zurich2"}, {"Ærøskøbing", "aeroskobing"},
                 {"Þórshöfn", "thorshofn"}};
    for (const auto &c : cases)
        EXPECT_EQ(normalizedPlaceName(QString::fromUtf8(c.text)), c.normalized) << c.text;
}

TEST(DesktopCoordinateResolver, FindsACityByItsNameWithinItsCountry)
{
    FixtureLists lists;
    AssetBundle assets(lists.root());
    DesktopCoordinateResolver resolver(&assets);

    const auto saoPaulo = coordinates(resolver, "Sao Paulo", "Brazil");
    // Stops the test here if nothing was found, since the next line reads through the optional.
    ASSERT_TRUE(saoPaulo);
    EXPECT_DOUBLE_EQ(saoPaulo->latitude, -23.5475);
    EXPECT_TRUE(coordinates(resolver, "Kuala-Lumpur", "Malaysia"));
    EXPECT_TRUE(coordinates(resolver, "Sanliurfa", "Turkey"));
    EXPECT_TRUE(coordinates(resolver, "ISTANBUL", "Turkey"));
    EXPECT_TRUE(coordinates(resolver, "Agri", "Turkey"));

    // Exact beats a longer name listed earlier; else the shortest related name.
    EXPECT_DOUBLE_EQ(coordinates(resolver, "Springfield", "United States")->latitude, 39.80);
    // Normalised, the request is "greaterspringfield". It contains "springfield" but not
    // "springfieldgardens", so a listed name may also match as a part of what was typed.
    EXPECT_DOUBLE_EQ(coordinates(resolver, "Greater Springfield", "United States")->latitude, 39.80);
    // Equal lengths: the earlier entry.
    EXPECT_DOUBLE_EQ(coordinates(resolver, "wood", "United States")->latitude, 10);

    EXPECT_FALSE(coordinates(resolver, "Oakfield", "United States")); // coordinates do not parse
    EXPECT_FALSE(coordinates(resolver, "Gotham", "United States"));
    // The city is listed, but under BR; a match in another country does not count.
    EXPECT_FALSE(coordinates(resolver, "São Paulo", "Malaysia"));
    // Normalises to an empty string, which is contained in every name and would match the first
    // city if it were not refused.
    EXPECT_FALSE(coordinates(resolver, "---", "Brazil"));

    // Unknown to the country facility, known to the list by its normalised name.
    EXPECT_DOUBLE_EQ(coordinates(resolver, "Hallstatt", "ATLANTIS!")->latitude, 47.56);
    // A country stored under a name it went by earlier, a place typed plainly.
    const auto torshavn = coordinates(resolver, "Torshavn", "Faroe Isles of old");
    // The number and the null beside the old name in otherNames must not keep that name from being
    // found.
    ASSERT_TRUE(torshavn);
    EXPECT_DOUBLE_EQ(torshavn->latitude, 62.01);
}

TEST(DesktopCoordinateResolver, PlacesAPositionWithTheShippedLists)
{
    AssetBundle assets(AssetBundle::defaultRoot());
    DesktopCoordinateResolver resolver(&assets);

    const auto colombo = coordinates(resolver, "Colombo", "Sri Lanka");
    ASSERT_TRUE(colombo);
    // The margin of 0.05 degrees, about 5.5 km of latitude, leaves room for small changes in the
    // shipped data.
    EXPECT_NEAR(colombo->latitude, 6.93, 0.05);
    EXPECT_NEAR(colombo->longitude, 79.85, 0.05);

    const auto galle = QCoro::waitFor(resolver.resolve(6.0535, 80.221));
    ASSERT_TRUE(galle);
    // The parentheses keep the commas in the braces from being taken as separators between macro
    // arguments.
    EXPECT_EQ(*galle, (ResolvedDesktopPlace{"Galle District", "Sri Lanka", "LK"}));

    // Latitudes end at 90 and longitudes at -180, so both positions lie just off the globe and
    // give no place rather than the nearest one.
    EXPECT_FALSE(QCoro::waitFor(resolver.resolve(91, 0)));
    EXPECT_FALSE(QCoro::waitFor(resolver.resolve(0, -180.5)));
}

TEST(DesktopCoordinateResolver, SriLankaDistrictsByDistance)
{
    EXPECT_EQ(nearestSriLankaDistrict(7.2906, 80.6337), "Kandy District");
    EXPECT_EQ(nearestSriLankaDistrict(9.678, 80.035), "Nallur");
    // Comparisons with NaN are false, so no district can win by distance; the function must still
    // return a name, and this is the one expected.
    EXPECT_EQ(nearestSriLankaDistrict(std::nan(""), 80), "Colombo District");
    // One degree along the equator: with an earth radius of 6371 km, 2 * pi * 6371 / 360 is about
    // 111.195. A radius of 6378 would give 111.32 and fail.
    EXPECT_NEAR(DesktopCoordinateResolver::_distanceKm(0, 0, 0, 1), 111.19, 0.01);
}
