/*
 * Stores the geo tables' cities and states as one binary file and opens it again without parsing
 * each number. The file holds a magic, ten counts, the number columns and then all texts. map and
 * read both end in view, which checks the bytes and points the tables' spans into them, with the
 * mapped file or the copied buffer as shared storage. write produces the same layout, so a change
 * to the order or width of a column must be made in write, view and Counts together.
 */
#include "data/services/geo/city_table_file.h"

#include <QFile>
#include <QtEndian>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

// Equal size rules out padding. The order of the members matters too, because write puts latitude
// before longitude.
static_assert(sizeof(GeoPoint) == 2 * sizeof(double), "a city's point is used where it lies in the table");
static_assert(std::endian::native == std::endian::little, "the table's numbers are used where they lie");

// The header's counts, in file order.
struct Counts {
    uint32_t cities = 0;
    uint32_t nameBytes = 0;
    uint32_t codes = 0;
    uint32_t codeBytes = 0;
    uint32_t stateCodes = 0;
    uint32_t stateCodeBytes = 0;
    uint32_t states = 0;
    uint32_t stateNameBytes = 0;
    uint32_t stateCountryBytes = 0;
    uint32_t stateIsoBytes = 0;

    // Gives view the addresses to fill while it reads the header. The array of counts in write has
    // to follow this same order.
    std::array<uint32_t *, 10> inOrder()
    {
        return {&cities, &nameBytes, &codes, &codeBytes, &stateCodes, &stateCodeBytes, &states, &stateNameBytes,
                &stateCountryBytes, &stateIsoBytes};
    }

    // The bytes a table of these counts takes, header included.
    uint64_t tableBytes() const
    {
        // Each city takes one point and five numbers: name end, code, state, population and its
        // slot in a country group. That is 16 + 20 = 36 bytes besides its name. The sum is made in
        // 64 bits, where ten 32-bit counts cannot overflow it.
        constexpr uint64_t u32 = sizeof(uint32_t);
        return sizeof(CityTableFile::kMagic) + 10 * u32 + uint64_t(cities) * (sizeof(GeoPoint) + 5 * u32)
               + (uint64_t(codes) + 1) * u32 + uint64_t(codes) * u32 + uint64_t(stateCodes) * u32
               + uint64_t(states) * 3 * u32 + codeBytes + stateCodeBytes + stateNameBytes + stateCountryBytes
               + stateIsoBytes + nameBytes;
    }
};
constexpr qint64 kHeaderBytes = sizeof(CityTableFile::kMagic) + 10 * sizeof(uint32_t);
// The ten counts take 40 bytes, so where a double aligns to 8 the magic's length must be a
// multiple of 8 as well.
static_assert(kHeaderBytes % alignof(double) == 0, "the points follow the header aligned");

[[noreturn]] void damaged(const char *why) { throw GeoListError(std::string("The city table is damaged: ") + why); }

bool validUtf8(std::string_view text) { return simdjson::validate_utf8(text.data(), text.size()); }

