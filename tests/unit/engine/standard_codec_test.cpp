#include "engine/standard_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

#include "test_bytes.h"

using namespace engine;

namespace {

Bytes concat(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}


EncodableMap displayMap()
{
    return EncodableMap{{EncodableValue("next_prayer_name"), EncodableValue("Asr")},
                        {EncodableValue("hijri_date"), EncodableValue("23 جمادى الآخرة 1448")}};
}

} // namespace

// ---- round trips -----------------------------------------------------------

struct RoundTripCase {
    std::string name;
    EncodableValue value;
};

// Names the case instead of dumping its bytes into the test name.
void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.name; }

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, DecodesToTheSameValue)
{
    const EncodableValue &value = GetParam().value;
    EXPECT_EQ(StandardMessageCodec::decode(StandardMessageCodec::encode(value)), value);
}

// Inside a list behind an odd-length string, so that alignment padding is
// exercised for every type as well.
TEST_P(RoundTrip, DecodesAfterAnOddLengthString)
{
    const EncodableValue value(EncodableList{EncodableValue("abc"), GetParam().value, EncodableValue("z")});
    EXPECT_EQ(StandardMessageCodec::decode(StandardMessageCodec::encode(value)), value);
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, RoundTrip,
    testing::Values(
        RoundTripCase{"null", EncodableValue()},
        RoundTripCase{"true", EncodableValue(true)},
        RoundTripCase{"false", EncodableValue(false)},
        RoundTripCase{"int32_min", EncodableValue(std::numeric_limits<int32_t>::min())},
        RoundTripCase{"int32_max", EncodableValue(std::numeric_limits<int32_t>::max())},
        RoundTripCase{"int64_min", EncodableValue(std::numeric_limits<int64_t>::min())},
        RoundTripCase{"int64_millis", EncodableValue(int64_t{1765713600000})},
        RoundTripCase{"float64", EncodableValue(-0.125)},
        RoundTripCase{"float64_inf", EncodableValue(std::numeric_limits<double>::infinity())},
        RoundTripCase{"string_empty", EncodableValue(std::string())},
        RoundTripCase{"string_arabic", EncodableValue("الفجر")},
        RoundTripCase{"string_253", EncodableValue(std::string(253, 'a'))},
        RoundTripCase{"string_254", EncodableValue(std::string(254, 'b'))},
        RoundTripCase{"string_65535", EncodableValue(std::string(65535, 'c'))},
        RoundTripCase{"string_65536", EncodableValue(std::string(65536, 'd'))},
        RoundTripCase{"uint8_array", EncodableValue(Bytes{0, 1, 254, 255})},
        RoundTripCase{"uint8_array_65536", EncodableValue(Bytes(65536, 7))},
        RoundTripCase{"int32_array", EncodableValue(std::vector<int32_t>{-1, 0, 1 << 30})},
        RoundTripCase{"int64_array", EncodableValue(std::vector<int64_t>{-1, int64_t{1} << 40})},
        RoundTripCase{"float32_array", EncodableValue(std::vector<float>{0.5f, -2.25f, 1e30f})},
        RoundTripCase{"float64_array", EncodableValue(std::vector<double>{0.1, -1e300})},
        RoundTripCase{"float64_array_254", EncodableValue(std::vector<double>(254, 3.5))},
        RoundTripCase{"list_empty", EncodableValue(EncodableList{})},
        RoundTripCase{"list_254", EncodableValue(EncodableList(254, EncodableValue(int32_t{9})))},
        RoundTripCase{"list_nested",
                      EncodableValue(EncodableList{EncodableValue(EncodableList{EncodableValue(1.5)}),
                                                   EncodableValue(displayMap())})},
        RoundTripCase{"map_empty", EncodableValue(EncodableMap{})},
        RoundTripCase{"map_display", EncodableValue(displayMap())},
        RoundTripCase{"map_mixed_keys", EncodableValue(EncodableMap{
                                            {EncodableValue(int32_t{1}), EncodableValue()},
                                            {EncodableValue(), EncodableValue(std::vector<float>{1.f})},
                                            {EncodableValue("k"), EncodableValue(EncodableList{})}})}),
    [](const testing::TestParamInfo<RoundTripCase> &p) { return p.param.name; });

