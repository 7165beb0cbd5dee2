#include "engine/standard_codec.h"

#include <bit>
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

void MessageWriter::writeAlignment(size_t alignment)
{
    const size_t mod = m_out.size() % alignment;
    if (mod != 0)
        m_out.insert(m_out.end(), alignment - mod, 0);
}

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
                writeArray(arrayType<typename T::value_type>(), v);
            }
        },
        value.variant());
}

// ---- reading ---------------------------------------------------------------

void MessageReader::readBytes(void *out, size_t size)
{
    if (size > remaining())
        throw CodecError("truncated message");
    std::memcpy(out, m_data.data() + m_pos, size);
    m_pos += size;
}

uint8_t MessageReader::readByte()
{
    uint8_t byte = 0;
    readBytes(&byte, 1);
    return byte;
}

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

template <typename T>
std::vector<T> MessageReader::readArray()
{
    const size_t count = readSize();
    if constexpr (sizeof(T) > 1)
        readAlignment(sizeof(T));
    if (count > remaining() / sizeof(T))
        throw CodecError("array size larger than the message");
    std::vector<T> values(count);
    readBytes(values.data(), count * sizeof(T));
    return values;
}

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
        if (size > remaining())
            throw CodecError("string size larger than the message");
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
    case kList: {
        if (depth >= StandardMessageCodec::kMaxDepth)
            throw CodecError("nesting too deep");
        const size_t count = readSize();
        // Every element takes at least one byte.
        if (count > remaining())
            throw CodecError("list size larger than the message");
        EncodableList list;
        list.reserve(count);
        for (size_t i = 0; i < count; ++i)
            list.push_back(readValue(depth + 1));
        return EncodableValue(std::move(list));
    }
    case kMap: {
        if (depth >= StandardMessageCodec::kMaxDepth)
            throw CodecError("nesting too deep");
        const size_t count = readSize();
        // Every entry takes at least two bytes.
        if (count > remaining() / 2)
            throw CodecError("map size larger than the message");
        EncodableMap map;
        for (size_t i = 0; i < count; ++i) {
            EncodableValue key = readValue(depth + 1);
            EncodableValue value = readValue(depth + 1);
            map.insert_or_assign(std::move(key), std::move(value));
        }
        return EncodableValue(std::move(map));
    }
    default:
        throw CodecError("unknown type byte " + std::to_string(type));
    }
}

// ---- whole messages --------------------------------------------------------

std::vector<uint8_t> StandardMessageCodec::encode(const EncodableValue &value)
{
    std::vector<uint8_t> out;
    MessageWriter(out).writeValue(value);
    return out;
}

EncodableValue StandardMessageCodec::decode(std::span<const uint8_t> message)
{
    MessageReader reader(message);
    EncodableValue value = reader.readValue();
    if (!reader.atEnd())
        throw CodecError("unexpected bytes after the value");
    return value;
}

} // namespace engine
