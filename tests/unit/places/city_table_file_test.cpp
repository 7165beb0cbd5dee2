#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/services/geo/city_table_file.h"
#include "data/services/geo/geo_tables.h"
#include "place_test_support.h"

namespace {

// Cities of every kind the JSON reader tells apart: escaped and non-Latin
// names, no coordinates, no country or region, a population or none.
constexpr char kTableCities[] = R"([
    {"name": "Recife", "countryCode": "BR", "stateCode": "PE", "latitude": "-8.05", "longitude": "-34.9", "population": 1478098},
    {"name": "Escaped \u00e7\"", "countryCode": "BR", "stateCode": "PE", "latitude": -8.5, "longitude": 12},
    {"name": "Tromsø", "countryCode": "NO", "stateCode": "54", "latitude": "69.6496", "longitude": "18.957", "population": 4294967295},
    {"name": "Москва", "countryCode": "RU", "stateCode": "48", "latitude": "55.75222", "longitude": "37.61556"},
    {"name": "Nowhere", "countryCode": "BR", "latitude": "not a number", "longitude": "2"},
    {"name": "", "countryCode": "", "latitude": "1", "longitude": "2"},
    {"name": "Olinda", "countryCode": "BR", "stateCode": "PE", "latitude": "-8.0", "longitude": "-34.8", "population": 393115}
])";
constexpr char kTableCountries[] = R"([{"name": "Brazil", "isoCode": "BR"}, {"name": "Norway", "isoCode": "NO"}])";

QByteArray tableOf(const GeoTables &tables)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CityTableFile::write(tables, buffer);
    return buffer.data();
}

// The tables read from a city table with these bytes, beside the fixture's countries.
std::shared_ptr<const GeoTables> readTable(const QByteArray &bytes)
{
    QTemporaryDir folder;
    return loadGeoTables(writtenFile(folder, "cities.bin", bytes), writtenFile(folder, "countries.json", kTableCountries));
}

void putU32(QByteArray &bytes, qsizetype at, uint32_t value) { qToLittleEndian(value, bytes.data() + at); }

} // namespace

// The table holds exactly what the JSON list parses to, so the application
// reads the same cities either way.
TEST(CityTableFile, HoldsWhatTheListParsesTo)
{
    const auto parsed = geoTables(kTableCities, kTableCountries, "[]");
    const QByteArray table = tableOf(*parsed);
    ASSERT_TRUE(table.startsWith(QByteArray(CityTableFile::kMagic, sizeof(CityTableFile::kMagic))));
    const auto read = readTable(table);
    expectSameCities(*read, *parsed);
    EXPECT_EQ(read->cityCount(), 7u);
    EXPECT_EQ(read->name(2), "Tromsø");
    EXPECT_EQ(read->populations[2], 4294967295u);
    EXPECT_FALSE(read->hasPoint(4));
    EXPECT_EQ(read->citiesOf("BR").size(), 4u);
    EXPECT_EQ(read->stateCode(0), "PE");
    ASSERT_EQ(read->countries.size(), 2u);

    // An empty list makes an empty table.
    const auto none = geoTables("[]", kTableCountries, "[]");
    expectSameCities(*readTable(tableOf(*none)), *none);
}

// A damaged table is refused with a message, whatever part is wrong; nothing
// is allocated for counts the file cannot hold.
TEST(CityTableFile, RefusesADamagedTable)
{
    const auto parsed = geoTables(kTableCities, kTableCountries, "[]");
    const QByteArray table = tableOf(*parsed);
    const qsizetype cities = qsizetype(parsed->cityCount());
    const qsizetype nameEnds = 32 + 16 * cities;
    const qsizetype cityCodes = nameEnds + 4 * cities;
    const qsizetype cityStates = cityCodes + 4 * cities;
    const qsizetype codeEnds = cityStates + 8 * cities; // past the populations
    const qsizetype names = table.size() - qsizetype(parsed->names.size());
    const struct {
        const char *what;
        std::function<void(QByteArray &)> damage;
        const char *error;
    } cases[] = {
        {"cut off", [](QByteArray &bytes) { bytes.chop(1); }, "The city table is damaged: its counts do not match its size"},
        {"longer", [](QByteArray &bytes) { bytes.append('x'); }, "The city table is damaged: its counts do not match its size"},
        {"only the header", [](QByteArray &bytes) { bytes.truncate(20); }, "The city table is damaged: it ends early"},
        {"a count of four billion cities",
         [](QByteArray &bytes) { putU32(bytes, 8, 0xFFFFFFFFu); }, "The city table is damaged: its counts do not match its size"},
        {"names out of order", [&](QByteArray &bytes) { putU32(bytes, nameEnds, 1000); },
         "The city table is damaged: its names are out of order"},
        {"an unlisted country", [&](QByteArray &bytes) { putU32(bytes, cityCodes + 4, 99); },
         "The city table is damaged: a city names a code that is not listed"},
        {"an unlisted region", [&](QByteArray &bytes) { putU32(bytes, cityStates, 99); },
         "The city table is damaged: a city names a code that is not listed"},
        {"codes out of order", [&](QByteArray &bytes) { putU32(bytes, codeEnds, 7); },
         "The city table is damaged: a code list is out of order"},
        {"a code twice", [&](QByteArray &bytes) {
             // The codes' text starts "BRNO": make it "BRBR".
             const qsizetype text = codeEnds + 4 * qsizetype(parsed->codes.size());
             bytes[text + 2] = 'B';
             bytes[text + 3] = 'R';
         },
         "The city table is damaged: a code is listed twice"},
        {"a name not UTF-8", [&](QByteArray &bytes) { bytes[names] = char(0xFF); },
         "The city table is damaged: its names are not UTF-8"},
        // Another layout is not this table at all, and not JSON either.
        {"another version", [](QByteArray &bytes) { bytes[7] = '2'; }, "The city list is not valid JSON"},
    };
    ASSERT_EQ(QByteArray::fromStdString(parsed->codes[0] + parsed->codes[1]), "BRNO");
    for (const auto &c : cases) {
        QByteArray bytes = table;
        c.damage(bytes);
        std::string message;
        try {
            readTable(bytes);
        } catch (const GeoListError &error) {
            message = error.what();
        }
        EXPECT_EQ(message.rfind(c.error, 0), 0u) << c.what << ": " << message;
    }
}
