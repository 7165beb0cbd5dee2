#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "app/app_launcher.h"

// The runner's command line: "--phone" for the phone edition,
// "--screenshot FILE" to render the first frame to a PNG and exit, and
// "--host-exe FILE" to start that Windows host under Wine and run the
// application as its engine, over a link on 127.0.0.1 ("--host-port PORT"
// picks the port; without it, or with 0, a free one); "--gallery" shows the
// kit gallery instead of the application; "--automation" (test builds only)
// takes commands for the window on standard input (see AutomationDriver). The runner starts the host itself
// because only the host it starts learns the link's secret. One plain
// argument is a link (the sign-in return): a runner already running takes
// it, else this one starts with it. "--background-task NAME [ARG]" runs one
// background entry without a window and exits with its answer (0 true,
// 1 false, 2 no such entry); "--widget-dump" prints the widget storage.
struct RunnerOptions {
    Edition edition = Edition::Desktop;
    QString screenshotPath;
    bool gallery = false;
    bool automation = false;
    std::optional<quint16> hostPort; // set whenever hostExecutable is
    QString hostExecutable;
    QString link;
    QString backgroundTask;
    std::optional<QString> backgroundArgument;
    bool widgetDump = false;
    QString error; // non-empty when the command line was not understood

    static RunnerOptions parse(const QStringList &arguments);
};
