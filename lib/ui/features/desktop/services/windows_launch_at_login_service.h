#pragma once

#include <QCoroTask>

class HostChannels;

// Whether Windows starts the application when the user signs in. The host
// owns the registry value; this asks it over the startup channel, and every
// failure of the host, or its absence, reaches the caller.
class WindowsLaunchAtLoginService {
public:
    // Null: the process's shared holder, looked up at each call.
    explicit WindowsLaunchAtLoginService(HostChannels *channels = nullptr) : m_channels(channels) {}

    static WindowsLaunchAtLoginService &instance();

    // No answer from the host counts as off.
    QCoro::Task<bool> isEnabled();
    QCoro::Task<> setEnabled(bool enabled);

private:
    HostChannels &channels() const;

    HostChannels *m_channels;
};
