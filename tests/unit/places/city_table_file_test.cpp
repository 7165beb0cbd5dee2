/*
 * Checks the binary city table in both directions: small JSON lists are parsed into tables,
 * written out through a memory buffer, saved to a temporary file and loaded again through the same
 * loader that reads JSON. The first test compares the loaded tables with the parsed ones. The
 * second works out where each section of the written bytes begins, spoils one value in a fresh
 * copy per case and compares the loader's message. Its offsets repeat the writer's layout by hand,
 * so a change of layout has to be made here too.
 */
#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/services/geo/city_table_file.h"
#include "data/services/geo/geo_list_loader.h"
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
// RU has a city and a state in the other lists but no entry here. It still gets a code and a group
// of its own, since groups follow the codes the cities carry and not this list.
constexpr char kTableCountries[] = R"([{"name": "Brazil", "isoCode": "BR"}, {"name": "Norway", "isoCode": "NO"}])";
constexpr char kTableStates[] = R"([
    {"name": "Pernambuco", "countryCode": "BR", "isoCode": "PE"},
    {"name": "Troms", "countryCode": "NO", "isoCode": "54"},
    {"name": "Москва", "countryCode": "RU", "isoCode": "48"}
])";

// Writes into memory, so that a test can alter the bytes before they reach a file.
QByteArray tableOf(const GeoTables &tables)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CityTableFile::write(tables, buffer);
    return buffer.data();
}

// The tables read from a city table with these bytes, beside the fixture's
// countries (and a state list, when one is given).
std::shared_ptr<const GeoTables> readTable(const QByteArray &bytes, const char *states = nullptr)
{
    // The folder and its files are deleted when this function returns, so the tables must hold
    // their data themselves and not read from the files later. Without a state list the path is a
    // null QString, and the states then come from the table.
    QTemporaryDir folder;
    return loadGeoTables(writtenFile(folder, "cities.bin", bytes), writtenFile(folder, "countries.json", kTableCountries),
                         states ? writtenFile(folder, "states.json", states) : QString());
}

// Counts UTF-8 bytes and not characters, because the sum serves as a distance within the file.
qsizetype textBytes(const std::vector<std::string> &texts)
{
    qsizetype bytes = 0;
    for (const std::string &text : texts)
        bytes += qsizetype(text.size());
    return bytes;
}

// Overwrites four bytes in place, low byte first, whatever the byte order of the machine. The
// non-const data() gives a shared QByteArray its own storage first, so damaging a copy leaves the
// original table whole. The caller keeps at + 4 within the array.
void putU32(QByteArray &bytes, qsizetype at, uint32_t value) { qToLittleEndian(value, bytes.data() + at); }

} // namespace

// The table holds exactly what the JSON lists parse to, so the application
// reads the same cities, grouping and states either way.
TEST(CityTableFile, HoldsWhatTheListParsesTo)
{
    const auto parsed = geoTables(kTableCities, kTableCountries, kTableStates);
    const QByteArray table = tableOf(*parsed);
    // The length is passed explicitly, so the comparison does not depend on a terminating zero
    // after the magic bytes.
    ASSERT_TRUE(table.startsWith(QByteArray(CityTableFile::kMagic, sizeof(CityTableFile::kMagic))));
    const auto read = readTable(table);
    expectSameCities(*read, *parsed);
    EXPECT_EQ(read->cityCount(), 7u);
    EXPECT_EQ(read->name(2), "Tromsø");
    // The largest value 32 unsigned bits hold; a signed or narrower field on the way would change
    // it.
    EXPECT_EQ(read->populations[2], 4294967295u);
    EXPECT_FALSE(read->hasPoint(4));
    // City 4 belongs to the group although it has no coordinates. The inner parentheses keep the
    // commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(std::vector<uint32_t>(read->citiesOf("BR").begin(), read->citiesOf("BR").end()),
              (std::vector<uint32_t>{0, 1, 4, 6}));
    EXPECT_EQ(read->stateCode(0), "PE");
    // The countries come from the JSON file beside the table, the states from the table itself, as
    // no state list was passed.
    ASSERT_EQ(read->countries.size(), 2u);
    ASSERT_EQ(read->states.size(), 3u);
    EXPECT_EQ(read->states[2].name, "Москва");
    EXPECT_EQ(read->states[1].countryCode, "NO");
    EXPECT_EQ(read->states[1].isoCode, "54");
    // A state list asked for takes the place of the table's.
    EXPECT_TRUE(readTable(table, "[]")->states.empty());

    // An empty list makes an empty table.
    const auto none = geoTables("[]", kTableCountries, "[]");
    expectSameCities(*readTable(tableOf(*none)), *none);
}

