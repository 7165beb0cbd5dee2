/*
 * Checks the byte format of the loopback link from both sides: what the encoders produce must come
 * back out of the readers, and malformed input must be refused. Records go through EncodeRecord
 * into a RecordReader, which takes bytes by Append and hands out complete records by Next. Broken
 * frames are built by hand with the helpers below, since the encoder would not make them. The
 * secret is tested as hexadecimal text and inside the hello, which HelloCheck judges as bytes
 * arrive.
 */
#include "loopback_wire.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "engine/standard_codec.h"

using loopback::Record;
using loopback::RecordKind;
using loopback::RecordReader;

namespace {

// Puts a 4-byte length, lowest byte first, before a body that is not checked, so it can carry
// broken ones. The body {12, 4} becomes 02 00 00 00 0C 04.
std::vector<uint8_t> Framed(const std::vector<uint8_t> &body)
{
    std::vector<uint8_t> out;
    const auto length = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> FramedValue(const engine::EncodableValue &value)
{
    return Framed(engine::StandardMessageCodec::encode(value));
}

// Lists nested to the depth limit, each claiming the rest of the frame.
std::vector<uint8_t> NestedListsClaimingTheRest(size_t frameBytes)
{
    std::vector<uint8_t> frame(frameBytes, 0);
    // Each level is a 6-byte header whose last four bytes hold a count equal to the bytes left
    // after it: in a frame of 65536 the first claims 65530, the next 65524. No single count
    // exceeds what follows, so only the nesting as a whole gives the frame away. 64 levels take
    // 384 bytes.
    for (size_t at = 0; at + 6 <= frameBytes && at < 6 * 64; at += 6) {
        const auto count = static_cast<uint32_t>(frameBytes - at - 6);
        frame[at] = 12;
        frame[at + 1] = 255;
        std::memcpy(&frame[at + 2], &count, sizeof count);
    }
    return frame;
}

loopback::Secret SecretOf(uint8_t fill)
{
    loopback::Secret secret;
    secret.fill(fill);
    return secret;
}

} // namespace

TEST(LoopbackWire, RecordsSurviveAnySplitOfTheStream)
{
    const std::vector<Record> records = {
        {RecordKind::Message, 7, "com.yarrowbyte.miqvera/windows_tray", {1, 2, 3}},
        {RecordKind::Reply, 7, "", {}},
        {RecordKind::Redraw, 0, "", {}},
        {RecordKind::Frame, 0, "", {}},
        {RecordKind::Message, 0, "c", std::vector<uint8_t>(70000, 0xAB)},
    };
    std::vector<uint8_t> stream;
    for (const auto &record : records) {
        const auto bytes = loopback::EncodeRecord(record);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    // Chunks of 1 split the length itself, 5 runs from the length into the body, 4096 cuts the
    // 70000-byte payload many times, and the whole stream delivers several records in one Append.
    // That last case is why Next is called until it returns nothing.
    for (const size_t chunk : {size_t{1}, size_t{5}, size_t{4096}, stream.size()}) {
        RecordReader reader;
        std::vector<Record> read;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            reader.Append(std::span<const uint8_t>(stream).subspan(at, std::min(chunk, stream.size() - at)));
            while (auto record = reader.Next())
                read.push_back(std::move(*record));
        }
        EXPECT_EQ(read, records) << "chunks of " << chunk;
    }
}

// A valid body is a list of four: a 32-bit kind, a 64-bit id, a channel and the payload. Most rows
// break one of these rules; the first is a bare length of 16,777,217 with no body.
TEST(LoopbackWire, RejectsMalformedRecords)
{
    using engine::EncodableList;
    using engine::EncodableValue;
    const std::vector<uint8_t> payload{1};
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"longer than the limit", {0x01, 0x00, 0x00, 0x01}},
        {"not a list", FramedValue(EncodableValue("x"))},
        {"three fields", FramedValue(EncodableList{int32_t{1}, int64_t{0}, "c"})},
        {"unknown kind", FramedValue(EncodableList{int32_t{9}, int64_t{0}, "c", payload})},
        {"id of the wrong type", FramedValue(EncodableList{int32_t{1}, "1", "c", payload})},
        {"message without a channel", FramedValue(EncodableList{int32_t{1}, int64_t{0}, "", payload})},
        {"truncated body", Framed({12, 4})},
        {"nested lists claiming the rest", Framed(NestedListsClaimingTheRest(64 * 1024))},
    };
    for (const auto &c : cases) {
        // A fresh reader for each row, so bytes left by a refused one cannot affect the next.
        // Either call may throw here.
        RecordReader reader;
        EXPECT_THROW(
            {
                reader.Append(c.bytes);
                reader.Next();
            },
            engine::CodecError)
            << c.name;
    }
}

