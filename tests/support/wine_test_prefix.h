#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// Wine keeps its prefix in the home folder unless told otherwise. A test run
// outside scripts/test (which makes a fresh prefix for every run) gets one in
// the temporary folder instead, the one the mingw build's tests use
// (cmake/wine-in-test-prefix); the processes the test starts inherit it.
inline void useTestWinePrefix()
{
    if (!qEnvironmentVariableIsEmpty("WINEPREFIX"))
        return;
    const QString prefix = QDir::tempPath() + QStringLiteral("/miqvera-wineprefix-") + QString::number(getuid());
    qputenv("WINEPREFIX", QFile::encodeName(prefix));
}
