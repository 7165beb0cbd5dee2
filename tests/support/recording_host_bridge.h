#pragma once

#include <QStringList>

#include <set>
#include <string>

#include "data/services/host_channels/host_channels.h"
#include "data/services/windows_alerts/host_bridge.h"

// Records the calls the alerts make of the host; a method named in failing
// fails as the host would, with the given error code ("audio_path", ...).
class RecordingHostBridge : public HostBridge {
public:
    QCoro::Task<> playAzan() override { return call(QStringLiteral("playAzan")); }
    QCoro::Task<> stopAzan() override { return call(QStringLiteral("stopAzan")); }
    QCoro::Task<> open() override { return call(QStringLiteral("open")); }

    // The calls in order.
    QStringList calls;
    std::set<QString> failing;
    std::string failureCode = "audio_playback";

private:
    QCoro::Task<> call(QString method)
    {
        calls << method;
        if (failing.count(method))
            throw PlatformChannelError(failureCode, "Could not play the Azan sound");
        co_return;
    }
};
