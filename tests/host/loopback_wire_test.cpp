#include "loopback_wire.h"

#include <gtest/gtest.h>

#include "engine/standard_codec.h"

using loopback::Record;
using loopback::RecordKind;
using loopback::RecordReader;

namespace {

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
    };
    for (const auto &c : cases) {
        RecordReader reader;
        reader.Append(c.bytes);
        EXPECT_THROW(reader.Next(), engine::CodecError) << c.name;
    }
}
