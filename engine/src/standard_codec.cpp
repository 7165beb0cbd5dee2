/*
 * Turns EncodableValue trees into bytes and back. Writing recurses through writeValue and appends
 * to one buffer; reading recurses through readValue and moves one position forward over the
 * message. Lists, maps and arrays check their announced count against the bytes left and charge
 * the decoded size to a budget before they allocate. The two halves mirror each other byte for
 * byte, so a change to the layout, such as where padding goes, has to be made in both.
 */
#include "engine/standard_codec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the codec writes native memory; both of our targets are little-endian");

namespace {

// Type bytes of the standard message codec.
enum Type : uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kLargeInt = 5, // obsolete hexadecimal big integer; never written, rejected when read
    kFloat64 = 6,
    kString = 7,
    kUInt8Array = 8,
    kInt32Array = 9,
    kInt64Array = 10,
    kFloat64Array = 11,
    kList = 12,
    kMap = 13,
    kFloat32Array = 14,
};

// The primary template has no definition, so a new array type in the variant does not build until
// it gets a type byte here.
template <typename T>
constexpr uint8_t arrayType();
template <> constexpr uint8_t arrayType<uint8_t>() { return kUInt8Array; }
template <> constexpr uint8_t arrayType<int32_t>() { return kInt32Array; }
template <> constexpr uint8_t arrayType<int64_t>() { return kInt64Array; }
template <> constexpr uint8_t arrayType<double>() { return kFloat64Array; }
template <> constexpr uint8_t arrayType<float>() { return kFloat32Array; }

} // namespace

// ---- writing ---------------------------------------------------------------

void MessageWriter::writeBytes(const void *data, size_t size)
{
    const auto *bytes = static_cast<const uint8_t *>(data);
    m_out.insert(m_out.end(), bytes, bytes + size);
}

// A size of 253 takes one byte; 300 becomes 254, 0x2C, 0x01; 70000 becomes 255, 0x70, 0x11, 0x01,
// 0x00. The values 254 and 255 are markers, which is why the one-byte form stops at 253.
void MessageWriter::writeSize(size_t size)
{
    if (size < 254) {
        writeByte(static_cast<uint8_t>(size));
    } else if (size <= 0xFFFF) {
        writeByte(254);
        const auto value = static_cast<uint16_t>(size);
        writeBytes(&value, sizeof value);
    } else if (size <= 0xFFFFFFFFu) {
        writeByte(255);
        const auto value = static_cast<uint32_t>(size);
        writeBytes(&value, sizeof value);
    } else {
        throw CodecError("value too large for the standard codec");
    }
}

// Offsets are taken from the start of m_out, so the buffer must hold this message and nothing
// before it. At size 13 with alignment 8, mod is 5 and three zeros follow.
void MessageWriter::writeAlignment(size_t alignment)
{
    const size_t mod = m_out.size() % alignment;
    if (mod != 0)
        m_out.insert(m_out.end(), alignment - mod, 0);
}

// The padding goes after the size, because the size field's own length moves the data. Two int32
// values at the start of a message give the type at 0, the size at 1, two zeros, and data from 4.
template <typename T>
void MessageWriter::writeArray(uint8_t type, const std::vector<T> &values)
{
    writeByte(type);
    writeSize(values.size());
    if constexpr (sizeof(T) > 1)
        writeAlignment(sizeof(T));
    writeBytes(values.data(), values.size() * sizeof(T));
}

void MessageWriter::writeValue(const EncodableValue &value)
{
    std::visit(
        [this](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                writeByte(kNull);
            } else if constexpr (std::is_same_v<T, bool>) {
                writeByte(v ? kTrue : kFalse);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                // Integers follow their type byte directly; unlike float64, they get no padding,
                // and the reader expects none.
                writeByte(kInt32);
                writeBytes(&v, sizeof v);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                writeByte(kInt64);
                writeBytes(&v, sizeof v);
            } else if constexpr (std::is_same_v<T, double>) {
                writeByte(kFloat64);
                writeAlignment(8);
                writeBytes(&v, sizeof v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                writeByte(kString);
                writeSize(v.size());
                writeBytes(v.data(), v.size());
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                writeByte(kList);
                writeSize(v.size());
                for (const EncodableValue &item : v)
                    writeValue(item);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                writeByte(kMap);
                writeSize(v.size());
                for (const auto &[key, item] : v) {
                    writeValue(key);
                    writeValue(item);
                }
            } else {
                // What is left here are the typed arrays. Strings, lists and maps have a
                // value_type as well, so their branches must stay above this one.
                writeArray(arrayType<typename T::value_type>(), v);
            }
        },
        value.variant());
}

