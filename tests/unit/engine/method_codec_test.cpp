/*
 * Pins the bytes StandardMethodCodec uses for calls and replies against hand-written frames. A
 * call is its name followed by its arguments. A reply is 0 and a value for success, 1 and then
 * code, message and details for an error, or no bytes at all for not implemented. Frames that are
 * cut short, carry extra bytes or hold the wrong type must throw CodecError, except that a call
 * may leave out its arguments.
 */
#include "engine/method_codec.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

using namespace engine;

TEST(MethodCodec, CallIsNameThenArguments)
{
    // 7 marks text and 4 is its length, then come the letters; 13 marks a map and 0 its number of
    // entries.
    const Bytes expected = bytesOf({7, 4, 'o', 'p', 'e', 'n', 13, 0});
    EXPECT_EQ(StandardMethodCodec::encodeMethodCall({"open", EncodableValue(EncodableMap{})}), expected);

    const MethodCall call = StandardMethodCodec::decodeMethodCall(expected);
    EXPECT_EQ(call.method, "open");
    EXPECT_EQ(call.arguments, EncodableValue(EncodableMap{}));
}

TEST(MethodCodec, CallWithoutArgumentsHasNullArguments)
{
    EXPECT_EQ(StandardMethodCodec::encodeMethodCall({"windowClosed", {}}),
              bytesOf({7, 12, 'w', 'i', 'n', 'd', 'o', 'w', 'C', 'l', 'o', 's', 'e', 'd', 0}));
    // The encoder writes a closing 0 for null arguments, but the decoder also accepts a call that
    // ends right after the name.
    EXPECT_TRUE(StandardMethodCodec::decodeMethodCall(bytesOf({7, 1, 'x'})).arguments.isNull());
}

TEST(MethodCodec, EnvelopesAreByteExact)
{
    EXPECT_EQ(StandardMethodCodec::encodeSuccessEnvelope(EncodableValue()), bytesOf({0, 0}));
    EXPECT_EQ(StandardMethodCodec::encodeSuccessEnvelope(EncodableValue(true)), bytesOf({0, 1}));

    // 1 opens an error, 7 marks text and 8 is the length of bad_args.
    Bytes error = bytesOf({1, 7, 8});
    for (char c : std::string("bad_args"))
        error.push_back(static_cast<uint8_t>(c));
    // The message is text of 21 bytes.
    error.insert(error.end(), {7, 21});
    for (char c : std::string("Expected a string map"))
        error.push_back(static_cast<uint8_t>(c));
    // Details that were not given are still written, as null.
    error.push_back(0);
    EXPECT_EQ(StandardMethodCodec::encodeErrorEnvelope({"bad_args", "Expected a string map", {}}), error);

    // An empty message travels as null.
    EXPECT_EQ(StandardMethodCodec::encodeErrorEnvelope({"x", "", EncodableValue(int32_t{1})}),
              bytesOf({1, 7, 1, 'x', 0, 3, 1, 0, 0, 0}));
}

TEST(MethodCodec, DecodesEveryKindOfReply)
{
    EXPECT_TRUE(StandardMethodCodec::decodeEnvelope({}).isNotImplemented());

    const MethodResponse ok = StandardMethodCodec::decodeEnvelope(bytesOf({0, 7, 2, 'o', 'k'}));
    ASSERT_TRUE(ok.isSuccess());
    EXPECT_EQ(ok.value(), EncodableValue("ok"));

    const MethodResponse failed = StandardMethodCodec::decodeEnvelope(
        StandardMethodCodec::encodeErrorEnvelope({"audio_path", "Could not locate the Azan sound", EncodableValue(2.5)}));
    ASSERT_TRUE(failed.isError());
    EXPECT_EQ(failed.error().code, "audio_path");
    EXPECT_EQ(failed.error().message, "Could not locate the Azan sound");
    EXPECT_EQ(failed.error().details, EncodableValue(2.5));

    // The decoder turns a null message back into empty text, the reverse of what the encoder does.
    const MethodResponse nullMessage = StandardMethodCodec::decodeEnvelope(bytesOf({1, 7, 1, 'e', 0, 0}));
    ASSERT_TRUE(nullMessage.isError());
    EXPECT_EQ(nullMessage.error().message, "");
}

TEST(MethodCodec, RejectsMalformedFrames)
{
    // Each frame breaks one rule. In {0, 0, 0} the first byte means success, the second is a
    // complete null value, and the third is left over.
    const Bytes bad[] = {
        bytesOf({2, 0}),                // unknown envelope
        bytesOf({0}),                   // success without a value
        bytesOf({0, 0, 0}),             // success with trailing bytes
        bytesOf({1, 3, 1, 0, 0, 0, 0, 0}), // error code that is not text
        bytesOf({1, 7, 1, 'e', 3, 1, 0, 0, 0, 0}), // error message that is not text
        bytesOf({1, 7, 1, 'e', 0}),     // error without details
    };
    for (const Bytes &b : bad)
        EXPECT_THROW(StandardMethodCodec::decodeEnvelope(b), CodecError);

    // No bytes are a valid reply but not a valid call, which needs at least a name.
    EXPECT_THROW(StandardMethodCodec::decodeMethodCall({}), CodecError);
    EXPECT_THROW(StandardMethodCodec::decodeMethodCall(bytesOf({0, 0})), CodecError);       // name is null
    EXPECT_THROW(StandardMethodCodec::decodeMethodCall(bytesOf({7, 1, 'x', 0, 0})), CodecError); // trailing
}
