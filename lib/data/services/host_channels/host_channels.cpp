/*
 * Turns the callback style of the method channels into coroutines. invokeHostMethod sends the
 * call, waits on a small shared state that the reply callback fills, and then returns the host's
 * value or throws an exception that tells the kinds of failure apart. sendToHost builds on it and
 * reduces two of those failures to false. The process-wide holder is a plain pointer that must be
 * set before shared() is of use.
 */
#include "data/services/host_channels/host_channels.h"

#include <coroutine>
#include <optional>
#include <utility>

namespace {

// The pointer is not owned: nothing here deletes the holder, so whoever sets it keeps it alive
// while it is shared.
HostChannels *&sharedChannels()
{
    static HostChannels *channels = nullptr;
    return channels;
}

// Where the reply to one call meets the coroutine waiting for it. The reply
// may come inside invokeMethod (a messenger without a dispatcher) or later.
struct PendingReply {
    std::optional<engine::MethodResponse> response;
    std::coroutine_handle<> waiter;
};

struct ReplyAwaitable {
    std::shared_ptr<PendingReply> pending;

    // True when the reply came inside invokeMethod; the coroutine then goes on without suspending,
    // as nobody would be left to resume it.
    bool await_ready() const noexcept { return pending->response.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { pending->waiter = handle; }
    engine::MethodResponse await_resume() const { return *pending->response; }
};

// The channel reports an answer it could not decode under this code.
constexpr const char *kMalformedReplyCode = "malformed_reply";

} // namespace

PlatformChannelError::PlatformChannelError(std::string code, std::string message, engine::EncodableValue details)
    : std::runtime_error("PlatformException(" + code + ", " + message + ")"),
      m_code(std::move(code)),
      m_message(std::move(message)),
      m_details(std::move(details))
{
}

HostChannels::HostChannels(engine::BinaryMessenger &messenger)
    : m_tray(messenger, kTrayChannel), m_widget(messenger, kWidgetChannel), m_startup(messenger, kStartupChannel)
{
}

HostChannels *HostChannels::shared() { return sharedChannels(); }

void HostChannels::setShared(HostChannels *channels) { sharedChannels() = channels; }

QCoro::Task<engine::EncodableValue> invokeHostMethod(engine::MethodChannel &channel, std::string method,
                                                     engine::EncodableValue arguments)
{
    auto pending = std::make_shared<PendingReply>();
    channel.invokeMethod(method, arguments, [pending](const engine::MethodResponse &response) {
        // Only the first reply counts; a later one must not replace a response already handed
        // over.
        if (pending->response)
            return;
        // Stored before the resume, because the coroutine reads the response as soon as it runs
        // again. Without a waiter the reply came early, and await_ready finds it.
        pending->response = response;
        if (std::coroutine_handle<> waiter = std::exchange(pending->waiter, {}))
            waiter.resume();
    });
    ReplyAwaitable reply{pending};
    const engine::MethodResponse response = co_await reply;

    if (response.isNotImplemented())
        throw MissingPluginError("No implementation found for method " + method + " on channel " + channel.name());
    if (response.isError()) {
        const engine::MethodError &error = response.error();
        // Tested before the general error, or sendToHost would swallow a malformed reply as a
        // PlatformChannelError.
        if (error.code == kMalformedReplyCode)
            throw MalformedReplyError("Malformed reply to " + method + " on channel " + channel.name() + ": " +
                                      error.message);
        throw PlatformChannelError(error.code, error.message, error.details);
    }
    const engine::EncodableValue value = response.value();
    co_return value;
}

QCoro::Task<bool> sendToHost(engine::MethodChannel &channel, std::string method, engine::EncodableValue arguments)
{
    try {
        QCoro::Task<engine::EncodableValue> call = invokeHostMethod(channel, std::move(method), std::move(arguments));
        co_await std::move(call);
    } catch (const MissingPluginError &) {
        co_return false;
    } catch (const PlatformChannelError &) {
        co_return false;
    }
    co_return true;
}