// ---- reading ---------------------------------------------------------------

namespace {

// What a map entry costs besides its two values: the tree node's links and colour.
constexpr size_t kMapEntryCost = 2 * sizeof(EncodableValue) + 4 * sizeof(void *);

// Minimum bytes an element takes on the wire: a type byte; a map entry is two.
constexpr size_t kListElementWireSize = 1;
constexpr size_t kMapEntryWireSize = 2;

// NaN compares unordered with everything, so a key holding one anywhere
// would break the ordering a map relies on.
bool containsNaN(const EncodableValue &value)
{
    // A key may itself be a list or a map, so the search descends into both. The recursion is
    // bounded because the reader has already limited the nesting of the key it passes in.
    return std::visit(
        [](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                return std::isnan(v);
            } else if constexpr (std::is_same_v<T, std::vector<double>> || std::is_same_v<T, std::vector<float>>) {
                return std::any_of(v.begin(), v.end(), [](auto x) { return std::isnan(x); });
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                return std::any_of(v.begin(), v.end(), containsNaN);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                return std::any_of(v.begin(), v.end(),
                                   [](const auto &entry) { return containsNaN(entry.first) || containsNaN(entry.second); });
            } else {
                return false;
            }
        },
        value.variant());
}

} // namespace

// The position moves only after the bounds check has passed, so m_pos stays within the message and
// remaining() cannot wrap around.
void MessageReader::readBytes(void *out, size_t size)
{
    if (size > remaining())
        throw CodecError("truncated message");
    // An empty array has no storage: memcpy must not be given its null pointer.
    if (size == 0)
        return;
    std::memcpy(out, m_data.data() + m_pos, size);
    m_pos += size;
}

uint8_t MessageReader::readByte()
{
    uint8_t byte = 0;
    readBytes(&byte, 1);
    return byte;
}

// The result is just what the message claims, up to 4294967295. Callers must compare it with the
// bytes left before they allocate or multiply.
size_t MessageReader::readSize()
{
    const uint8_t first = readByte();
    if (first < 254)
        return first;
    if (first == 254) {
        uint16_t size = 0;
        readBytes(&size, sizeof size);
        return size;
    }
    uint32_t size = 0;
    readBytes(&size, sizeof size);
    return size;
}

// Padding is skipped without looking at its content. It is required even before an empty array: an
// int32 array of size 0 at the start of a message still needs two bytes after its size.
void MessageReader::readAlignment(size_t alignment)
{
    const size_t mod = m_pos % alignment;
    if (mod == 0)
        return;
    const size_t padding = alignment - mod;
    if (padding > remaining())
        throw CodecError("truncated message");
    m_pos += padding;
}

void MessageReader::charge(size_t bytes)
{
    // Comparing with what is left of the budget avoids a sum that could overflow. The subtraction
    // cannot wrap, since m_decodedBytes never passes the limit.
    if (bytes > StandardMessageCodec::kMaxDecodedBytes - m_decodedBytes)
        throw CodecError("message decodes to more than the memory limit");
    m_decodedBytes += bytes;
}

void MessageReader::claimElements(size_t count, size_t minimumWireSize)
{
    // The first test keeps the subtraction from wrapping, and dividing avoids an overflowing
    // product. With 10 bytes left and 4 promised, a map may announce at most (10 - 4) / 2 = 3
    // entries.
    if (m_promisedBytes > remaining() || count > (remaining() - m_promisedBytes) / minimumWireSize)
        throw CodecError("element count larger than the message");
    m_promisedBytes += count * minimumWireSize;
}

template <typename T>
std::vector<T> MessageReader::readArray()
{
    const size_t count = readSize();
    if constexpr (sizeof(T) > 1)
        readAlignment(sizeof(T));
    // This bounds count before it is multiplied and before the vector is allocated and
    // zero-filled.
    if (count > remaining() / sizeof(T))
        throw CodecError("array size larger than the message");
    charge(count * sizeof(T));
    std::vector<T> values(count);
    readBytes(values.data(), count * sizeof(T));
    return values;
}