// Ends of consecutive texts: in order, the last one the end of all.
bool endsInOrder(std::span<const uint32_t> ends, uint64_t total)
{
    // Equal neighbours are allowed and mean an empty text: ends 3, 3, 7 over 7 bytes give lengths
    // 3, 0 and 4. With no ends at all, the total must be 0.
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
    std::string_view text(size_t count)
    {
        const std::span<const char> part = bytes(count);
        return {part.data(), part.size()};
    }
    // Moves the cursor on, so the order of calls is the file's layout. subspan does not check its
    // range, so the caller must know that count bytes are left.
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

void checkColumn(const TextColumn &column, const char *outOfOrder, const char *notUtf8)
{
    if (!endsInOrder(column.ends, column.text.size()))
        damaged(outOfOrder);
    if (!validUtf8(column.text))
        damaged(notUtf8);
}

// A list of distinct codes and the index of each.
void takeCodes(const TextColumn &column, std::vector<std::string> &codes,
               std::unordered_map<std::string, uint32_t> &indexes)
{
    checkColumn(column, "a code list is out of order", "a code is not UTF-8");
    codes.reserve(column.size());
    indexes.reserve(column.size());
    for (size_t code = 0; code < column.size(); ++code) {
        codes.emplace_back(column[code]);
        // A code's position is the number that cities refer to it by. A repeated code would have
        // two positions, of which the map could find only one.
        if (!indexes.try_emplace(codes.back(), uint32_t(code)).second)
            damaged("a code is listed twice");
    }
}

// Each country's group holds its own cities and no other, each once and in
// list order; with the groups covering every place, that is every city once.
void checkGroups(const GeoTables &tables)
{
    // Group c spans codeStarts[c] up to codeStarts[c + 1], so starts 0, 2, 5 give code 0 two
    // cities and code 1 three. There is one more start than there are codes, so front and back
    // exist even for an empty list.
    const std::span<const uint32_t> starts = tables.codeStarts;
    if (starts.front() != 0 || starts.back() != tables.cityCount())
        damaged("its country groups do not hold its cities");
    // Sorted starts that end at the city count keep every position in the loop below inside
    // codeCities.
    if (!std::ranges::is_sorted(starts))
        damaged("its country groups are out of order");
    for (size_t code = 0; code + 1 < starts.size(); ++code) {
        for (uint32_t at = starts[code]; at < starts[code + 1]; ++at) {
            const uint32_t city = tables.codeCities[at];
            // The range test comes first because the next one uses city as an index. Rising order
            // bars repeats within a group and the code test bars them between groups, so as many
            // slots as cities must hold each city once.
            if (city >= tables.cityCount() || tables.cityCodes[city] != code
                || (at > starts[code] && city <= tables.codeCities[at - 1]))
                damaged("a country group holds a city not its own");
        }
    }
}

// Points the tables' cities and states into a whole table of `size` bytes,
// 8-byte aligned, that `keep` holds. Everything is checked before it is used.
void view(const char *data, qint64 size, const std::shared_ptr<const void> &keep, GeoTables &tables)
{
    // The magic and the counts are read before the full size check, so the header has to be there
    // first.
    if (size < kHeaderBytes)
        damaged("it ends early");
    TableBytes bytes({data, size_t(size)});
    if (std::memcmp(bytes.bytes(sizeof(CityTableFile::kMagic)).data(), CityTableFile::kMagic,
                    sizeof(CityTableFile::kMagic))
        != 0)
        damaged("it is not a city table");
    Counts counts;
    for (uint32_t *count : counts.inOrder())
        *count = bytes.u32();
    // The counts must describe exactly the bytes there are: nothing is
    // looked at beyond them.
    if (counts.tableBytes() != uint64_t(size))
        damaged("its counts do not match its size");

    // The points come first, straight after the aligned header, and the 4-byte columns follow, so
    // no padding is needed. Texts of any length come last, where they cannot shift a number.
    tables.points = bytes.take<GeoPoint>(counts.cities);
    tables.nameEnds = bytes.take<uint32_t>(counts.cities);
    tables.cityCodes = bytes.take<uint32_t>(counts.cities);
    tables.cityStates = bytes.take<uint32_t>(counts.cities);
    tables.populations = bytes.take<uint32_t>(counts.cities);
    tables.codeStarts = bytes.take<uint32_t>(size_t(counts.codes) + 1);
    tables.codeCities = bytes.take<uint32_t>(counts.cities);
    // Each text column is filled in two steps, since its ends lie among the numbers and its text
    // comes after all of them.
    TextColumn codes{bytes.take<uint32_t>(counts.codes), {}};
    TextColumn stateCodes{bytes.take<uint32_t>(counts.stateCodes), {}};
    GeoStates states{{bytes.take<uint32_t>(counts.states), {}},
                     {bytes.take<uint32_t>(counts.states), {}},
                     {bytes.take<uint32_t>(counts.states), {}}};
    codes.text = bytes.text(counts.codeBytes);
    stateCodes.text = bytes.text(counts.stateCodeBytes);
    states.names.text = bytes.text(counts.stateNameBytes);
    states.countryCodes.text = bytes.text(counts.stateCountryBytes);
    states.isoCodes.text = bytes.text(counts.stateIsoBytes);
    tables.names = bytes.text(counts.nameBytes);

    // Codes are appended, so the tables must arrive with empty code lists. If a later check
    // throws, the tables are partly filled and have to be discarded.
    takeCodes(codes, tables.codes, tables.codeIndexes);
    takeCodes(stateCodes, tables.stateCodes, tables.stateCodeIndexes);
    if (!endsInOrder(tables.nameEnds, counts.nameBytes))
        damaged("its names are out of order");
    if (!validUtf8(tables.names))
        damaged("its names are not UTF-8");
    // Lookups use these numbers as indexes into the code lists, so each is checked once here.
    for (size_t city = 0; city < counts.cities; ++city) {
        if (tables.cityCodes[city] >= counts.codes || tables.cityStates[city] >= counts.stateCodes)
            damaged("a city names a code that is not listed");
    }
    checkGroups(tables);
    for (const TextColumn *column : {&states.names, &states.countryCodes, &states.isoCodes})
        checkColumn(*column, "its states are out of order", "a state is not UTF-8");
    tables.states = states;
    // The spans own nothing. Either pointer keeps the whole block alive, so cities and states can
    // be released separately.
    tables.cityStorage = keep;
    tables.stateStorage = keep;
}

void put(QIODevice &device, const void *bytes, size_t size)
{
    // An empty column may have a null data pointer, so nothing is written for it. A short write
    // counts as a failure.
    if (size > 0 && device.write(static_cast<const char *>(bytes), qint64(size)) != qint64(size))
        throw GeoListError("The city table cannot be written: " + device.errorString().toStdString());
}
void put(QIODevice &device, std::string_view text) { put(device, text.data(), text.size()); }

template <typename T>
void putNumbers(QIODevice &device, std::span<const T> numbers)
{
    std::vector<T> little(numbers.size());
    qToLittleEndian<T>(numbers.data(), qsizetype(numbers.size()), little.data());
    put(device, little.data(), numbers.size() * sizeof(T));
}

// Guards the counts and the text ends, which are stored in 32 bits: 4294967295 passes, one more
// throws instead of wrapping to 0.
uint32_t count32(size_t count)
{
    if (count > std::numeric_limits<uint32_t>::max())
        throw GeoListError("The city list is too large for a city table");
    return uint32_t(count);
}

// A list of codes as one column, as the table holds it.
struct CodeColumn {
    std::vector<uint32_t> ends;
    std::string text;

    explicit CodeColumn(const std::vector<std::string> &codes)
    {
        // Codes "AE" and "GB" become the text "AEGB" with ends 2 and 4.
        for (const std::string &code : codes) {
            text += code;
            ends.push_back(count32(text.size()));
        }
    }
};

} // namespace

