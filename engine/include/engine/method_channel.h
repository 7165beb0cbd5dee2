#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/binary_messenger.h"
#include "engine/method_codec.h"

namespace engine {

// The answer to one incoming call. Copies share one answer: the first of
// success, error or notImplemented is sent and later ones are ignored. When
// the last copy goes away unanswered, the caller gets "not implemented".
class MethodResult {
public:
    explicit MethodResult(BinaryReply reply);

    void success(const EncodableValue &value = {});
    void error(const std::string &code, const std::string &message = {}, const EncodableValue &details = {});
    void notImplemented();
    bool answered() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

using MethodCallHandler = std::function<void(const MethodCall &call, MethodResult result)>;
using ResponseCallback = std::function<void(const MethodResponse &response)>;

// A named channel that carries method calls with the standard method codec.
class MethodChannel {
public:
    MethodChannel(BinaryMessenger &messenger, std::string name);
    ~MethodChannel();
    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    const std::string &name() const { return m_name; }

    // onResponse may be empty when no answer is wanted. A reply that cannot be
    // decoded reaches it as the error "malformed_reply".
    void invokeMethod(const std::string &method, const EncodableValue &arguments = {},
                      ResponseCallback onResponse = {});

    // A call that cannot be decoded is answered with the error
    // "malformed_call"; an exception thrown by the handler before it answered
    // becomes the error "handler_exception". An empty handler removes it.
    void setMethodCallHandler(MethodCallHandler handler);

private:
    BinaryMessenger &m_messenger;
    std::string m_name;
    bool m_ownsHandler = false;
};

} // namespace engine
