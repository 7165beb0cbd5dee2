#pragma once

#include <QtQml/qqmlregistration.h>

#include "providers/theme_provider.h"

class QJSEngine;
class QQmlEngine;

// The theme provider of the Windows edition: the same choices, with the
// palette re-derived by the desktop design system. QML reaches the running
// one as the singleton ThemeProvider.
class DesktopThemeProvider : public ThemeProvider {
    Q_OBJECT
    QML_NAMED_ELEMENT(ThemeProvider)
    QML_SINGLETON

public:
    using ThemeProvider::ThemeProvider;

    AppThemeColors colorsFor(bool dark) const override;

    // The running root's provider, as the lookup the root sets gives it; null
    // (and a QML error) when no root is running.
    static DesktopThemeProvider *create(QQmlEngine *, QJSEngine *);
    using RunningLookup = DesktopThemeProvider *(*)();
    static void setRunningLookup(RunningLookup lookup);
};