// Puts the position back after peeking, so the device must be seekable and the caller can go on
// from where it was. A file shorter than the magic is simply not a table.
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
    const CodeColumn codes(tables.codes);
    const CodeColumn stateCodes(tables.stateCodes);
    const GeoStates &states = tables.states;
    // view expects one start more than there are codes and one group slot per city, so ungrouped
    // tables are refused before a byte is written.
    if (tables.codeStarts.size() != tables.codes.size() + 1 || tables.codeCities.size() != tables.cityCount())
        throw GeoListError("The city list's cities are not grouped by country");
    const std::array<uint32_t, 10> counts{
        count32(tables.cityCount()),        count32(tables.names.size()),       count32(tables.codes.size()),
        count32(codes.text.size()),         count32(tables.stateCodes.size()),  count32(stateCodes.text.size()),
        count32(states.size()),             count32(states.names.text.size()),  count32(states.countryCodes.text.size()),
        count32(states.isoCodes.text.size())};
    put(device, kMagic, sizeof(kMagic));
    putNumbers<uint32_t>(device, counts);
    std::vector<uint64_t> coordinates;
    coordinates.reserve(2 * tables.cityCount());
    for (const GeoPoint &point : tables.points) {
        // The doubles' bit patterns are written as integers, so byte order is handled without
        // changing a value.
        coordinates.push_back(std::bit_cast<uint64_t>(point.latitude));
        coordinates.push_back(std::bit_cast<uint64_t>(point.longitude));
    }
    putNumbers<uint64_t>(device, coordinates);
    // This sequence mirrors the take calls in view: six table columns, then the ends of the codes,
    // state codes, state names, state countries and state ISO codes.
    for (const std::span<const uint32_t> numbers :
         {tables.nameEnds, tables.cityCodes, tables.cityStates, tables.populations, tables.codeStarts,
          tables.codeCities, std::span<const uint32_t>(codes.ends), std::span<const uint32_t>(stateCodes.ends),
          states.names.ends, states.countryCodes.ends, states.isoCodes.ends})
        putNumbers(device, numbers);
    for (const std::string_view text : {std::string_view(codes.text), std::string_view(stateCodes.text), states.names.text,
                                        states.countryCodes.text, states.isoCodes.text, tables.names})
        put(device, text);
}

void CityTableFile::read(QIODevice &device, qint64 size, GeoTables &tables)
{
    // Starts from the beginning wherever the device stands. The size test also keeps a negative
    // size away from the allocation.
    if (!device.seek(0) || size < kHeaderBytes)
        damaged("it ends early");
    // Whole doubles, so that the points lie aligned.
    auto copy = std::shared_ptr<uint64_t[]>(new uint64_t[size_t(size + 7) / 8]);
    // Rounding up makes room for a partial last word: 61 bytes take (61 + 7) / 8 = 8 words.
    auto *at = reinterpret_cast<char *>(copy.get());
    for (qint64 left = size; left > 0;) {
        // A device may deliver less than was asked, so reading goes on until size bytes are in. No
        // progress means the data ends before the promised size.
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
    // A file too small for a header, or one the system cannot map, goes to read, which reports the
    // first and copies the second. A mapping from offset 0 starts on a page boundary, which gives
    // view the alignment it needs.
    if (!mapped) {
        read(*file, size, tables);
        return;
    }
    // The file stays open, and so mapped, as long as the tables look into it.
    view(reinterpret_cast<const char *>(mapped), size, file, tables);
}