// ---- byte-exact encodings ----------------------------------------------------
// Written out by hand from the format, so that the two sides of a channel
// cannot drift apart silently.

struct FrameCase {
    std::string name;
    EncodableValue value;
    Bytes frame;
};

// Names the case instead of dumping its bytes into the test name.
void PrintTo(const FrameCase &c, std::ostream *os) { *os << c.name; }

class ExactFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(ExactFrame, EncodesToTheFrameAndBack)
{
    EXPECT_EQ(StandardMessageCodec::encode(GetParam().value), GetParam().frame);
    EXPECT_EQ(StandardMessageCodec::decode(GetParam().frame), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    HandWritten, ExactFrame,
    testing::Values(
        FrameCase{"null", EncodableValue(), bytesOf({0})},
        FrameCase{"true", EncodableValue(true), bytesOf({1})},
        FrameCase{"false", EncodableValue(false), bytesOf({2})},
        FrameCase{"int32", EncodableValue(int32_t{-2}), bytesOf({3, 0xFE, 0xFF, 0xFF, 0xFF})},
        FrameCase{"int64", EncodableValue(int64_t{0x0102030405060708}),
                  bytesOf({4, 8, 7, 6, 5, 4, 3, 2, 1})},
        // 1.0 is 0x3FF0000000000000; 7 bytes of padding put it at offset 8.
        FrameCase{"float64", EncodableValue(1.0), bytesOf({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        FrameCase{"string", EncodableValue("hi"), bytesOf({7, 2, 'h', 'i'})},
        FrameCase{"string_254", EncodableValue(std::string(254, 'x')),
                  concat(bytesOf({7, 254, 0xFE, 0x00}), Bytes(254, 'x'))},
        FrameCase{"string_65536", EncodableValue(std::string(65536, 'y')),
                  concat(bytesOf({7, 255, 0x00, 0x00, 0x01, 0x00}), Bytes(65536, 'y'))},
        FrameCase{"uint8_array", EncodableValue(Bytes{5, 6}), bytesOf({8, 2, 5, 6})},
        // Empty arrays have no storage to copy into or out of.
        FrameCase{"uint8_array_empty", EncodableValue(Bytes{}), bytesOf({8, 0})},
        FrameCase{"float64_array_empty", EncodableValue(std::vector<double>{}), bytesOf({11, 0, 0, 0, 0, 0, 0, 0})},
        // Size byte at offset 1, then two bytes of padding to offset 4.
        FrameCase{"int32_array", EncodableValue(std::vector<int32_t>{1, 2}),
                  bytesOf({9, 2, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0})},
        FrameCase{"float32_array", EncodableValue(std::vector<float>{1.0f}),
                  bytesOf({14, 1, 0, 0, 0x00, 0x00, 0x80, 0x3F})},
        FrameCase{"list", EncodableValue(EncodableList{EncodableValue(int32_t{1}), EncodableValue("a")}),
                  bytesOf({12, 2, 3, 1, 0, 0, 0, 7, 1, 'a'})},
        FrameCase{"map", EncodableValue(EncodableMap{{EncodableValue("a"), EncodableValue(true)}}),
                  bytesOf({13, 1, 7, 1, 'a', 1})},
        // "ab" ends at offset 6, the float64 type byte sits at 6, one byte of
        // padding brings the value to offset 8.
        FrameCase{"float64_after_odd_string", EncodableValue(EncodableList{EncodableValue("ab"), EncodableValue(2.0)}),
                  bytesOf({12, 2, 7, 2, 'a', 'b', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0x40})},
        FrameCase{"int64_array_after_odd_string",
                  EncodableValue(EncodableList{EncodableValue("abc"), EncodableValue(std::vector<int64_t>{-1})}),
                  bytesOf({12, 2, 7, 3, 'a', 'b', 'c', 10, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                           0xFF, 0xFF, 0xFF})}),
    [](const testing::TestParamInfo<FrameCase> &p) { return p.param.name; });

TEST(StandardCodec, SizePrefixChangesFormAt254And65536)
{
    // Size prefixes of a string of length n: header bytes = frame - n.
    const struct {
        size_t length;
        size_t header;
    } cases[] = {{253, 2}, {254, 4}, {65535, 4}, {65536, 6}};
    for (const auto &c : cases) {
        const auto frame = StandardMessageCodec::encode(EncodableValue(std::string(c.length, 'q')));
        EXPECT_EQ(frame.size() - c.length, c.header) << "length " << c.length;
    }
}

// ---- hostile and broken frames ---------------------------------------------

TEST(StandardCodec, RejectsEveryTruncationOfAValidFrame)
{
    const EncodableValue value(EncodableList{
        EncodableValue("ab"), EncodableValue(2.0), EncodableValue(std::vector<int32_t>{1, 2}),
        EncodableValue(displayMap()), EncodableValue(int64_t{5}), EncodableValue(std::string(300, 'x'))});
    const Bytes frame = StandardMessageCodec::encode(value);
    for (size_t length = 0; length < frame.size(); ++length) {
        EXPECT_THROW(StandardMessageCodec::decode(std::span(frame.data(), length)), CodecError)
            << "prefix of " << length << " bytes";
    }
}

struct BadFrameCase {
    std::string name;
    Bytes frame;
    std::string reason = {}; // part of the error's text, where the case is about one cause
};

// Names the case instead of dumping its bytes into the test name.
void PrintTo(const BadFrameCase &c, std::ostream *os) { *os << c.name; }

class BadFrame : public testing::TestWithParam<BadFrameCase> {};

TEST_P(BadFrame, IsRejected)
{
    try {
        StandardMessageCodec::decode(GetParam().frame);
        ADD_FAILURE() << "decoded";
    } catch (const CodecError &e) {
        EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, BadFrame,
    testing::Values(
        BadFrameCase{"empty", {}},
        BadFrameCase{"obsolete_large_int", bytesOf({5, 1, '1'})},
        BadFrameCase{"unknown_type_15", bytesOf({15})},
        BadFrameCase{"unknown_type_255", bytesOf({255})},
        BadFrameCase{"unknown_type_inside_map", bytesOf({13, 1, 7, 1, 'a', 99})},
        BadFrameCase{"string_longer_than_frame", bytesOf({7, 5, 'a', 'b'})},
        BadFrameCase{"string_uint32_size_beyond_frame", bytesOf({7, 255, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
        // Sizes that would ask for gigabytes if trusted.
        BadFrameCase{"list_of_four_billion", bytesOf({12, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0})},
        BadFrameCase{"map_of_four_billion", bytesOf({13, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
        BadFrameCase{"float64_array_of_four_billion", bytesOf({11, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0})},
        BadFrameCase{"int32_array_odd_bytes", bytesOf({9, 1, 0, 0, 1, 0, 0})},
        BadFrameCase{"trailing_bytes", bytesOf({0, 0})},
        BadFrameCase{"map_missing_value", bytesOf({13, 1, 7, 1, 'a'})},
        // A second value under the same key would silently replace the first.
        BadFrameCase{"map_repeated_key", bytesOf({13, 2, 7, 1, 'a', 0, 7, 1, 'a', 1}), "repeated map key"},
        BadFrameCase{"map_zero_and_negative_zero_keys",
                     concat(bytesOf({13, 2, 6, 0, 0, 0, 0, 0, /* 0.0 */ 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                            bytesOf({6, 0, 0, 0, 0, 0, 0, /* -0.0 */ 0, 0, 0, 0, 0, 0, 0, 0x80, 0})),
                     "repeated map key"},
        // NaN is unordered, so a map cannot hold it as a key, however deep.
        BadFrameCase{"map_nan_key", bytesOf({13, 1, 6, 0, 0, 0, 0, 0, /* NaN */ 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 0}),
                     "NaN"},
        BadFrameCase{"map_key_list_holding_nan",
                     bytesOf({13, 1, 12, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 0}), "NaN"},
        BadFrameCase{"map_key_float32_array_holding_nan", bytesOf({13, 1, 14, 1, 0x00, 0x00, 0xC0, 0x7F, 0}),
                     "NaN"},
        // Counts that fit in what is left only if the same bytes are counted twice.
        BadFrameCase{"list_inside_list_claiming_the_same_bytes", bytesOf({12, 3, 12, 2, 0, 0}), "count"},
        BadFrameCase{"map_inside_list_claiming_the_same_bytes", bytesOf({12, 2, 13, 1, 0, 0}), "count"}),
    [](const testing::TestParamInfo<BadFrameCase> &p) { return p.param.name; });

TEST(StandardCodec, NestingIsLimited)
{
    auto nested = [](int depth) {
        Bytes frame;
        for (int i = 0; i < depth; ++i)
            frame.insert(frame.end(), {12, 1});
        frame.push_back(0);
        return frame;
    };
    EXPECT_NO_THROW(StandardMessageCodec::decode(nested(StandardMessageCodec::kMaxDepth)));
    EXPECT_THROW(StandardMessageCodec::decode(nested(StandardMessageCodec::kMaxDepth + 1)), CodecError);
    // Far deeper than any stack could take if the reader recursed without a limit.
    EXPECT_THROW(StandardMessageCodec::decode(nested(1'000'000)), CodecError);
}

TEST(StandardCodec, ADecodedMessageIsBounded)
{
    // Valid, but a message of nulls expands about fifty-fold once decoded.
    const size_t count = StandardMessageCodec::kMaxDecodedBytes / sizeof(EncodableValue) + 1;
    Bytes frame = bytesOf({12, 255});
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<uint8_t>(count >> (8 * i)));
    frame.resize(frame.size() + count, 0);
    EXPECT_THROW(StandardMessageCodec::decode(frame), CodecError);
}

// ---- under a memory limit ----------------------------------------------------

#if defined(__linux__)
namespace {

// Lists nested to the depth limit, each claiming every byte after its own
// header; the rest of the frame is nulls. Trusted, the counts would reserve
// gigabytes before a single element is read.
Bytes nestedListsClaimingTheRest(size_t frameBytes)
{
    constexpr size_t kHeaderBytes = 6; // type, 255, uint32 count
    Bytes frame(frameBytes, 0);
    for (size_t level = 0; level < StandardMessageCodec::kMaxDepth; ++level) {
        const size_t at = level * kHeaderBytes;
        const auto count = static_cast<uint32_t>(frameBytes - at - kHeaderBytes);
        frame[at] = 12;
        frame[at + 1] = 255;
        std::memcpy(&frame[at + 2], &count, sizeof count);
    }
    return frame;
}

size_t addressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024; // in kB
    }
    return 0;
}

// Runs in a child process: what this process holds now, and a little more.
void limitAddressSpace(size_t extraBytes)
{
    const rlimit limit{addressSpaceInUse() + extraBytes, addressSpaceInUse() + extraBytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(10);
}

// 0 when the frame is refused as malformed both by the codec and by a
// channel's call handler; another code names what happened instead.
int decodeHostileFrameUnderTheLimit(const Bytes &frame)
{
    try {
        StandardMessageCodec::decode(frame);
        return 1;
    } catch (const CodecError &) {
    } catch (const std::bad_alloc &) {
        return 2;
    }
    // The same arguments in a call: the handler answers with an error and
    // the process goes on.
    InProcessMessengerLink link;
    MethodChannel channel(link.hostSide(), "c");
    bool handled = false;
    channel.setMethodCallHandler([&](const MethodCall &, MethodResult result) {
        handled = true;
        result.success();
    });
    Bytes call = bytesOf({7, 1, 'x'});
    call.insert(call.end(), frame.begin(), frame.end());
    std::optional<MethodResponse> response;
    link.appSide().send("c", call, [&](std::span<const uint8_t> reply) {
        response = StandardMethodCodec::decodeEnvelope(reply);
    });
    if (handled || !response || !response->isError() || response->error().code != "malformed_call")
        return 3;
    return 0;
}

} // namespace

TEST(StandardCodecDeathTest, NestedListsClaimingTheRestAreRefusedUnderAMemoryLimit)
{
    const Bytes frame = nestedListsClaimingTheRest(4 * 1024 * 1024);
    EXPECT_EXIT(
        {
            limitAddressSpace(256 * 1024 * 1024);
            std::_Exit(decodeHostileFrameUnderTheLimit(frame));
        },
        testing::ExitedWithCode(0), "");
}
#endif
