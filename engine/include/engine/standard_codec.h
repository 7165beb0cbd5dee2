#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/encodable_value.h"

namespace engine {

// Thrown for every frame that is not a well-formed encoding: truncated data,
// a size larger than what is left, an unknown type byte, nesting deeper than
// the limit, a map with a repeated or NaN key, a frame that would decode to
// more than the memory limit, or bytes left over after the value.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The standard message codec: little-endian values behind one type byte;
// sizes below 254 in one byte, 254 followed by a uint16, 255 followed by a
// uint32; float64 values and typed arrays aligned to their element size,
// counted from the start of the message.
class StandardMessageCodec {
public:
    // Nesting limit for lists and maps; deeper frames are rejected so a
    // hostile frame cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;
    // What one message may take once decoded (values, map entries, text and
    // array bytes). A frame asking for more is rejected before it is built,
    // so a small hostile frame cannot make the reader allocate gigabytes.
    static constexpr size_t kMaxDecodedBytes = 64 * 1024 * 1024;

    static std::vector<uint8_t> encode(const EncodableValue &value);
    static EncodableValue decode(std::span<const uint8_t> message);
};

// Appends encodings to a growing message. Exposed so that the method codec
// can write several values into one message with the right alignment.
class MessageWriter {
public:
    explicit MessageWriter(std::vector<uint8_t> &out) : m_out(out) {}

    void writeValue(const EncodableValue &value);
    void writeByte(uint8_t byte) { m_out.push_back(byte); }

private:
    void writeSize(size_t size);
    void writeAlignment(size_t alignment);
    void writeBytes(const void *data, size_t size);
    template <typename T>
    void writeArray(uint8_t type, const std::vector<T> &values);

    std::vector<uint8_t> &m_out;
};

// Reads values from a message, checking every size against what is left
// before allocating anything. One reader keeps one budget, so the values of a
// method call or an envelope share the message's limit.
class MessageReader {
public:
    explicit MessageReader(std::span<const uint8_t> message) : m_data(message) {}

    EncodableValue readValue() { return readValue(0); }
    uint8_t readByte();
    bool atEnd() const { return m_pos == m_data.size(); }
    size_t remaining() const { return m_data.size() - m_pos; }

private:
    EncodableValue readValue(int depth);
    size_t readSize();
    void readAlignment(size_t alignment);
    void readBytes(void *out, size_t size);
    template <typename T>
    std::vector<T> readArray();
    EncodableValue readList(int depth);
    EncodableValue readMap(int depth);
    void claimElements(size_t count, size_t minimumWireSize);
    void charge(size_t bytes);

    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
    // Bytes that the elements announced by open lists and maps, and not read
    // yet, take at the least. Each element owns bytes of its own, so a new
    // count must fit beside them in what is left: nested lists that each
    // claim the rest of the frame are caught at the second one.
    size_t m_promisedBytes = 0;
    size_t m_decodedBytes = 0;
};

} // namespace engine
