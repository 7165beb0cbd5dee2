/*
 * Checks how the JSON place lists become tables and how those tables are shared. Lists written to
 * a temporary folder go through the loader, which must either give the expected rows or throw an
 * error naming the list at fault. Further tests cover the two ways names are folded, the sharing
 * of one parse between lookups that overlap, and the resolver passing a load error on to its
 * caller. The last test cuts a list into blocks at many buffer sizes and parses each block by
 * itself.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>

#include "asset_bundle/asset_bundle.h"
#include "data/services/geo/desktop_coordinate_resolver.h"
#include "data/services/geo/geo_list_loader.h"
#include "data/services/geo/geo_tables.h"
#include "data/services/geo/json_array_blocks.h"
#include "data/services/geo/place_name_normalization.h"
#include "data/services/geo/shared_geo_tables.h"
#include "task_wait.h"

namespace {

constexpr char kCountries[] = R"([{"name": "Brazil", "isoCode": "BR"}])";

// The two list files in a folder laid out as the asset folder is.
class ListFiles {
public:
    // The lists are stored under the asset paths, so root() can serve as the root of an
    // AssetBundle while cities() and countries() go straight to the loader.
    ListFiles(const QByteArray &cities, const QByteArray &countries)
    {
        QDir(m_folder.path()).mkpath("assets/geo");
        write(kCitiesAsset, cities);
        write(kCountriesAsset, countries);
    }
    QString root() const { return m_folder.path(); }
    QString cities() const { return m_folder.filePath(kCitiesAsset); }
    QString countries() const { return m_folder.filePath(kCountriesAsset); }

private:
    void write(const char *path, const QByteArray &bytes)
    {
        QFile file(m_folder.filePath(path));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QTemporaryDir m_folder;
};

// The message of the GeoListError a load throws, or empty when it loads.
std::string loadError(const ListFiles &files, qint64 maxBytes = kMaxGeoListBytes)
{
    try {
        // The third argument is the size limit here; elsewhere in these tests a string in that
        // place is the path of the state list. Exceptions of other types are not caught and fail
        // the test.
        loadGeoTables(files.cities(), files.countries(), maxBytes);
    } catch (const GeoListError &error) {
        return error.what();
    }
    return {};
}

} // namespace

// An error has to say which list is wrong, and whether it is broken JSON or sound JSON of another
// shape. The pairs show the difference: a cut-off list is not valid JSON, while a complete object
// or the number 42 is valid but no array.
TEST(GeoTables, RefusesListsThatAreNotTheExpectedJson)
{
    const QByteArray valid = R"([{"name": "Recife", "countryCode": "BR", "latitude": "-8.05", "longitude": "-34.9"}])";
    const struct {
        const char *what;
        QByteArray cities;
        QByteArray countries;
        const char *error;
    } cases[] = {
        {"empty file", "", kCountries, "The city list is not valid JSON"},
        {"cut off", R"([{"name": "Recife", "latitude": "-8)", kCountries, "The city list is not valid JSON"},
        {"an object", R"({"name": "Recife"})", kCountries, "The city list is not a JSON array"},
        {"text after the list", valid + " []", kCountries, "The city list is not valid JSON"},
        {"bad UTF-8", "[{\"name\": \"Rec\xff\xfe\", \"latitude\": 1, \"longitude\": 2}]", kCountries,
         "The city list is not valid JSON"},
        {"bad escape", R"([{"name": "Rec\q", "latitude": 1, "longitude": 2}])", kCountries,
         "The city list is not valid JSON"},
        {"deep nesting, never closed", QByteArray(100000, '['), kCountries, "The city list is not valid JSON"},
        {"countries not a list", valid, "42", "The country list is not a JSON array"},
        {"countries cut off", valid, R"([{"name": "Bra)", "The country list is not valid JSON"},
    };
    for (const auto &c : cases) {
        ListFiles files(c.cities, c.countries);
        // Compares the beginning of the message, since the parser's own details may follow. The
        // second load runs when the check fails, to print what was thrown.
        EXPECT_EQ(loadError(files).rfind(c.error, 0), 0u) << c.what << ": " << loadError(files);
    }

    // Deep but well-formed nesting is skipped without recursion: no city.
    ListFiles deep("[" + QByteArray(100000, '[') + QByteArray(100000, ']') + "]", kCountries);
    // The one element of the list is itself an array and not an object, so it is passed over.
    EXPECT_EQ(loadGeoTables(deep.cities(), deep.countries())->cityCount(), 0u);

    ListFiles files(valid, kCountries);
    EXPECT_EQ(loadError(files), "");
    // The city list is longer than 40 bytes while the country list has 37, so the limit is
    // exceeded by the cities.
    EXPECT_EQ(loadError(files, 40).rfind("The city list is larger than 40 bytes", 0), 0u);
    QFile::remove(files.cities());
    EXPECT_EQ(loadError(files).rfind("The city list cannot be read", 0), 0u);
}

// An entry that is no object gives no city, but an object with unusable fields is kept. A name or
// code of the wrong type becomes empty, a repeated key takes its last value, and coordinates may
// be numbers or text, with spaces and a plus sign around them. Text such as "1x" or "inf", a
// number too large for a double or a missing field leaves the city without a point.
TEST(GeoTables, ReadsEachEntryAsItsFieldsSay)
{
    ListFiles files(R"([
        {"name": "Plain", "countryCode": "BR", "latitude": "-8.05", "longitude": "-34.9"},
        {"name": "Numbers", "countryCode": "BR", "latitude": -8.5, "longitude": 12},
        {"name": "Spaced", "countryCode": "BR", "latitude": " +1.25 ", "longitude": "2e1"},
        {"name": "Escaped \u00e7\"", "countryCode": "BR", "latitude": "1", "longitude": "2"},
        {"name": "Twice", "name": "Last", "countryCode": "BR", "latitude": "1", "longitude": "2"},
        {"name": 7, "countryCode": null, "latitude": "1", "longitude": "2", "extra": {"a": [1, 2]}},
        {"name": "Unparsed", "countryCode": "BR", "latitude": "1x", "longitude": "2"},
        {"name": "Infinite", "countryCode": "BR", "latitude": "inf", "longitude": "2"},
        {"name": "Huge", "countryCode": "BR", "latitude": 1e999, "longitude": "2"},
        {"name": "Missing", "countryCode": "BR", "latitude": "1"},
        "not an object", 5, null
    ])",
                    R"([{"name": "Brazil", "isoCode": "BR"}, "odd", {"name": "Peru"}])");
    const auto tables = loadGeoTables(files.cities(), files.countries());
    // Marks the rows that expect no point.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *name;
        const char *code;
        double latitude;
        double longitude;
    } rows[] = {
        {"Plain", "BR", -8.05, -34.9}, {"Numbers", "BR", -8.5, 12}, {"Spaced", "BR", 1.25, 20},
        {"Escaped ç\"", "BR", 1, 2},   {"Last", "BR", 1, 2},        {"", "", 1, 2},
        // Kept for choosing by name, without a point.
        {"Unparsed", "BR", none, none}, {"Infinite", "BR", none, none}, {"Huge", "BR", none, none},
        {"Missing", "BR", none, none},
    };
    // Stops here on a wrong count, because the loop below uses the same index for both lists.
    ASSERT_EQ(tables->cityCount(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(tables->name(i), rows[i].name) << i;
        EXPECT_EQ(tables->countryCode(i), rows[i].code) << i;
        EXPECT_EQ(tables->hasPoint(i), !std::isnan(rows[i].latitude)) << i;
        // The coordinates are compared just where a point exists, as NaN is not equal even to
        // itself.
        if (tables->hasPoint(i)) {
            EXPECT_EQ(tables->points[i].latitude, rows[i].latitude) << i;
            EXPECT_EQ(tables->points[i].longitude, rows[i].longitude) << i;
        }
    }
    // Nine of the ten rows: the entry whose countryCode is null has the empty code and stays out
    // of Brazil's group. Cities without a point are included.
    EXPECT_EQ(tables->citiesOf("BR").size(), 9u);
    ASSERT_EQ(tables->countries.size(), 3u);
    EXPECT_EQ(tables->countries[0].isoCode, "BR");
    // The text "odd" is no object but still takes up an entry, with empty fields, unlike such
    // values in the city list.
    EXPECT_EQ(tables->countries[1].name, "");
    EXPECT_EQ(tables->countries[2].isoCode, "");
}

// A city without a stateCode reads as an empty code. In the state list the number 7 is dropped, so
// three elements give two states, and "Lonely" is kept although its codes are missing.
TEST(GeoTables, KeepsEachCitysStateAndTheStateList)
{
    ListFiles files(R"([
        {"name": "Recife", "countryCode": "BR", "stateCode": "PE", "latitude": "-8.05", "longitude": "-34.9"},
        {"name": "Olinda", "countryCode": "BR", "stateCode": "PE", "latitude": "-8.0", "longitude": "-34.8"},
        {"name": "Natal", "countryCode": "BR", "latitude": "-5.8", "longitude": "-35.2"}
    ])",
                    kCountries);
    QFile states(QFileInfo(files.countries()).dir().filePath("states.json"));
    ASSERT_TRUE(states.open(QIODevice::WriteOnly));
    states.write(R"([{"name": "Pernambuco", "countryCode": "BR", "isoCode": "PE"}, 7, {"name": "Lonely"}])");
    // Closing flushes the buffered text to disk, so that the loader, which opens the file by its
    // path, sees all of it.
    states.close();
    const auto tables = loadGeoTables(files.cities(), files.countries(), states.fileName());
    EXPECT_EQ(tables->stateCode(0), "PE");
    EXPECT_EQ(tables->stateCode(1), "PE");
    EXPECT_EQ(tables->stateCode(2), "");
    ASSERT_EQ(tables->states.size(), 2u);
    EXPECT_EQ(tables->states[0].name, "Pernambuco");
    EXPECT_EQ(tables->states[0].countryCode, "BR");
    EXPECT_EQ(tables->states[0].isoCode, "PE");
    EXPECT_EQ(tables->states[1].isoCode, "");

    ASSERT_TRUE(states.open(QIODevice::WriteOnly | QIODevice::Truncate));
    states.write(R"([{"name": "Pernam)");
    states.close();
    // A broken state list fails the whole load, although the cities and countries are sound.
    EXPECT_THROW(loadGeoTables(files.cities(), files.countries(), states.fileName()), GeoListError);
}

// Both forms drop case and accents, but the folded one keeps word borders as a single space and
// keeps other scripts, while the normalised one leaves just Latin letters and digits. So "Đà Nẵng"
// becomes "da nang" and "danang", and "Москва" becomes "москва" and an empty string. An apostrophe
// joins the letters around it, whereas a hyphen parts them.
TEST(PlaceNames, FoldCaseAccentsAndTheUsualTransliterations)
{
    const struct {
        const char *text;
        const char *folded;     // as searches compare
        const char *normalized; // as whole names compare
    } cases[] = {
        {"Tórshavn", "torshavn", "torshavn"},
        {"Tromsø", "tromso", "tromso"},
        {"Ærøskøbing", "aeroskobing", "aeroskobing"},
        {"Großenhain", "grossenhain", "grossenhain"},
        {"Þórshöfn", "thorshofn", "thorshofn"},
        {"Hafnarfjörður", "hafnarfjordur", "hafnarfjordur"},
        {"Łódź", "lodz", "lodz"},
        {"Đà Nẵng", "da nang", "danang"},
        {"İstanbul", "istanbul", "istanbul"},
        {"Şanlıurfa", "sanliurfa", "sanliurfa"},
        {"Saint-Denis", "saint denis", "saintdenis"},
        {"St. John's", "st johns", "stjohns"},
        {"N’Djamena", "ndjamena", "ndjamena"},
        {"Zürich 2", "zurich 2", "zurich2"},
        {"Москва", "москва", ""},
        {"ﬁnale", "finale", "finale"},
        {"a\u200fb", "ab", "ab"},        // an invisible mark is dropped
        {"Lon\adon", "lon don", "london"}, // a control character parts words
        {"a  -  b", "a b", "ab"},
        {" ", " ", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(foldedPlaceText(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded));
        EXPECT_EQ(normalizedPlaceName(QString::fromUtf8(c.text)), QString::fromUtf8(c.normalized));
        // The function appends, so each case needs a fresh string. It must agree with
        // normalizedPlaceName, which takes a QString where this one takes UTF-8 bytes.
        std::string normalized;
        appendNormalizedName(normalized, c.text);
        EXPECT_EQ(normalized, c.normalized);
    }
    // Bytes that are not UTF-8 part words rather than fail.
    std::string folded;
    // The first bad byte never occurs in UTF-8 and the second starts a character that the text
    // ends before completing. Together they leave one space, not two.
    appendFoldedPlaceText(folded, std::string_view("a\xff\xc3", 3));
    EXPECT_EQ(folded, "a ");
}

TEST(SharedGeoTables, LookupsThatStartTogetherShareOneParse)
{
    // Starts without permits, so a parse blocks in acquire() until the test releases one. It is
    // declared before the shared tables, as are the counters, because the loader refers to them
    // for as long as it may run.
    QSemaphore release;
    std::atomic<int> loads = 0;
    std::atomic<bool> failing = false;
    SharedGeoTables shared([&](const QString &, const QString &, const QString &) -> std::shared_ptr<const GeoTables> {
        // Counted before the wait, so a parse that is still blocked is already included. The
        // counter and the flag are atomic because the loader may run on another thread.
        ++loads;
        release.acquire();
        if (failing)
            throw GeoListError("The city list is not valid JSON: test");
        return std::make_shared<GeoTables>();
    });

    // Both ask while the first parse is still running.
    auto first = shared.tables("a/cities.json", "a/countries.json");
    // Nothing has been released yet. If tables() parsed within the call on this thread, the test
    // would hang at the line before and never get here.
    auto second = shared.tables("a/cities.json", "a/countries.json");
    // One permit serves one parse, so both lookups can finish only by sharing it.
    release.release();
    const auto firstTables = runTask(std::move(first));
    const auto secondTables = runTask(std::move(second));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(firstTables, secondTables);
    // No permit is left, so this answer has to come from the kept tables; a new parse would wait
    // forever.
    EXPECT_EQ(runTask(shared.tables("a/cities.json", "a/countries.json")), firstTables);

    // Other files are parsed on their own; a failed parse is not kept.
    failing = true;
    // The flag is set before the permit is given, so the parse sees it when it wakes.
    release.release();
    EXPECT_THROW(runTask(shared.tables("b/cities.json", "b/countries.json")), GeoListError);
    failing = false;
    release.release();
    EXPECT_NE(runTask(shared.tables("b/cities.json", "b/countries.json")), nullptr);
    // One parse for the files in a, one that failed for b, and one more for b after the failure.
    EXPECT_EQ(loads, 3);
}

// A list that cannot be read must not look like a city that was not found, which gives an empty
// optional. The second attempt shows that the failure is reported again and not remembered as an
// empty list.
TEST(DesktopCoordinateResolver, AnUnreadableCityListIsAnError)
{
    ListFiles files(R"([{"name": "Recife", "countryCode": "BR", "latitude": "-8.05")", kCountries);
    AssetBundle assets(files.root());
    DesktopCoordinateResolver resolver(&assets);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            runTask(resolver.coordinatesFor("Recife", "Brazil"));
            // Reached when nothing was thrown; without it the test would pass silently in that
            // case.
            ADD_FAILURE() << "a cut-off list was read";
        } catch (const std::runtime_error &error) {
            EXPECT_EQ(std::string(error.what()).rfind("The city list is not valid JSON", 0), 0u) << error.what();
        }
    }
    // Looking up a position has to report the unreadable list as well.
    EXPECT_THROW(runTask(resolver.resolve(-8, -35)), std::runtime_error);
}

TEST(JsonArrayBlocks, CutsAListIntoWholeElements)
{
    using Step = JsonArrayBlocks::Step;
    // One name holds the text that blocks are cut at.
    const QByteArray list = R"( [{"name":"a"},{"name":"b},{c"},{"name":"d"},{"name":"e"},{"name":"f"}] )";
    // What the blocks must add up to, in the order of the list, wherever the cuts fall.
    const std::vector<std::string> names{"a", "b},{c", "d", "e", "f"};
    int cutInsideAName = 0;
    int cutBetweenElements = 0;
    // The sizes run from below the 12 bytes of the shortest element to above the 72 bytes of the
    // whole list, so the cuts fall at many different places.
    for (size_t readBytes = 8; readBytes <= 80; ++readBytes) {
        QBuffer file;
        file.setData(list);
        file.open(QIODevice::ReadOnly);
        JsonArrayBlocks blocks(file, readBytes);
        simdjson::ondemand::parser parser;
        std::vector<std::string> read;
        bool unparsed = false;
        int count = 0;
        Step step;
        while (!unparsed && (step = blocks.next()) == Step::Block) {
            ++count;
            simdjson::ondemand::document document;
            simdjson::ondemand::array elements;
            // Both calls return an error code that is zero on success, so a true value means that
            // the block is not an array of its own.
            unparsed = parser.iterate(blocks.block()).get(document) || document.get_array().get(elements);
            if (unparsed)
                break;
            for (auto element : elements) {
                std::string_view name;
                // simdjson's on-demand parser checks values as they are read, so a block cut
                // inside a name may show its fault as late as here.
                if (element["name"].get_string().get(name)) {
                    unparsed = true;
                    break;
                }
                // Copied at once, because the view points into memory that the parser uses again
                // for the next block.
                read.emplace_back(name);
            }
        }
        // Tested before the step, which still says Block when the loop ended on a block that did
        // not parse.
        if (unparsed) {
            ++cutInsideAName; // the caller reads such a file whole
            continue;
        }
        if (step == Step::NotPlain)
            continue; // an element longer than the buffer
        EXPECT_EQ(step, Step::End) << readBytes;
        EXPECT_EQ(read, names) << readBytes;
        // Adds one for each size at which the list came in several blocks and so had to be joined
        // again correctly.
        cutBetweenElements += count > 1;
    }
    // These two checks make sure the sizes above really produced both situations; otherwise the
    // loop could pass without testing a cut.
    EXPECT_GT(cutInsideAName, 0);
    EXPECT_GT(cutBetweenElements, 0);

    // An object, a list without its closing bracket and a list holding nothing but 200 spaces.
    // Each must be refused at the first call, before a block is handed out, even though the second
    // one begins with a whole element.
    for (const QByteArray &other : {QByteArray(R"({"name":"a"})"), QByteArray(R"([{"name":"a"},{"name":"b"})"),
                                    QByteArray("[" + QByteArray(200, ' ') + "]")}) {
        QBuffer file;
        file.setData(other);
        file.open(QIODevice::ReadOnly);
        JsonArrayBlocks blocks(file, 16);
        EXPECT_EQ(blocks.next(), Step::NotPlain) << other.toStdString();
    }
}
