#include "data/services/geo/city_table_file.h"

#include <QFile>
#include <QtEndian>

#include <simdjson.h>

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

static_assert(sizeof(GeoPoint) == 2 * sizeof(double), "a city's point is used where it lies in the table");
static_assert(std::endian::native == std::endian::little, "the table's numbers are used where they lie");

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

bool validUtf8(std::string_view text) { return simdjson::validate_utf8(text.data(), text.size()); }

// Ends of consecutive texts: in order, the last one the end of all.
bool endsInOrder(std::span<const uint32_t> ends, uint64_t total)
{
    uint32_t previous = 0;
    for (const uint32_t end : ends) {
        if (end < previous)
            return false;
        previous = end;
    }
    return previous == total;
}

// The table's bytes, taken in file order.
class TableBytes {
public:
    explicit TableBytes(std::span<const char> bytes) : m_bytes(bytes) {}

    // The next count values of type T, in place: the caller has checked the
    // counts against the size, and the layout keeps them aligned.
    template <typename T>
    std::span<const T> take(size_t count)
    {
        const std::span<const char> part = bytes(count * sizeof(T));
        return {reinterpret_cast<const T *>(part.data()), count};
    }
    std::span<const char> bytes(size_t count)
    {
        const std::span<const char> part = m_bytes.subspan(m_at, count);
        m_at += count;
        return part;
    }
    uint32_t u32() { return qFromLittleEndian<uint32_t>(bytes(sizeof(uint32_t)).data()); }

private:
    std::span<const char> m_bytes;
    size_t m_at = 0;
};

// A list of distinct codes (ends, then their text) and the index of each.
// The ends may lie unaligned, after the text of another list.
void takeCodes(TableBytes &bytes, uint32_t count, uint32_t textBytes, std::vector<std::string> &codes,
               std::unordered_map<std::string, uint32_t> &indexes)
{
    std::vector<uint32_t> ends(count);
    for (uint32_t &end : ends)
        end = bytes.u32();
    const std::span<const char> textPart = bytes.bytes(textBytes);
    const std::string_view text(textPart.data(), textPart.size());
    if (!endsInOrder(ends, textBytes))
        damaged("a code list is out of order");
    if (!validUtf8(text))
        damaged("a code is not UTF-8");
    codes.reserve(count);
    indexes.reserve(count);
    uint32_t start = 0;
    for (const uint32_t end : ends) {
        codes.emplace_back(text.substr(start, end - start));
        if (!indexes.try_emplace(codes.back(), uint32_t(codes.size() - 1)).second)
            damaged("a code is listed twice");
        start = end;
    }
}

// Points the tables' cities into a whole table of `size` bytes, 8-byte
// aligned, that `keep` holds. Everything is checked before it is used.
void view(const char *data, qint64 size, std::shared_ptr<const void> keep, GeoTables &tables)
{
    if (size < kHeaderBytes)
        damaged("it ends early");
    TableBytes bytes({data, size_t(size)});
    if (std::memcmp(bytes.bytes(sizeof(CityTableFile::kMagic)).data(), CityTableFile::kMagic,
                    sizeof(CityTableFile::kMagic))
        != 0)
        damaged("it is not a city table");
    Counts counts;
    for (uint32_t *count : {&counts.cities, &counts.nameBytes, &counts.codes, &counts.codeBytes, &counts.states,
                            &counts.stateBytes})
        *count = bytes.u32();
    // The counts must describe exactly the bytes there are: nothing is
    // looked at beyond them.
    const uint64_t expected = uint64_t(kHeaderBytes) + uint64_t(counts.cities) * (sizeof(GeoPoint) + 4 * sizeof(uint32_t))
                              + uint64_t(counts.codes) * sizeof(uint32_t) + counts.codeBytes
                              + uint64_t(counts.states) * sizeof(uint32_t) + counts.stateBytes + counts.nameBytes;
    if (expected != uint64_t(size))
        damaged("its counts do not match its size");

    tables.points = bytes.take<GeoPoint>(counts.cities);
    tables.nameEnds = bytes.take<uint32_t>(counts.cities);
    tables.cityCodes = bytes.take<uint32_t>(counts.cities);
    tables.cityStates = bytes.take<uint32_t>(counts.cities);
    tables.populations = bytes.take<uint32_t>(counts.cities);
    takeCodes(bytes, counts.codes, counts.codeBytes, tables.codes, tables.codeIndexes);
    takeCodes(bytes, counts.states, counts.stateBytes, tables.stateCodes, tables.stateCodeIndexes);
    const std::span<const char> names = bytes.bytes(counts.nameBytes);
    tables.names = std::string_view(names.data(), names.size());
    tables.cityStorage = std::move(keep);

    if (!endsInOrder(tables.nameEnds, counts.nameBytes))
        damaged("its names are out of order");
    if (!validUtf8(tables.names))
        damaged("its names are not UTF-8");
    for (size_t city = 0; city < counts.cities; ++city) {
        if (tables.cityCodes[city] >= counts.codes || tables.cityStates[city] >= counts.states)
            damaged("a city names a code that is not listed");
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
    // Whole doubles, so that the points lie aligned.
    auto copy = std::shared_ptr<uint64_t[]>(new uint64_t[size_t(size + 7) / 8]);
    auto *at = reinterpret_cast<char *>(copy.get());
    for (qint64 left = size; left > 0;) {
        const qint64 read = device.read(at, left);
        if (read <= 0)
            damaged("it ends early");
        at += read;
        left -= read;
    }
    view(reinterpret_cast<const char *>(copy.get()), size, copy, tables);
}

void CityTableFile::map(const QString &path, GeoTables &tables)
{
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw GeoListError("The city table cannot be read: " + file->errorString().toStdString());
    const qint64 size = file->size();
    // Mapped, the pages come from the system's file cache as a lookup
    // needs them, rather than all copied into fresh memory first.
    const uchar *mapped = size >= kHeaderBytes ? file->map(0, size) : nullptr;
    if (!mapped) {
        read(*file, size, tables);
        return;
    }
    // The file stays open, and so mapped, as long as the tables look into it.
    view(reinterpret_cast<const char *>(mapped), size, file, tables);
}
