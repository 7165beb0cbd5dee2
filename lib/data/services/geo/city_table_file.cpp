#include "data/services/geo/city_table_file.h"

#include <QtEndian>

#include <simdjson.h>

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

static_assert(sizeof(GeoPoint) == 2 * sizeof(double), "a city's point is read straight into place");

// The header's counts, in file order.
struct Counts {
    uint32_t cities = 0;
    uint32_t nameBytes = 0;
    uint32_t codes = 0;
    uint32_t codeBytes = 0;
    uint32_t states = 0;
    uint32_t stateBytes = 0;
};
constexpr qint64 kHeaderBytes = sizeof(CityTableFile::kMagic) + 6 * sizeof(uint32_t);

[[noreturn]] void damaged(const char *why) { throw GeoListError(std::string("The city table is damaged: ") + why); }

void readBytes(QIODevice &device, void *to, uint64_t bytes)
{
    auto *at = static_cast<char *>(to);
    while (bytes > 0) {
        const qint64 read = device.read(at, qint64(bytes));
        if (read <= 0)
            damaged("it ends early");
        at += read;
        bytes -= uint64_t(read);
    }
}

// count little-endian numbers of type T, into memory laid out as T.
template <typename T>
void readNumbers(QIODevice &device, void *to, size_t count)
{
    readBytes(device, to, uint64_t(count) * sizeof(T));
    qFromLittleEndian<T>(to, qsizetype(count), to);
}

std::vector<uint32_t> readU32s(QIODevice &device, size_t count)
{
    std::vector<uint32_t> numbers(count);
    readNumbers<uint32_t>(device, numbers.data(), count);
    return numbers;
}

bool validUtf8(std::string_view text) { return simdjson::validate_utf8(text.data(), text.size()); }

// Ends of consecutive texts: in order, the last one the end of all.
bool endsInOrder(const std::vector<uint32_t> &ends, uint64_t total)
{
    uint32_t previous = 0;
    for (const uint32_t end : ends) {
        if (end < previous)
            return false;
        previous = end;
    }
    return previous == total;
}

// A list of distinct codes (ends, then their text) and the index of each.
void readCodes(QIODevice &device, uint32_t count, uint32_t bytes, std::vector<std::string> &codes,
               std::unordered_map<std::string, uint32_t> &indexes)
{
    const std::vector<uint32_t> ends = readU32s(device, count);
    std::string text(bytes, '\0');
    readBytes(device, text.data(), bytes);
    if (!endsInOrder(ends, bytes))
        damaged("a code list is out of order");
    if (!validUtf8(text))
        damaged("a code is not UTF-8");
    codes.reserve(count);
    indexes.reserve(count);
    uint32_t start = 0;
    for (const uint32_t end : ends) {
        codes.emplace_back(text, start, end - start);
        if (!indexes.try_emplace(codes.back(), uint32_t(codes.size() - 1)).second)
            damaged("a code is listed twice");
        start = end;
    }
}

void put(QIODevice &device, const void *bytes, size_t size)
{
    if (size > 0 && device.write(static_cast<const char *>(bytes), qint64(size)) != qint64(size))
        throw GeoListError("The city table cannot be written: " + device.errorString().toStdString());
}

template <typename T>
void putNumbers(QIODevice &device, const T *numbers, size_t count)
{
    std::vector<T> little(count);
    qToLittleEndian<T>(numbers, qsizetype(count), little.data());
    put(device, little.data(), count * sizeof(T));
}

uint32_t count32(size_t count)
{
    if (count > std::numeric_limits<uint32_t>::max())
        throw GeoListError("The city list is too large for a city table");
    return uint32_t(count);
}

void putCodes(QIODevice &device, const std::vector<std::string> &codes)
{
    std::vector<uint32_t> ends;
    std::string text;
    for (const std::string &code : codes) {
        text += code;
        ends.push_back(count32(text.size()));
    }
    putNumbers(device, ends.data(), ends.size());
    put(device, text.data(), text.size());
}

