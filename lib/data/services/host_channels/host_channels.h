#pragma once

#include <QCoroTask>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/binary_messenger.h"
#include "engine/encodable_value.h"
#include "engine/method_channel.h"

// The host has no handler for the method (a build or run without the
// Windows host).
class MissingPluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host answered with an error: its code ("bad_args", "audio_path", ...),
// message and details.
class PlatformChannelError : public std::runtime_error {
public:
    PlatformChannelError(std::string code, std::string message, engine::EncodableValue details = {});

    const std::string &code() const { return m_code; }
    const std::string &message() const { return m_message; }
    const engine::EncodableValue &details() const { return m_details; }

private:
    std::string m_code;
    std::string m_message;
    engine::EncodableValue m_details;
};

// The host's answer could not be decoded.
class MalformedReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's ends of the three method channels to the Windows host,
// over the messenger the host gave the engine. Start-up creates the one
// holder and shares it.
class HostChannels {
public:
    static constexpr const char *kTrayChannel = "com.yarrowbyte.miqvera/windows_tray";
    static constexpr const char *kWidgetChannel = "com.yarrowbyte.miqvera/windows_floating_widget";
    static constexpr const char *kStartupChannel = "com.yarrowbyte.miqvera/windows_startup";

    explicit HostChannels(engine::BinaryMessenger &messenger);
    HostChannels(const HostChannels &) = delete;
    HostChannels &operator=(const HostChannels &) = delete;

    engine::MethodChannel &tray() { return m_tray; }
    engine::MethodChannel &widget() { return m_widget; }
    engine::MethodChannel &startup() { return m_startup; }

    // The process's holder, set by start-up (and by tests); null until then.
    static HostChannels *shared();
    static void setShared(HostChannels *channels);

private:
    engine::MethodChannel m_tray;
    engine::MethodChannel m_widget;
    engine::MethodChannel m_startup;
};

// Calls a method on a channel and answers the host's value. Throws
// MissingPluginError when the host has no handler, PlatformChannelError when
// it answers with an error, MalformedReplyError when its answer is not a
// reply at all.
QCoro::Task<engine::EncodableValue> invokeHostMethod(engine::MethodChannel &channel, std::string method,
                                                     engine::EncodableValue arguments = {});

// The same for sends whose failure costs nothing: a missing handler and a
// host error are swallowed and answer false; true when the host answered
// success. A malformed answer still reaches the caller.
QCoro::Task<bool> sendToHost(engine::MethodChannel &channel, std::string method, engine::EncodableValue arguments = {});
