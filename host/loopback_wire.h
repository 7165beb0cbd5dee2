#pragma once

// Portable (no Win32): the Linux runner builds it too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/binary_messenger.h"

// The records that the host's loopback engine and the Linux runner exchange
// over one TCP connection on 127.0.0.1. A record is a 32-bit little-endian
// length followed by that many bytes: a standard-codec list of kind, id,
// channel and payload.
//
// Any local process can connect to a port on 127.0.0.1, so the connection is
// the host's only once its first record carries the secret of this run: the
// runner makes the secret, starts the host with it in the host's environment,
// and closes every connection that opens with anything else. The runner
// answers the host's hello with a welcome once it has taken the connection;
// a host whose connection ends before the welcome was turned away by a
// runner busy with other connections, and connects again.
namespace loopback {

enum class RecordKind : int32_t {
    Message = 1, // a binary message on a channel; id 0 when no reply is wanted
    Reply = 2,   // the answer to the message with that id; empty payload: no handler
    Redraw = 3,  // host to application: draw a frame
    Frame = 4,   // application to host: a frame was drawn
    Hello = 5,   // host to application, before anything else: the run's secret as payload;
                 // application to host, empty: the welcome
};

struct Record {
    RecordKind kind = RecordKind::Message;
    int64_t id = 0;
    std::string channel;
    std::vector<uint8_t> payload;

    friend bool operator==(const Record &, const Record &) = default;
};

inline constexpr size_t kLengthBytes = 4;
// Far above any display map; a longer length means a broken or hostile peer.
inline constexpr size_t kMaxRecordBytes = 16 * 1024 * 1024;
// What a reader holds at most. Its owner takes the complete records out after
// every Append, so one record still arriving and one read's worth of bytes
// fit; a peer that sends more is cut off.
inline constexpr size_t kMaxBufferedBytes = 2 * (kLengthBytes + kMaxRecordBytes);

// The environment variables through which the runner hands the host it starts
// the port to connect to and the secret to open with (hexadecimal).
inline constexpr char kPortVariable[] = "MIQVERA_ENGINE_PORT";
inline constexpr char kSecretVariable[] = "MIQVERA_ENGINE_SECRET";

inline constexpr size_t kSecretBytes = 32;
using Secret = std::array<uint8_t, kSecretBytes>;

std::string SecretToHex(const Secret &secret);
// Exactly 64 hexadecimal digits, either case; nothing else.
std::optional<Secret> SecretFromHex(std::string_view text);
// Takes the same time whatever bytes differ, so that timing tells a guessing
// peer nothing; lengths are not secret.
bool SecretsEqual(std::span<const uint8_t> a, std::span<const uint8_t> b);

// The record with its length prefix.
std::vector<uint8_t> EncodeRecord(const Record &record);
// The record that opens the host's connection.
std::vector<uint8_t> EncodeHello(const Secret &secret);
// The runner's first record to the host it has taken.
std::vector<uint8_t> EncodeWelcome();

// Decides whether a new connection is the host's, from its first bytes
// alone: they must be the hello of this run's secret, byte for byte. Nothing
// is decoded, so a stranger's bytes are never read as a message.
class HelloCheck {
public:
    enum class Verdict { Waiting, Accepted, Rejected };

    explicit HelloCheck(const Secret &secret);

    // How many more bytes the check needs; never read more than that from
    // the connection, the rest is the host's first records.
    size_t BytesWanted() const { return m_expected.size() - m_received.size(); }
    // Bytes beyond BytesWanted() are a caller's fault and reject.
    Verdict Feed(std::span<const uint8_t> bytes);

private:
    std::vector<uint8_t> m_expected;
    std::vector<uint8_t> m_received;
};

// Cuts arriving bytes into records.
class RecordReader {
public:
    // Throws engine::CodecError when the bytes announce a record longer than
    // the limit or would take the reader past kMaxBufferedBytes, before they
    // are kept; the stream cannot be read on after that.
    void Append(std::span<const uint8_t> bytes);
    // The next complete record, or nothing while it is still arriving.
    // Throws engine::CodecError for a record that is too long or malformed;
    // the stream cannot be read on after that.
    std::optional<Record> Next();

private:
    uint32_t LengthAt(size_t offset) const;

    std::vector<uint8_t> m_buffer;
    size_t m_consumed = 0;
    // Where the next length prefix not yet checked starts.
    size_t m_checked = 0;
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
