/*
 * Forwards the three host requests as method calls over the tray channel, discarding the reply's
 * value but letting failures reach whoever awaits the task.
 */
#include "data/services/windows_alerts/host_bridge.h"

#include "data/services/host_channels/host_channels.h"

QCoro::Task<> TrayHostBridge::playAzan() { return call("playAzan"); }

QCoro::Task<> TrayHostBridge::stopAzan() { return call("stopAzan"); }

QCoro::Task<> TrayHostBridge::open() { return call("open"); }

QCoro::Task<> TrayHostBridge::call(const char *method)
{
    // A shared channel is not stored in m_channel, so the next call looks it up again.
    engine::MethodChannel *channel = m_channel;
    if (!channel) {
        HostChannels *shared = HostChannels::shared();
        if (!shared)
            throw MissingPluginError(std::string("No host channels for method ") + method);
        channel = &shared->tray();
    }
    // The host's methods take an empty map.
    QCoro::Task<engine::EncodableValue> reply = invokeHostMethod(*channel, method, engine::EncodableMap{});
    co_await std::move(reply);
}
