#pragma once

#include <QString>

// The options of one widget as the configuration screen edits them, with
// what it shows before the stored ones are read. Which of them a widget
// uses, and under which keys, depends on its configuration key.
struct WidgetConfigValues {
    // "light", "dark", "glass_light", "glass_dark"; "transparent" or "glass"
    // on the lock screen.
    QString theme = QStringLiteral("dark");
    // A colour id; the accent on iOS keys, the text colour on lock-screen keys.
    QString color = QStringLiteral("green");
    QString layout = QStringLiteral("horizontal");
    // No control changes it: it goes back as it was read.
    QString style = QStringLiteral("compact");
    // "time", "countdown", "countdown_only"; "both" instead of "countdown" on
    // iOS keys.
    QString displayMode = QStringLiteral("time");
    bool showCountdown = true;
    QString highlightStyle = QStringLiteral("pill");
    bool dimPastPrayers = true;
    bool showHijriDate = false;
    bool showSunrise = true;
    bool showLargeCountdown = true;

    friend bool operator==(const WidgetConfigValues &, const WidgetConfigValues &) = default;
};
