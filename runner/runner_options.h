#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "app/app_launcher.h"

// The runner's command line: "--phone" for the phone edition,
// "--screenshot FILE" to render the first frame to a PNG and exit, and
// "--host-port PORT" to wait on 127.0.0.1:PORT for the Windows host (0 picks a
// free port) and run the application as that host's engine; "--gallery"
// shows the kit gallery instead of the application.
struct RunnerOptions {
    app::Edition edition = app::Edition::Desktop;
    QString screenshotPath;
    bool gallery = false;
    std::optional<quint16> hostPort;
    QString error; // non-empty when the command line was not understood

    static RunnerOptions parse(const QStringList &arguments);
};
