#pragma once

#include <QString>
#include <QStringList>

#include "app/app_launcher.h"

// The runner's command line: "--phone" for the phone edition and
// "--screenshot FILE" to render the first frame to a PNG and exit.
struct RunnerOptions {
    app::Edition edition = app::Edition::Desktop;
    QString screenshotPath;
    QString error; // non-empty when the command line was not understood

    static RunnerOptions parse(const QStringList &arguments);
};
