/*
 * Turns records into length-prefixed bytes and back, checks the opening hello, and pairs messages
 * with handlers and replies. Received bytes go into RecordReader::Append, which checks the
 * lengths, and come out of Next as decoded records for ChannelTable::Dispatch. The table knows no
 * socket: what it sends goes through the writer it was given. A message with id 0 wants no answer;
 * another id ties the Reply record to the callback waiting for it. Malformed input throws
 * CodecError.
 */
#include "loopback_wire.h"

#include "engine/encodable_value.h"
#include "engine/standard_codec.h"

namespace loopback {

namespace {

Record DecodeBody(std::span<const uint8_t> body)
{
    const engine::EncodableValue value = engine::StandardMessageCodec::decode(body);
    const auto *fields = value.getIf<engine::EncodableList>();
    if (!fields || fields->size() != 4)
        throw engine::CodecError("loopback record is not a list of four fields");
    const auto *kind = (*fields)[0].getIf<int32_t>();
    const auto *id = (*fields)[1].getIf<int64_t>();
    const auto *channel = (*fields)[2].getIf<std::string>();
    const auto *payload = (*fields)[3].getIf<std::vector<uint8_t>>();
    if (!kind || !id || !channel || !payload)
        throw engine::CodecError("loopback record has a field of the wrong type");
    // A range check, so it relies on Message being the lowest kind and Hello the highest, with no
    // gaps between.
    if (*kind < static_cast<int32_t>(RecordKind::Message) || *kind > static_cast<int32_t>(RecordKind::Hello))
        throw engine::CodecError("loopback record of unknown kind");
    Record record{static_cast<RecordKind>(*kind), *id, *channel, *payload};
    if (record.kind == RecordKind::Message && record.channel.empty())
        throw engine::CodecError("loopback message without a channel");
    return record;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string SecretToHex(const Secret &secret)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * secret.size());
    for (const uint8_t byte : secret) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

std::optional<Secret> SecretFromHex(std::string_view text)
{
    Secret secret{};
    if (text.size() != 2 * secret.size())
        return std::nullopt;
    for (size_t i = 0; i < secret.size(); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The first digit is the high half: "a7" gives 10 << 4 | 7, which is 167.
        secret[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return secret;
}

bool SecretsEqual(std::span<const uint8_t> a, std::span<const uint8_t> b)
{
    if (a.size() != b.size())
        return false;
    // Every byte is looked at, and the only branch is on the sum; volatile
    // keeps the compiler from stopping at the first difference.
    volatile uint8_t difference = 0;
    // OR never clears a bit, so one differing byte is enough: 0x41 ^ 0x43 leaves 0x02, whatever
    // follows.
    for (size_t i = 0; i < a.size(); ++i)
        difference = difference | static_cast<uint8_t>(a[i] ^ b[i]);
    return difference == 0;
}

std::vector<uint8_t> EncodeHello(const Secret &secret)
{
    return EncodeRecord({RecordKind::Hello, 0, {}, std::vector<uint8_t>(secret.begin(), secret.end())});
}

// A hello without a payload. Its bytes are the same for every run, so the host knows how many to
// read and can compare them whole.
std::vector<uint8_t> EncodeWelcome() { return EncodeRecord({RecordKind::Hello, 0, {}, {}}); }

// Keeps the whole encoded hello, length prefix included, so a connection is judged on raw bytes
// and nothing is decoded before it is accepted.
HelloCheck::HelloCheck(const Secret &secret) : m_expected(EncodeHello(secret))
{
    m_received.reserve(m_expected.size());
}

// Pieces may be of any size and are collected until none is wanted. A wrong byte is therefore
// reported only once the full length has arrived, while a surplus byte rejects at once.
HelloCheck::Verdict HelloCheck::Feed(std::span<const uint8_t> bytes)
{
    if (bytes.size() > BytesWanted())
        return Verdict::Rejected;
    m_received.insert(m_received.end(), bytes.begin(), bytes.end());
    if (BytesWanted() > 0)
        return Verdict::Waiting;
    return SecretsEqual(m_received, m_expected) ? Verdict::Accepted : Verdict::Rejected;
}

std::vector<uint8_t> EncodeRecord(const Record &record)
{
    // The order and the integer widths must match what DecodeBody asks for, or the other side
    // rejects the record.
    const std::vector<uint8_t> body = engine::StandardMessageCodec::encode(engine::EncodableList{
        engine::EncodableValue(static_cast<int32_t>(record.kind)),
        engine::EncodableValue(record.id),
        engine::EncodableValue(record.channel),
        engine::EncodableValue(record.payload),
    });
    std::vector<uint8_t> out;
    out.reserve(kLengthBytes + body.size());
    const auto length = static_cast<uint32_t>(body.size());
    // Lowest byte first, as LengthAt reads it: a length of 300 (0x012C) starts with 0x2C, 0x01.
    for (size_t i = 0; i < kLengthBytes; ++i)
        out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

uint32_t RecordReader::LengthAt(size_t offset) const
{
    uint32_t length = 0;
    for (size_t i = 0; i < kLengthBytes; ++i)
        length |= static_cast<uint32_t>(m_buffer[offset + i]) << (8 * i);
    return length;
}

// Unread bytes start at m_consumed; m_checked is where the next unchecked length begins. It may
// lie beyond the buffer's end while a record is still arriving, and the loop below then waits for
// the bytes to catch up.
void RecordReader::Append(std::span<const uint8_t> bytes)
{
    if (bytes.size() > kMaxBufferedBytes - (m_buffer.size() - m_consumed))
        throw engine::CodecError("loopback peer sent more than can be buffered");
    // Drop what was read once it is the larger part, so the buffer stays
    // about the size of one record.
    if (m_consumed > 0 && m_consumed >= m_buffer.size() / 2) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_consumed));
        // Does not wrap: Next consumes only records whose length was checked here, so m_checked is
        // never behind m_consumed. With 60 of 100 bytes consumed, an m_checked of 100 becomes 40.
        m_checked -= m_consumed;
        m_consumed = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    // Each length is checked as soon as it has arrived, not once its record
    // is complete: a peer announcing a giant record is cut off at once.
    while (m_checked + kLengthBytes <= m_buffer.size()) {
        const uint32_t length = LengthAt(m_checked);
        if (length > kMaxRecordBytes)
            throw engine::CodecError("loopback record longer than the limit");
        m_checked += kLengthBytes + length;
    }
}

std::optional<Record> RecordReader::Next()
{
    const size_t available = m_buffer.size() - m_consumed;
    if (available < kLengthBytes)
        return std::nullopt;
    const uint32_t length = LengthAt(m_consumed);
    if (length > kMaxRecordBytes)
        throw engine::CodecError("loopback record longer than the limit");
    if (available - kLengthBytes < length)
        return std::nullopt;
    const std::span<const uint8_t> body(m_buffer.data() + m_consumed + kLengthBytes, length);
    Record record = DecodeBody(body);
    // Moved on only after decoding succeeded; after a throw the same record is still next, so the
    // caller must give the stream up.
    m_consumed += kLengthBytes + length;
    return record;
}

ChannelTable::ChannelTable(Writer writer)
    : m_writer(std::move(writer)), m_self(std::make_shared<ChannelTable *>(this))
{
}

ChannelTable::~ChannelTable() = default;

void ChannelTable::SetHandler(const std::string &channel, ::engine::BinaryMessageHandler handler)
{
    if (handler)
        m_handlers[channel] = std::move(handler);
    else
        m_handlers.erase(channel);
}

void ChannelTable::Send(const std::string &channel, std::span<const uint8_t> message, ::engine::BinaryReply reply)
{
    int64_t id = 0;
    if (reply) {
        // Stored before the writer runs, because a failed write may call FailPending at once, and
        // this reply must be answered then too.
        id = m_nextMessageId++;
        m_pendingReplies.emplace(id, std::move(reply));
    }
    m_writer({RecordKind::Message, id, channel, std::vector<uint8_t>(message.begin(), message.end())});
}

// False means the record is not the table's business and is left to the caller.
bool ChannelTable::Dispatch(const Record &record)
{
    switch (record.kind) {
    case RecordKind::Message: {
        const int64_t id = record.id;
        const auto handler = m_handlers.find(record.channel);
        if (handler == m_handlers.end()) {
            // An empty reply, so that the sender's callback does not wait forever.
            if (id != 0)
                m_writer({RecordKind::Reply, id, {}, {}});
            return true;
        }
        const std::weak_ptr<ChannelTable *> table = m_self;
        ::engine::BinaryReply reply = [table, id](std::span<const uint8_t> bytes) {
            const auto self = table.lock();
            if (!self || id == 0)
                return;
            (*self)->m_writer({RecordKind::Reply, id, {}, std::vector<uint8_t>(bytes.begin(), bytes.end())});
        };
        // A copy: the handler may replace itself while it runs.
        const ::engine::BinaryMessageHandler run = handler->second;
        // The handler may destroy this table, so no member may be used after this call.
        run(record.payload, std::move(reply));
        return true;
    }
    case RecordKind::Reply: {
        const auto pending = m_pendingReplies.find(record.id);
        if (pending == m_pendingReplies.end())
            return true;
        // Taken out before it is called: the callback may send again and change the map, and a
        // second reply with this id finds nothing.
        const ::engine::BinaryReply reply = std::move(pending->second);
        m_pendingReplies.erase(pending);
        reply(record.payload);
        return true;
    }
    case RecordKind::Redraw:
    case RecordKind::Frame:
    case RecordKind::Hello:
        return false;
    }
    return false;
}

void ChannelTable::FailPending()
{
    // Moved out first, since a callback may call Send and add to the map while this loop runs.
    auto pending = std::move(m_pendingReplies);
    m_pendingReplies.clear();
    for (auto &[id, reply] : pending)
        reply({});
}

} // namespace loopback