// A damaged table is refused with a message, whatever part is wrong; nothing
// is allocated for counts the file cannot hold.
TEST(CityTableFile, RefusesADamagedTable)
{
    const auto parsed = geoTables(kTableCities, kTableCountries, kTableStates);
    const QByteArray table = tableOf(*parsed);
    const qsizetype cities = qsizetype(parsed->cityCount());
    const qsizetype codes = qsizetype(parsed->codes.size());
    // Each offset is the one before plus the size of the section between them. With 7 cities and 4
    // codes the name ends start at 48 + 112 = 160, the city codes at 188, the city states at 216,
    // the group starts at 272 and the grouped cities at 292. The group starts have one entry more
    // than there are codes, as the last one closes the last group.
    const qsizetype nameEnds = 48 + 16 * cities;
    const qsizetype cityCodes = nameEnds + 4 * cities;
    const qsizetype cityStates = cityCodes + 4 * cities;
    const qsizetype codeStarts = cityStates + 8 * cities; // past the populations
    const qsizetype codeCities = codeStarts + 4 * (codes + 1);
    const qsizetype codeEnds = codeCities + 4 * cities;
    const qsizetype stateEnds = codeEnds + 4 * (codes + qsizetype(parsed->stateCodes.size()));
    const qsizetype codeText = stateEnds + 12 * qsizetype(parsed->states.size());
    // The text of the codes is followed by that of the state codes, then that of the states.
    const qsizetype stateText = codeText + textBytes(parsed->codes) + textBytes(parsed->stateCodes);
    // Counted back from the end, because the names are the last section of the file.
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
        // Brazil's group holds the cities 0, 1, 4 and 6, Norway's the city 2.
        {"country groups out of order", [&](QByteArray &bytes) { putU32(bytes, codeStarts + 4, 7); },
         "The city table is damaged: its country groups are out of order"},
        {"groups that leave a city out", [&](QByteArray &bytes) { putU32(bytes, codeStarts + 4 * codes, 6); },
         "The city table is damaged: its country groups do not hold its cities"},
        {"another country's city in a group", [&](QByteArray &bytes) { putU32(bytes, codeCities, 2); },
         "The city table is damaged: a country group holds a city not its own"},
        {"a city twice in its group", [&](QByteArray &bytes) { putU32(bytes, codeCities + 4, 0); },
         "The city table is damaged: a country group holds a city not its own"},
        {"a city beyond the list in a group", [&](QByteArray &bytes) { putU32(bytes, codeCities + 12, 99); },
         "The city table is damaged: a country group holds a city not its own"},
        {"states out of order", [&](QByteArray &bytes) { putU32(bytes, stateEnds, 1000); },
         "The city table is damaged: its states are out of order"},
        {"a state not UTF-8", [&](QByteArray &bytes) { bytes[stateText] = char(0xFF); },
         "The city table is damaged: a state is not UTF-8"},
        {"codes out of order", [&](QByteArray &bytes) { putU32(bytes, codeEnds, 7); },
         "The city table is damaged: a code list is out of order"},
        {"a code twice", [&](QByteArray &bytes) {
             // The codes' text starts "BRNO": make it "BRBR".
             bytes[codeText + 2] = 'B';
             bytes[codeText + 3] = 'R';
         },
         "The city table is damaged: a code is listed twice"},
        {"a name not UTF-8", [&](QByteArray &bytes) { bytes[names] = char(0xFF); },
         "The city table is damaged: its names are not UTF-8"},
        // Another layout (the earlier one without groups and states) is not
        // this table at all, and not JSON either.
        {"another version", [](QByteArray &bytes) { bytes[7] = '1'; }, "The city list is not valid JSON"},
    };
    // The cases above rely on this order of codes and groups. Setting the second start to 7 gives
    // 0, 7, 5, which falls; setting the last to 6 keeps the order but covers six of the seven
    // cities. If the fixture changes, these checks stop the test before the cases hit the wrong
    // bytes.
    ASSERT_EQ(QByteArray::fromStdString(parsed->codes[0] + parsed->codes[1]), "BRNO");
    ASSERT_EQ(std::vector<uint32_t>(parsed->codeStarts.begin(), parsed->codeStarts.end()),
              (std::vector<uint32_t>{0, 4, 5, 6, 7}));
    for (const auto &c : cases) {
        // Each case starts from the intact table, so one kind of damage cannot hide another.
        QByteArray bytes = table;
        c.damage(bytes);
        std::string message;
        try {
            readTable(bytes);
        } catch (const GeoListError &error) {
            message = error.what();
        }
        // A result of 0 means the message begins with the expected text; details may follow it. If
        // the table loads after all, the message stays empty and the case fails.
        EXPECT_EQ(message.rfind(c.error, 0), 0u) << c.what << ": " << message;
    }
}
