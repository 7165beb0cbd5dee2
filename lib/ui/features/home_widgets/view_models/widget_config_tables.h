#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One choice of a selector: the id stored, what it shows, and for the
// colour choices the colours drawn.
struct WidgetConfigOption {
    QString id;
    QString label;
    QString description;
    QString icon;
    // The colour's own swatch; for a text colour the text drawn on its sample.
    QColor color;
    QColor sampleBackground;
};

// The choices of each selector on the configuration screen.
namespace WidgetConfigTables {
const QList<WidgetConfigOption> &twoThemes();
const QList<WidgetConfigOption> &fourThemes();
const QList<WidgetConfigOption> &lockScreenThemes();
const QList<WidgetConfigOption> &colors();
const QList<WidgetConfigOption> &textColors();
const QList<WidgetConfigOption> &layouts();
const QList<WidgetConfigOption> &highlightStyles();
// The iOS widgets call "Time + Countdown" "both".
QList<WidgetConfigOption> displayModes(bool ios);
} // namespace WidgetConfigTables
