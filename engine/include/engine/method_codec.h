#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/encodable_value.h"
#include "engine/standard_codec.h"

namespace engine {

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

struct MethodError {
    std::string code;
    std::string message; // empty travels as null
    EncodableValue details;
};

// What came back for a call: a success value, an error, or the empty reply
// that means no handler implements the method.
class MethodResponse {
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodResponse success(EncodableValue value = {}) { return {Kind::Success, std::move(value), {}}; }
    static MethodResponse error(MethodError error) { return {Kind::Error, {}, std::move(error)}; }
    static MethodResponse notImplemented() { return {Kind::NotImplemented, {}, {}}; }

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Success; }
    bool isError() const { return m_kind == Kind::Error; }
    bool isNotImplemented() const { return m_kind == Kind::NotImplemented; }
    const EncodableValue &value() const { return m_value; }
    const MethodError &error() const { return m_error; }

private:
    MethodResponse(Kind kind, EncodableValue value, MethodError error)
        : m_kind(kind), m_value(std::move(value)), m_error(std::move(error))
    {
    }

    Kind m_kind;
    EncodableValue m_value;
    MethodError m_error;
};

// The standard method codec over the standard message codec: a call is the
// method name followed by the arguments; a reply is 0 and the value, or 1 and
// the error's code, message and details; an empty reply is "not implemented".
class StandardMethodCodec {
public:
    static std::vector<uint8_t> encodeMethodCall(const MethodCall &call);
    static MethodCall decodeMethodCall(std::span<const uint8_t> message);

    static std::vector<uint8_t> encodeSuccessEnvelope(const EncodableValue &value);
    static std::vector<uint8_t> encodeErrorEnvelope(const MethodError &error);
    // Throws CodecError for a malformed envelope.
    static MethodResponse decodeEnvelope(std::span<const uint8_t> reply);
};

} // namespace engine
