#pragma once

#include <QList>
#include <QString>

// A switch of a section: its texts and the option it flips (the name of the
// configuration model's property).
struct WidgetConfigSwitch {
    QString title;
    QString subtitle;
    QString field;

    friend bool operator==(const WidgetConfigSwitch &, const WidgetConfigSwitch &) = default;
};

// One option section of the configuration screen: a header (title and icon)
// over one control. A note has only its text, as its title.
struct WidgetConfigSection {
    enum Control {
        Note,
        TwoThemes,
        FourThemes,
        LockScreenThemes,
        Colors,
        TextColors,
        Layouts,
        DisplayModes,
        HighlightStyles,
        Switches,
        IosAccent,
        // The preview card of a home-screen or lock-screen widget.
        Preview,
        // The gallery of an iOS widget's sizes.
        IosPreview,
    };

    Control control = Note;
    QString title;
    QString icon;
    QList<WidgetConfigSwitch> switches;

    friend bool operator==(const WidgetConfigSection &, const WidgetConfigSection &) = default;
};

// What the configuration screen shows for each configuration key.
namespace WidgetConfigSections {
// The sections in the order shown.
QList<WidgetConfigSection> forKey(const QString &configKey);
// The gallery's name for a widget it lists, "Widget" for a key of no known widget.
QString typeName(const QString &configKey);
QString typeIcon(const QString &configKey);
} // namespace WidgetConfigSections