uint64_t codeBytes(const std::vector<std::string> &codes)
{
    uint64_t bytes = 0;
    for (const std::string &code : codes)
        bytes += code.size();
    return bytes;
}

} // namespace

bool CityTableFile::startsTable(QIODevice &device)
{
    const qint64 at = device.pos();
    char head[sizeof(kMagic)];
    const bool table = device.read(head, sizeof(head)) == qint64(sizeof(head)) && std::memcmp(head, kMagic, sizeof(kMagic)) == 0;
    device.seek(at);
    return table;
}

void CityTableFile::write(const GeoTables &tables, QIODevice &device)
{
    const std::array<uint32_t, 6> counts{count32(tables.cityCount()),  count32(tables.names.size()),
                                         count32(tables.codes.size()), count32(codeBytes(tables.codes)),
                                         count32(tables.stateCodes.size()), count32(codeBytes(tables.stateCodes))};
    put(device, kMagic, sizeof(kMagic));
    putNumbers(device, counts.data(), counts.size());
    std::vector<uint64_t> coordinates;
    coordinates.reserve(2 * tables.cityCount());
    for (const GeoPoint &point : tables.points) {
        coordinates.push_back(std::bit_cast<uint64_t>(point.latitude));
        coordinates.push_back(std::bit_cast<uint64_t>(point.longitude));
    }
    putNumbers(device, coordinates.data(), coordinates.size());
    putNumbers(device, tables.nameEnds.data(), tables.nameEnds.size());
    putNumbers(device, tables.cityCodes.data(), tables.cityCodes.size());
    putNumbers(device, tables.cityStates.data(), tables.cityStates.size());
    putNumbers(device, tables.populations.data(), tables.populations.size());
    putCodes(device, tables.codes);
    putCodes(device, tables.stateCodes);
    put(device, tables.names.data(), tables.names.size());
}

void CityTableFile::read(QIODevice &device, qint64 size, GeoTables &tables)
{
    if (!device.seek(0) || size < kHeaderBytes)
        damaged("it ends early");
    char magic[sizeof(kMagic)];
    readBytes(device, magic, sizeof(magic));
    if (std::memcmp(magic, kMagic, sizeof(kMagic)) != 0)
        damaged("it is not a city table");
    std::array<uint32_t, 6> header{};
    readNumbers<uint32_t>(device, header.data(), header.size());
    const Counts counts{header[0], header[1], header[2], header[3], header[4], header[5]};
    // The counts must describe exactly the bytes there are: nothing is
    // allocated for a count the file cannot hold.
    const uint64_t expected = uint64_t(kHeaderBytes) + uint64_t(counts.cities) * (sizeof(GeoPoint) + 4 * sizeof(uint32_t))
                              + uint64_t(counts.codes) * sizeof(uint32_t) + counts.codeBytes
                              + uint64_t(counts.states) * sizeof(uint32_t) + counts.stateBytes + counts.nameBytes;
    if (expected != uint64_t(size))
        damaged("its counts do not match its size");

    tables.points.resize(counts.cities);
    readNumbers<uint64_t>(device, tables.points.data(), 2 * size_t(counts.cities));
    tables.nameEnds = readU32s(device, counts.cities);
    tables.cityCodes = readU32s(device, counts.cities);
    tables.cityStates = readU32s(device, counts.cities);
    tables.populations = readU32s(device, counts.cities);
    readCodes(device, counts.codes, counts.codeBytes, tables.codes, tables.codeIndexes);
    readCodes(device, counts.states, counts.stateBytes, tables.stateCodes, tables.stateCodeIndexes);
    tables.names.assign(counts.nameBytes, '\0');
    readBytes(device, tables.names.data(), counts.nameBytes);

    if (!endsInOrder(tables.nameEnds, counts.nameBytes))
        damaged("its names are out of order");
    if (!validUtf8(tables.names))
        damaged("its names are not UTF-8");
    for (size_t city = 0; city < counts.cities; ++city) {
        if (tables.cityCodes[city] >= counts.codes || tables.cityStates[city] >= counts.states)
            damaged("a city names a code that is not listed");
    }
}