TEST(LoopbackWire, ALengthOverTheLimitIsRefusedAsSoonAsItArrives)
{
    // Behind a complete record in the same read, before its own body exists.
    std::vector<uint8_t> bytes = loopback::EncodeRecord({RecordKind::Redraw, 0, "", {}});
    bytes.insert(bytes.end(), {0x01, 0x00, 0x00, 0x01});
    RecordReader reader;
    EXPECT_THROW(reader.Append(bytes), engine::CodecError);
}

TEST(LoopbackWire, WhatIsBufferedIsCapped)
{
    // A record of the largest length, still arriving, and more bytes than
    // that record and a whole second one could need.
    std::vector<uint8_t> header(loopback::kLengthBytes);
    const auto length = static_cast<uint32_t>(loopback::kMaxRecordBytes);
    std::memcpy(header.data(), &length, sizeof length);
    RecordReader reader;
    // Stands outside the expectation because it must be accepted: a length equal to the limit is
    // still legal, and only the bytes that follow go over the cap.
    reader.Append(header);
    EXPECT_THROW(reader.Append(std::vector<uint8_t>(loopback::kMaxBufferedBytes, 0)), engine::CodecError);
}

TEST(LoopbackWire, SecretsTravelAsHexadecimal)
{
    loopback::Secret secret;
    // The cast keeps the low byte, so values vary and some need a leading zero: index 0 gives 05,
    // and index 7 gives 264, which becomes 08.
    for (size_t i = 0; i < secret.size(); ++i)
        secret[i] = static_cast<uint8_t>(i * 37 + 5);
    const std::string hex = loopback::SecretToHex(secret);
    EXPECT_EQ(hex.size(), 64u);
    EXPECT_EQ(loopback::SecretFromHex(hex), secret);
    std::string upper = hex;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(loopback::SecretFromHex(upper), secret);
    // The last two texts have the right 64 characters, so a check of the length alone would let
    // them through.
    const std::string bad[] = {"", hex.substr(1), hex + "0", hex.substr(0, 63) + "g", " " + hex.substr(1)};
    for (const std::string &text : bad)
        EXPECT_FALSE(loopback::SecretFromHex(text).has_value()) << text;
}

TEST(LoopbackWire, OnlyTheHelloOfTheSecretOpensTheLink)
{
    using Verdict = loopback::HelloCheck::Verdict;
    const loopback::Secret secret = SecretOf(0x5A);
    const std::vector<uint8_t> hello = loopback::EncodeHello(secret);
    loopback::Secret oneBitOff = secret;
    // Changes the last byte of the secret, so a comparison that stopped early would accept it.
    oneBitOff[31] ^= 0x01;
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        Verdict verdict;
    } cases[] = {
        {"the hello", hello, Verdict::Accepted},
        {"part of the hello", std::vector<uint8_t>(hello.begin(), hello.end() - 1), Verdict::Waiting},
        {"another secret", loopback::EncodeHello(oneBitOff), Verdict::Rejected},
        {"a message first", loopback::EncodeRecord({RecordKind::Message, 1, "c", std::vector<uint8_t>(32, 0x5A)}),
         Verdict::Rejected},
        {"the secret alone", std::vector<uint8_t>(hello.size(), 0x5A), Verdict::Rejected},
    };
    for (const auto &c : cases) {
        loopback::HelloCheck whole(secret);
        // Feeds no more than the check asks for, since a surplus byte is itself a reason to
        // reject, as the end of this test shows.
        EXPECT_EQ(whole.Feed(std::span(c.bytes).first(std::min(c.bytes.size(), whole.BytesWanted()))), c.verdict)
            << c.name;
        loopback::HelloCheck byteByByte(secret);
        Verdict verdict = Verdict::Waiting;
        for (size_t i = 0; i < c.bytes.size() && verdict == Verdict::Waiting; ++i)
            verdict = byteByByte.Feed(std::span(c.bytes).subspan(i, 1));
        EXPECT_EQ(verdict, c.verdict) << c.name << ", byte by byte";
    }
    // Bytes past the hello are the host's first records, never the check's.
    EXPECT_EQ(loopback::HelloCheck(secret).BytesWanted(), hello.size());
    std::vector<uint8_t> more = hello;
    more.push_back(0);
    EXPECT_EQ(loopback::HelloCheck(secret).Feed(more), Verdict::Rejected);
}

