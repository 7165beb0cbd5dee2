#pragma once

#include <QString>

// How a widget's configuration key is told apart: the key says which
// options the widget has and where they are stored.
class WidgetConfigFamily {
public:
    // The phone's own widgets of the other platform, keyed "ios_...".
    static bool isIos(const QString &key);
    // The home-screen content widgets, which keep their theme under a key of
    // their own.
    static bool isContent(const QString &key);
    static bool isLockScreen(const QString &key);
    // Where the widget's theme is stored.
    static QString themeKey(const QString &key);
};
