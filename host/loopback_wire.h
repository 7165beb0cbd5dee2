#pragma once

// Portable (no Win32): the Linux runner builds it too.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/binary_messenger.h"

// The records that the host's loopback engine and the Linux runner exchange
// over one TCP connection on 127.0.0.1. A record is a 32-bit little-endian
// length followed by that many bytes: a standard-codec list of kind, id,
// channel and payload.
namespace loopback {

enum class RecordKind : int32_t {
    Message = 1, // a binary message on a channel; id 0 when no reply is wanted
    Reply = 2,   // the answer to the message with that id; empty payload: no handler
    Redraw = 3,  // host to application: draw a frame
    Frame = 4,   // application to host: a frame was drawn
};

struct Record {
    RecordKind kind = RecordKind::Message;
    int64_t id = 0;
    std::string channel;
    std::vector<uint8_t> payload;

    friend bool operator==(const Record &, const Record &) = default;
};

// Far above any display map; a longer length means a broken or hostile peer.
inline constexpr size_t kMaxRecordBytes = 16 * 1024 * 1024;

// The record with its length prefix.
std::vector<uint8_t> EncodeRecord(const Record &record);

// Cuts arriving bytes into records.
class RecordReader {
public:
    void Append(std::span<const uint8_t> bytes);
    // The next complete record, or nothing while it is still arriving.
    // Throws engine::CodecError for a record that is too long or malformed;
    // the stream cannot be read on after that.
    std::optional<Record> Next();

private:
    std::vector<uint8_t> m_buffer;
    size_t m_consumed = 0;
};

// The channels of one end of the link: the handlers set on this end and the
// replies it still waits for. Both ends (the host's engine and the runner)
// keep one. Records leave through the writer; a reply given after the table
// is gone is dropped.
class ChannelTable {
public:
    using Writer = std::function<void(const Record &record)>;

    explicit ChannelTable(Writer writer);
    ~ChannelTable();
    ChannelTable(const ChannelTable &) = delete;
    ChannelTable &operator=(const ChannelTable &) = delete;

    // An empty handler removes the channel's handler.
    void SetHandler(const std::string &channel, ::engine::BinaryMessageHandler handler);
    // The reply, when one is wanted, waits for the peer's answer.
    void Send(const std::string &channel, std::span<const uint8_t> message, ::engine::BinaryReply reply);
    // Runs a message's handler (no handler: the empty reply) or completes a
    // waiting reply. Other kinds of record are the owner's: false.
    bool Dispatch(const Record &record);
    // The peer is gone: every waiting caller gets the empty reply.
    void FailPending();

private:
    Writer m_writer;
    std::map<std::string, ::engine::BinaryMessageHandler> m_handlers;
    std::map<int64_t, ::engine::BinaryReply> m_pendingReplies;
    int64_t m_nextMessageId = 1;
    std::shared_ptr<ChannelTable *> m_self;
};

} // namespace loopback
