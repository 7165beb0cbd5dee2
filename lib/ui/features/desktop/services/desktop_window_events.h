#pragma once

#include <QObject>

class HostChannels;

// The host's two window events on the tray channel: the main window was
// hidden to the notification area, and the tray menu asked for Preferences.
// Each raises its counter; the shell follows the counters.
class DesktopWindowEvents : public QObject {
    Q_OBJECT
public:
    static DesktopWindowEvents &instance();

    static int closed() { return instance().m_closed; }
    static int preferencesRequested() { return instance().m_preferencesRequested; }
    // Installs the handler on the process's tray channel once; later calls do
    // nothing. Without channels (no host) it waits for a later call.
    static void listen();

signals:
    void closedChanged();
    void preferencesRequestedChanged();

private:
    int m_closed = 0;
    int m_preferencesRequested = 0;
    // The holder whose tray channel has the handler.
    HostChannels *m_listeningOn = nullptr;
};
