#pragma once

#include <QCoroTask>

namespace engine {
class MethodChannel;
}

// What the prayer alerts ask of the Windows host over the tray channel. Each
// call fails when the host answers with an error (PlatformChannelError keeps
// its code, "audio_path" or "audio_playback") or has no handler
// (MissingPluginError).
class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Starts the short azan clip without waiting for it to end.
    virtual QCoro::Task<> playAzan() = 0;
    // Stops any sound the host plays.
    virtual QCoro::Task<> stopAzan() = 0;
    // Shows and activates the main window.
    virtual QCoro::Task<> open() = 0;
};

// Over a tray channel; without one, over the shared holder's tray channel,
// looked up at each call.
class TrayHostBridge : public HostBridge {
public:
    explicit TrayHostBridge(engine::MethodChannel *channel = nullptr) : m_channel(channel) {}

    QCoro::Task<> playAzan() override;
    QCoro::Task<> stopAzan() override;
    QCoro::Task<> open() override;

private:
    QCoro::Task<> call(const char *method);

    engine::MethodChannel *m_channel;
};
