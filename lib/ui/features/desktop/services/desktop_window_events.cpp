/*
 * Counts two tray calls from the host and signals each new count. listen() ties the single events
 * object to the shared channel holder; the handler it installs raises a counter before emitting,
 * so a slot that reads the counter sees the new number.
 */
#include "ui/features/desktop/services/desktop_window_events.h"

#include "data/services/host_channels/host_channels.h"

DesktopWindowEvents &DesktopWindowEvents::instance()
{
    static DesktopWindowEvents events;
    return events;
}

void DesktopWindowEvents::listen()
{
    DesktopWindowEvents &self = instance();
    HostChannels *channels = HostChannels::shared();
    // A different holder passes this check and gets the handler too.
    if (!channels || self.m_listeningOn == channels)
        return;
    self.m_listeningOn = channels;
    channels->tray().setMethodCallHandler([&self](const engine::MethodCall &call, engine::MethodResult result) {
        // Every call gets its answer, known or not, before anyone hears of it.
        result.success();
        if (call.method == "windowClosed") {
            ++self.m_closed;
            emit self.closedChanged();
        } else if (call.method == "openPreferences") {
            ++self.m_preferencesRequested;
            emit self.preferencesRequestedChanged();
        }
    });
}

#include "moc_desktop_window_events.cpp"
