#include "engine/method_channel.h"

#include <exception>

namespace engine {

struct MethodResult::State {
    BinaryReply reply;
    bool answered = false;

    void answer(std::span<const uint8_t> bytes)
    {
        if (answered)
            return;
        answered = true;
        if (reply)
            reply(bytes);
    }

    ~State()
    {
        if (!answered) {
            try {
                answer({});
            } catch (...) {
                // A destructor must not throw; the caller simply gets no answer.
            }
        }
    }
};

namespace {

// Answering allocates too, and may fail when memory has run out: then the
// caller gets no error but the empty reply, and nothing leaves the handler.
void answerError(MethodResult &result, const char *code, const char *message) noexcept
{
    try {
        result.error(code, message);
    } catch (...) {
    }
}

} // namespace

MethodResult::MethodResult(BinaryReply reply) : m_state(std::make_shared<State>())
{
    m_state->reply = std::move(reply);
}

void MethodResult::success(const EncodableValue &value)
{
    if (!m_state->answered)
        m_state->answer(StandardMethodCodec::encodeSuccessEnvelope(value));
}

void MethodResult::error(const std::string &code, const std::string &message, const EncodableValue &details)
{
    if (!m_state->answered)
        m_state->answer(StandardMethodCodec::encodeErrorEnvelope({code, message, details}));
}

void MethodResult::notImplemented() { m_state->answer({}); }

bool MethodResult::answered() const { return m_state->answered; }

MethodChannel::MethodChannel(BinaryMessenger &messenger, std::string name)
    : m_messenger(messenger), m_name(std::move(name))
{
}

MethodChannel::~MethodChannel()
{
    // A released channel must not leave a handler behind that points into
    // objects that are going away.
    if (m_ownsHandler)
        m_messenger.setMessageHandler(m_name, {});
}

void MethodChannel::invokeMethod(const std::string &method, const EncodableValue &arguments,
                                 ResponseCallback onResponse)
{
    const auto message = StandardMethodCodec::encodeMethodCall({method, arguments});
    BinaryReply reply;
    if (onResponse) {
        reply = [onResponse = std::move(onResponse)](std::span<const uint8_t> bytes) {
            // Whatever a hostile or broken reply makes the decoder throw
            // (running out of memory included) ends here, as an error the
            // caller sees.
            MethodResponse response = MethodResponse::notImplemented();
            try {
                response = StandardMethodCodec::decodeEnvelope(bytes);
            } catch (const std::exception &e) {
                response = MethodResponse::error({"malformed_reply", e.what(), {}});
            } catch (...) {
                response = MethodResponse::error({"malformed_reply", "unknown exception", {}});
            }
            onResponse(response);
        };
    }
    m_messenger.send(m_name, message, std::move(reply));
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    if (!handler) {
        m_messenger.setMessageHandler(m_name, {});
        m_ownsHandler = false;
        return;
    }
    m_ownsHandler = true;
    m_messenger.setMessageHandler(
        m_name, [handler = std::move(handler)](std::span<const uint8_t> message, BinaryReply reply) {
            MethodResult result(std::move(reply));
            MethodCall call;
            try {
                call = StandardMethodCodec::decodeMethodCall(message);
            } catch (const std::exception &e) {
                answerError(result, "malformed_call", e.what());
                return;
            } catch (...) {
                answerError(result, "malformed_call", "unknown exception");
                return;
            }
            try {
                handler(call, result);
            } catch (const std::exception &e) {
                answerError(result, "handler_exception", e.what());
            } catch (...) {
                answerError(result, "handler_exception", "unknown exception");
            }
        });
}

} // namespace engine
