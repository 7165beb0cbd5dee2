/*
 * Builds and parses the frames of method calls and replies out of standard message values. Each
 * function uses a single writer or reader for its whole frame, so alignment counts from the
 * frame's first byte and the values read share one memory budget. Encoders and decoders must keep
 * the same field order, since nothing in a frame names its fields.
 */
#include "engine/method_codec.h"

namespace engine {

namespace {

enum Envelope : uint8_t { kSuccess = 0, kError = 1 };

// Reads one value of whatever type and then insists on text; null becomes an empty string where
// nullAllowed is set.
std::string readText(MessageReader &reader, bool nullAllowed, const char *what)
{
    EncodableValue value = reader.readValue();
    if (const auto *text = value.getIf<std::string>())
        return *text;
    if (nullAllowed && value.isNull())
        return {};
    throw CodecError(std::string(what) + " is not a string");
}

void expectEnd(const MessageReader &reader)
{
    if (!reader.atEnd())
        throw CodecError("unexpected bytes after the envelope");
}

} // namespace

std::vector<uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    std::vector<uint8_t> out;
    MessageWriter writer(out);
    writer.writeValue(EncodableValue(call.method));
    writer.writeValue(call.arguments);
    return out;
}

MethodCall StandardMethodCodec::decodeMethodCall(std::span<const uint8_t> message)
{
    MessageReader reader(message);
    MethodCall call;
    call.method = readText(reader, false, "method name");
    // A message that ends after the method name is accepted and leaves the arguments null.
    if (!reader.atEnd())
        call.arguments = reader.readValue();
    expectEnd(reader);
    return call;
}

std::vector<uint8_t> StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue &value)
{
    std::vector<uint8_t> out;
    MessageWriter writer(out);
    // The raw envelope byte shifts what follows: for a double, the type byte lands at offset 1,
    // six zeros pad to 8, and the value fills 8 to 15.
    writer.writeByte(kSuccess);
    writer.writeValue(value);
    return out;
}

std::vector<uint8_t> StandardMethodCodec::encodeErrorEnvelope(const MethodError &error)
{
    std::vector<uint8_t> out;
    MessageWriter writer(out);
    writer.writeByte(kError);
    writer.writeValue(EncodableValue(error.code));
    writer.writeValue(error.message.empty() ? EncodableValue() : EncodableValue(error.message));
    writer.writeValue(error.details);
    return out;
}

MethodResponse StandardMethodCodec::decodeEnvelope(std::span<const uint8_t> reply)
{
    // This has to come before readByte, which throws when there is nothing to read.
    if (reply.empty())
        return MethodResponse::notImplemented();
    MessageReader reader(reply);
    switch (reader.readByte()) {
    case kSuccess: {
        EncodableValue value = reader.readValue();
        expectEnd(reader);
        return MethodResponse::success(std::move(value));
    }
    case kError: {
        MethodError error;
        error.code = readText(reader, false, "error code");
        error.message = readText(reader, true, "error message");
        error.details = reader.readValue();
        expectEnd(reader);
        return MethodResponse::error(std::move(error));
    }
    default:
        throw CodecError("unknown envelope");
    }
}

} // namespace engine
