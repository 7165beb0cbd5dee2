// Arbitrary bytes as a message, a method call and a reply envelope. A frame
// may be refused only with CodecError; anything else (running out of memory,
// a sanitizer's report, a crash) is a finding. What decodes must encode to a
// frame that decodes and encodes to the same bytes again.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/method_codec.h"
#include "engine/standard_codec.h"

namespace {

void checkRoundTrip(const engine::EncodableValue &value)
{
    // Bytes, not values, are compared: NaN values never equal themselves.
    const auto encoded = engine::StandardMessageCodec::encode(value);
    if (engine::StandardMessageCodec::encode(engine::StandardMessageCodec::decode(encoded)) != encoded)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::span<const uint8_t> message(data, size);
    try {
        checkRoundTrip(engine::StandardMessageCodec::decode(message));
    } catch (const engine::CodecError &) {
    }
    try {
        const engine::MethodCall call = engine::StandardMethodCodec::decodeMethodCall(message);
        checkRoundTrip(call.arguments);
    } catch (const engine::CodecError &) {
    }
    try {
        const engine::MethodResponse response = engine::StandardMethodCodec::decodeEnvelope(message);
        checkRoundTrip(response.isError() ? response.error().details : response.value());
    } catch (const engine::CodecError &) {
    }
    return 0;
}
