/*
 * Reads and sets the Windows sign-in start setting by awaiting calls on the host's startup
 * channel; nothing is cached here, so each read asks the host again.
 */
#include "ui/features/desktop/services/windows_launch_at_login_service.h"

#include "data/services/host_channels/host_channels.h"

WindowsLaunchAtLoginService &WindowsLaunchAtLoginService::instance()
{
    static WindowsLaunchAtLoginService service;
    return service;
}

HostChannels &WindowsLaunchAtLoginService::channels() const
{
    // A holder given at construction wins over the shared one; with neither, the throw reaches
    // whoever awaits the call.
    HostChannels *host = m_channels ? m_channels : HostChannels::shared();
    if (!host)
        throw MissingPluginError("No host channels for the Windows sign-in setting");
    return *host;
}

QCoro::Task<bool> WindowsLaunchAtLoginService::isEnabled()
{
    QCoro::Task<engine::EncodableValue> call = invokeHostMethod(channels().startup(), "isEnabled");
    const engine::EncodableValue answer = co_await call;
    // An answer that holds no bool gives a null pointer here, which reads as off.
    const bool *enabled = answer.getIf<bool>();
    co_return enabled && *enabled;
}

QCoro::Task<> WindowsLaunchAtLoginService::setEnabled(bool enabled)
{
    const engine::EncodableMap arguments{{std::string("enabled"), enabled}};
    QCoro::Task<engine::EncodableValue> call = invokeHostMethod(channels().startup(), "setEnabled", arguments);
    co_await call;
}