EncodableValue MessageReader::readList(int depth)
{
    // The outermost value has depth 0, so 64 nested containers are accepted and the 65th is
    // rejected.
    if (depth >= StandardMessageCodec::kMaxDepth)
        throw CodecError("nesting too deep");
    const size_t count = readSize();
    claimElements(count, kListElementWireSize);
    // Pays for the elements' slots up front, which makes the reserve below safe to size by count.
    // Text, arrays and nested containers charge their own contents when they are read.
    charge(count * sizeof(EncodableValue));
    EncodableList list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The element is about to use its own byte, so its promise ends before the read; otherwise
        // a nested claim would count that byte twice. Take a list of 3 with 3 bytes left: if the
        // first element is a list of 1, its header takes two bytes, leaving 1 against 2 still
        // promised, and the claim throws.
        m_promisedBytes -= kListElementWireSize;
        list.push_back(readValue(depth + 1));
    }
    return EncodableValue(std::move(list));
}

EncodableValue MessageReader::readMap(int depth)
{
    if (depth >= StandardMessageCodec::kMaxDepth)
        throw CodecError("nesting too deep");
    const size_t count = readSize();
    claimElements(count, kMapEntryWireSize);
    charge(count * kMapEntryCost);
    EncodableMap map;
    for (size_t i = 0; i < count; ++i) {
        m_promisedBytes -= kMapEntryWireSize;
        EncodableValue key = readValue(depth + 1);
        // The check must come before the insertion below, because the map compares keys as soon as
        // one is added.
        if (containsNaN(key))
            throw CodecError("map key holds NaN");
        EncodableValue value = readValue(depth + 1);
        // A repeated key would silently drop one of the values the sender meant.
        if (!map.try_emplace(std::move(key), std::move(value)).second)
            throw CodecError("repeated map key");
    }
    return EncodableValue(std::move(map));
}

// Fixed-size values charge nothing here: inside a list or map, the container has already paid for
// their slot. Depth is passed on unchanged, and the containers add one for their children.
EncodableValue MessageReader::readValue(int depth)
{
    const uint8_t type = readByte();
    switch (type) {
    case kNull:
        return EncodableValue();
    case kTrue:
        return EncodableValue(true);
    case kFalse:
        return EncodableValue(false);
    case kInt32: {
        int32_t v = 0;
        readBytes(&v, sizeof v);
        return EncodableValue(v);
    }
    case kInt64: {
        int64_t v = 0;
        readBytes(&v, sizeof v);
        return EncodableValue(v);
    }
    case kFloat64: {
        readAlignment(8);
        double v = 0;
        readBytes(&v, sizeof v);
        return EncodableValue(v);
    }
    case kString: {
        const size_t size = readSize();
        // The text is built straight from the span, bypassing readBytes, so the bounds check and
        // the advance of m_pos are done by hand.
        if (size > remaining())
            throw CodecError("string size larger than the message");
        charge(size);
        std::string text(reinterpret_cast<const char *>(m_data.data() + m_pos), size);
        m_pos += size;
        return EncodableValue(std::move(text));
    }
    case kUInt8Array:
        return EncodableValue(readArray<uint8_t>());
    case kInt32Array:
        return EncodableValue(readArray<int32_t>());
    case kInt64Array:
        return EncodableValue(readArray<int64_t>());
    case kFloat64Array:
        return EncodableValue(readArray<double>());
    case kFloat32Array:
        return EncodableValue(readArray<float>());
    case kList:
        return readList(depth);
    case kMap:
        return readMap(depth);
    // kLargeInt has no case of its own and is rejected here with the unassigned type bytes.
    default:
        throw CodecError("unknown type byte " + std::to_string(type));
    }
}

// ---- whole messages --------------------------------------------------------

std::vector<uint8_t> StandardMessageCodec::encode(const EncodableValue &value)
{
    // A fresh buffer makes alignment count from offset 0, as decode does.
    std::vector<uint8_t> out;
    MessageWriter(out).writeValue(value);
    return out;
}

EncodableValue StandardMessageCodec::decode(std::span<const uint8_t> message)
{
    MessageReader reader(message);
    EncodableValue value = reader.readValue();
    // A message holds exactly one value. An empty one has already failed in readByte, as null
    // takes a byte too.
    if (!reader.atEnd())
        throw CodecError("unexpected bytes after the value");
    return value;
}

} // namespace engine
