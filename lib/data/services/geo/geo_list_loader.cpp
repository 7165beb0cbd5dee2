#include "data/services/geo/geo_list_loader.h"

#include <QFile>

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "data/services/geo/city_table_file.h"
#include "data/services/geo/json_array_blocks.h"
#include "data/services/geo/place_name_normalization.h"

namespace ondemand = simdjson::ondemand;

namespace {

// Which list a message is about.
struct ListName {
    const char *text;
};
constexpr ListName kCityList{"city list"};
constexpr ListName kCountryList{"country list"};
constexpr ListName kStateList{"state list"};

[[noreturn]] void failJson(ListName list, simdjson::error_code error)
{
    throw GeoListError(std::string("The ") + list.text + " is not valid JSON: " + simdjson::error_message(error));
}

// The value of a step that must succeed, or a GeoListError naming the list.
template <typename T>
T take(simdjson::simdjson_result<T> &&result, ListName list)
{
    T value;
    if (const simdjson::error_code error = std::move(result).get(value))
        failJson(list, error);
    return value;
}

void openList(QFile &file, ListName list, qint64 maxBytes)
{
    // Read straight into the parse buffers: Qt's own buffer would copy every byte twice.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw GeoListError(std::string("The ") + list.text + " cannot be read: " + file.errorString().toStdString());
    if (file.size() > maxBytes)
        throw GeoListError(std::string("The ") + list.text + " is larger than " + std::to_string(maxBytes) + " bytes");
}

simdjson::padded_string readWhole(QFile &file, ListName list)
{
    const qint64 size = file.size();
    simdjson::padded_string bytes{static_cast<size_t>(size)};
    if (size > 0 && bytes.data() == nullptr)
        throw GeoListError(std::string("No memory to read the ") + list.text);
    if (!file.seek(0) || file.read(bytes.data(), size) != size)
        throw GeoListError(std::string("The ") + list.text + " cannot be read: " + file.errorString().toStdString());
    return bytes;
}

// A string value as written between its quotes, when it holds no escape:
// it then needs no copy (the reader has checked the whole text is valid
// UTF-8 without raw control characters).
std::optional<std::string_view> plainString(ondemand::value &value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return std::nullopt;
    token = token.substr(1, token.size() - 2);
    if (token.find('\\') != std::string_view::npos)
        return std::nullopt;
    return token;
}

bool isString(ondemand::value &value, ListName list)
{
    return take(value.type(), list) == ondemand::json_type::string;
}

// A field's text, or empty when it is not a string (as a missing name reads).
std::string_view listTextOf(ondemand::value value, ListName list)
{
    if (!isString(value, list))
        return {};
    if (const std::optional<std::string_view> plain = plainString(value))
        return *plain;
    return take(value.get_string(), list);
}

// The strings of an array field; anything else in it, or a field that is
// not an array, is passed over.
std::vector<std::string> textsOf(ondemand::value value, ListName list)
{
    std::vector<std::string> texts;
    if (take(value.type(), list) != ondemand::json_type::array)
        return texts;
    for (auto element : take(value.get_array(), list)) {
        ondemand::value item = take(std::move(element), list);
        if (isString(item, list))
            texts.emplace_back(listTextOf(item, list));
    }
    return texts;
}

// A coordinate written as decimal text (the list's form) or as a number.
std::optional<double> coordinateOf(ondemand::value value, ListName list)
{
    double number = 0;
    if (isString(value, list)) {
        const std::optional<std::string_view> plain = plainString(value);
        const std::string_view text = plain ? *plain : take(value.get_string(), list);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size()) {
            // The rarer forms (surrounding spaces, a leading plus sign) are
            // read as Qt reads numbers, so they mean what they always meant.
            bool ok = false;
            number = QString::fromUtf8(text.data(), qsizetype(text.size())).toDouble(&ok);
            if (!ok)
                return std::nullopt;
        }
    } else if (take(value.type(), list) == ondemand::json_type::number) {
        // A number too large for a double is left unconsumed on error, and
        // the entry is skipped like any coordinate that does not parse.
        if (value.get_double().get(number))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// A place's number of inhabitants; anything but a whole number from 0 up
// counts as unknown (0), and a larger count than 32 bits hold is held at the
// most they do.
uint32_t populationOf(ondemand::value value, ListName list)
{
    if (take(value.type(), list) != ondemand::json_type::number)
        return 0;
    uint64_t count = 0;
    if (value.get_uint64().get(count))
        return 0;
    return uint32_t(std::min<uint64_t>(count, std::numeric_limits<uint32_t>::max()));
}

std::string normalized(std::string_view name)
{
    std::string out;
    appendNormalizedName(out, name);
    return out;
}

// The cities of a JSON list as it is parsed, which the tables then look into.
struct CityColumns {
    std::vector<GeoPoint> points;
    std::vector<uint32_t> nameEnds;
    std::vector<uint32_t> cityCodes;
    std::string names;
    std::vector<uint32_t> cityStates;
    std::vector<uint32_t> populations;
    std::vector<uint32_t> codeCities;
    std::vector<uint32_t> codeStarts;

    void reserve(size_t cities, size_t nameBytes)
    {
        points.reserve(cities);
        nameEnds.reserve(cities);
        cityCodes.reserve(cities);
        cityStates.reserve(cities);
        populations.reserve(cities);
        names.reserve(nameBytes);
    }
};

void adoptColumns(GeoTables &tables, CityColumns &&parsed)
{
    // A list much smaller than its bytes suggest gives back the unused room.
    if (parsed.points.capacity() > parsed.points.size() + parsed.points.size() / 4) {
        parsed.points.shrink_to_fit();
        parsed.nameEnds.shrink_to_fit();
        parsed.cityCodes.shrink_to_fit();
        parsed.cityStates.shrink_to_fit();
        parsed.populations.shrink_to_fit();
    }
    if (parsed.names.capacity() > parsed.names.size() + parsed.names.size() / 4)
        parsed.names.shrink_to_fit();
    const auto columns = std::make_shared<const CityColumns>(std::move(parsed));
    tables.points = columns->points;
    tables.nameEnds = columns->nameEnds;
    tables.cityCodes = columns->cityCodes;
    tables.names = columns->names;
    tables.cityStates = columns->cityStates;
    tables.populations = columns->populations;
    tables.codeCities = columns->codeCities;
    tables.codeStarts = columns->codeStarts;
    tables.cityStorage = columns;
}

uint32_t internCode(GeoTables &tables, const CityColumns &columns, std::string_view code)
{
    // The list runs country by country.
    if (!columns.cityCodes.empty() && tables.codes[columns.cityCodes.back()] == code)
        return columns.cityCodes.back();
    const auto [entry, added] = tables.codeIndexes.try_emplace(std::string(code), uint32_t(tables.codes.size()));
    if (added)
        tables.codes.emplace_back(code);
    return entry->second;
}

uint32_t internStateCode(GeoTables &tables, const CityColumns &columns, std::string_view code)
{
    if (!columns.cityStates.empty() && tables.stateCodes[columns.cityStates.back()] == code)
        return columns.cityStates.back();
    const auto [entry, added] =
        tables.stateCodeIndexes.try_emplace(std::string(code), uint32_t(tables.stateCodes.size()));
    if (added)
        tables.stateCodes.emplace_back(code);
    return entry->second;
}

void addCity(CityColumns &columns, uint32_t code, uint32_t state, std::string_view name, double latitude,
             double longitude, uint32_t population)
{
    columns.names += name;
    // Offsets are 32-bit to keep cities small; the file size cap keeps the
    // names far below that.
    if (columns.names.size() > std::numeric_limits<uint32_t>::max())
        throw GeoListError("The city list's names are too long");
    columns.points.push_back(GeoPoint{latitude, longitude});
    columns.nameEnds.push_back(uint32_t(columns.names.size()));
    columns.cityCodes.push_back(code);
    columns.cityStates.push_back(state);
    columns.populations.push_back(population);
}

// The cities of each code in list order, found with one counting pass
// instead of a growing list per code.
void groupByCode(size_t codes, CityColumns &columns)
{
    columns.codeStarts.assign(codes + 1, 0);
    for (const uint32_t code : columns.cityCodes)
        ++columns.codeStarts[code + 1];
    for (size_t code = 1; code < columns.codeStarts.size(); ++code)
        columns.codeStarts[code] += columns.codeStarts[code - 1];
    std::vector<uint32_t> next(columns.codeStarts.begin(), columns.codeStarts.end() - 1);
    columns.codeCities.resize(columns.cityCodes.size());
    for (size_t city = 0; city < columns.cityCodes.size(); ++city)
        columns.codeCities[next[columns.cityCodes[city]]++] = uint32_t(city);
}

ondemand::array entriesOf(ondemand::document &document, ListName list)
{
    if (take(document.type(), list) != ondemand::json_type::array)
        throw GeoListError(std::string("The ") + list.text + " is not a JSON array");
    return take(document.get_array(), list);
}

// The reader stops at the end of the list; anything after it is an error.
void requireEnd(ondemand::document &document, ListName list)
{
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        throw GeoListError(std::string("The ") + list.text + " is not valid JSON: text follows the list");
}

// Keys are compared as written (the lists are machine-made, and an escaped
// key is simply not one of ours). Fields are read in document order, so a
// repeated key takes its last value, as Qt's JSON reader did before.
void parseCityArray(ondemand::parser &parser, simdjson::padded_string_view json, GeoTables &tables,
                    CityColumns &columns)
{
    ondemand::document document = take(parser.iterate(json), kCityList);
    ondemand::array entries = entriesOf(document, kCityList);
    for (auto element : entries) {
        ondemand::value entry = take(std::move(element), kCityList);
        if (take(entry.type(), kCityList) != ondemand::json_type::object)
            continue;
        std::string_view name;
        std::string_view code;
        std::string_view state;
        std::optional<double> latitude;
        std::optional<double> longitude;
        uint32_t population = 0;
        for (auto member : take(entry.get_object(), kCityList)) {
            ondemand::field field = take(std::move(member), kCityList);
            const ondemand::raw_json_string key = field.key();
            if (key.unsafe_is_equal("name"))
                name = listTextOf(field.value(), kCityList);
            else if (key.unsafe_is_equal("countryCode"))
                code = listTextOf(field.value(), kCityList);
            else if (key.unsafe_is_equal("stateCode"))
                state = listTextOf(field.value(), kCityList);
            else if (key.unsafe_is_equal("latitude"))
                latitude = coordinateOf(field.value(), kCityList);
            else if (key.unsafe_is_equal("longitude"))
                longitude = coordinateOf(field.value(), kCityList);
            else if (key.unsafe_is_equal("population"))
                population = populationOf(field.value(), kCityList);
        }
        // A city without both coordinates can still be chosen by name.
        constexpr double kNoCoordinate = std::numeric_limits<double>::quiet_NaN();
        const bool located = latitude && longitude;
        addCity(columns, internCode(tables, columns, code), internStateCode(tables, columns, state), name,
                located ? *latitude : kNoCoordinate, located ? *longitude : kNoCoordinate, population);
    }
    requireEnd(document, kCityList);
}

// The list a block at a time (see JsonArrayBlocks); false when the file is
// laid out otherwise or a block does not parse, leaving the tables partly
// filled.
bool parseCityBlocks(QFile &file, GeoTables &tables, CityColumns &columns)
{
    constexpr size_t kReadBytes = 256 * 1024;
    JsonArrayBlocks blocks(file, kReadBytes);
    ondemand::parser parser;
    if (parser.allocate(blocks.capacity()))
        return false;
    for (;;) {
        switch (blocks.next()) {
        case JsonArrayBlocks::Step::End:
            return true;
        case JsonArrayBlocks::Step::NotPlain:
        case JsonArrayBlocks::Step::ReadError:
            return false;
        case JsonArrayBlocks::Step::Block:
            try {
                parseCityArray(parser, blocks.block(), tables, columns);
            } catch (const GeoListError &) {
                return false;
            }
            break;
        }
    }
}

void loadCities(const QString &path, qint64 maxBytes, GeoTables &tables)
{
    QFile file(path);
    openList(file, kCityList, maxBytes);
    // The shipped list comes as the compact table the build makes from it.
    if (CityTableFile::startsTable(file)) {
        file.close();
        CityTableFile::map(path, tables);
        return;
    }
    // Room for the shipped list's density (about 115 bytes and an 11-byte
    // name a city), so the columns are filled in place rather than copied
    // as they grow.
    CityColumns columns;
    columns.reserve(size_t(file.size() / 100), size_t(file.size() / 10));
    if (!parseCityBlocks(file, tables, columns)) {
        // Read whole, the list either parses after all (a "},{" inside a
        // name, spaces between the elements) or fails with the reason.
        columns = CityColumns();
        tables.codes.clear();
        tables.codeIndexes.clear();
        tables.stateCodes.clear();
        tables.stateCodeIndexes.clear();
        const simdjson::padded_string json = readWhole(file, kCityList);
        ondemand::parser parser;
        parseCityArray(parser, json, tables, columns);
    }
    groupByCode(tables.codes.size(), columns);
    adoptColumns(tables, std::move(columns));
}

void loadCountries(const QString &path, qint64 maxBytes, GeoTables &tables)
{
    QFile file(path);
    openList(file, kCountryList, maxBytes);
    const simdjson::padded_string json = readWhole(file, kCountryList);
    ondemand::parser parser;
    ondemand::document document = take(parser.iterate(json), kCountryList);
    ondemand::array entries = entriesOf(document, kCountryList);
    for (auto element : entries) {
        ondemand::value entry = take(std::move(element), kCountryList);
        GeoCountry country;
        if (take(entry.type(), kCountryList) == ondemand::json_type::object) {
            for (auto member : take(entry.get_object(), kCountryList)) {
                ondemand::field field = take(std::move(member), kCountryList);
                const ondemand::raw_json_string key = field.key();
                if (key.unsafe_is_equal("name"))
                    country.name = listTextOf(field.value(), kCountryList);
                else if (key.unsafe_is_equal("isoCode"))
                    country.isoCode = listTextOf(field.value(), kCountryList);
                else if (key.unsafe_is_equal("otherNames"))
                    country.otherNames = textsOf(field.value(), kCountryList);
            }
        }
        country.normalizedName = normalized(country.name);
        for (const std::string &other : country.otherNames)
            country.normalizedOtherNames.push_back(normalized(other));
        tables.countries.push_back(std::move(country));
    }
    requireEnd(document, kCountryList);
}

// A JSON state list's texts, which the tables then look into.
struct StateColumns {
    std::vector<uint32_t> nameEnds;
    std::vector<uint32_t> countryCodeEnds;
    std::vector<uint32_t> isoCodeEnds;
    std::string names;
    std::string countryCodes;
    std::string isoCodes;

    // The file size cap keeps every text far below 32-bit offsets.
    void add(std::string_view name, std::string_view countryCode, std::string_view isoCode)
    {
        names += name;
        countryCodes += countryCode;
        isoCodes += isoCode;
        nameEnds.push_back(uint32_t(names.size()));
        countryCodeEnds.push_back(uint32_t(countryCodes.size()));
        isoCodeEnds.push_back(uint32_t(isoCodes.size()));
    }
};

void loadStates(const QString &path, qint64 maxBytes, GeoTables &tables)
{
    QFile file(path);
    openList(file, kStateList, maxBytes);
    const simdjson::padded_string json = readWhole(file, kStateList);
    ondemand::parser parser;
    ondemand::document document = take(parser.iterate(json), kStateList);
    ondemand::array entries = entriesOf(document, kStateList);
    StateColumns columns;
    for (auto element : entries) {
        ondemand::value entry = take(std::move(element), kStateList);
        if (take(entry.type(), kStateList) != ondemand::json_type::object)
            continue;
        GeoState state;
        for (auto member : take(entry.get_object(), kStateList)) {
            ondemand::field field = take(std::move(member), kStateList);
            const ondemand::raw_json_string key = field.key();
            if (key.unsafe_is_equal("name"))
                state.name = listTextOf(field.value(), kStateList);
            else if (key.unsafe_is_equal("countryCode"))
                state.countryCode = listTextOf(field.value(), kStateList);
            else if (key.unsafe_is_equal("isoCode"))
                state.isoCode = listTextOf(field.value(), kStateList);
        }
        columns.add(state.name, state.countryCode, state.isoCode);
    }
    requireEnd(document, kStateList);
    const auto kept = std::make_shared<const StateColumns>(std::move(columns));
    tables.states = GeoStates{{kept->nameEnds, kept->names},
                              {kept->countryCodeEnds, kept->countryCodes},
                              {kept->isoCodeEnds, kept->isoCodes}};
    tables.stateStorage = kept;
}

} // namespace

std::shared_ptr<const GeoTables> loadGeoTables(const QString &citiesPath, const QString &countriesPath,
                                               const QString &statesPath, qint64 maxBytes)
{
    auto tables = std::make_shared<GeoTables>();
    loadCities(citiesPath, maxBytes, *tables);
    loadCountries(countriesPath, maxBytes, *tables);
    if (!statesPath.isEmpty())
        loadStates(statesPath, maxBytes, *tables);
    return tables;
}
