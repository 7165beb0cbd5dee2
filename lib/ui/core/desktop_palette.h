#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_theme_colors.h"

// The named colour roles of the desktop edition, derived from the chosen
// colour theme and the brightness. "emerald_teal" has a hand-tuned table;
// every other theme is derived from its own palette with contrast checks.
struct DesktopPalette {
    Q_GADGET
    QML_VALUE_TYPE(desktopPalette)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(QColor base MEMBER base CONSTANT)
    Q_PROPERTY(QColor sidebar MEMBER sidebar CONSTANT)
    Q_PROPERTY(QColor card MEMBER card CONSTANT)
    Q_PROPERTY(QColor raised MEMBER raised CONSTANT)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor line MEMBER line CONSTANT)
    Q_PROPERTY(QColor lineStrong MEMBER lineStrong CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor text2 MEMBER text2 CONSTANT)
    Q_PROPERTY(QColor text3 MEMBER text3 CONSTANT)
    Q_PROPERTY(QColor highlight MEMBER highlight CONSTANT)
    Q_PROPERTY(QColor highlightSoft MEMBER highlightSoft CONSTANT)
    Q_PROPERTY(QColor onHighlight MEMBER onHighlight CONSTANT)
    Q_PROPERTY(QColor positive MEMBER positive CONSTANT)
    Q_PROPERTY(QColor positiveText MEMBER positiveText CONSTANT)
    Q_PROPERTY(QColor positiveSoft MEMBER positiveSoft CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)

public:
    bool dark = false;
    QColor base;
    QColor sidebar;
    QColor card;
    QColor raised;
    QColor fill;
    QColor line;
    QColor lineStrong;
    QColor text;
    QColor text2;
    QColor text3;
    QColor highlight;
    QColor highlightSoft;
    QColor onHighlight;
    QColor positive;
    QColor positiveText;
    QColor positiveSoft;
    QColor danger;

    friend bool operator==(const DesktopPalette &, const DesktopPalette &) = default;

    static DesktopPalette resolve(bool dark, const AppThemeColors &colors, const QString &themeId);
    // The foreground, moved toward black or white (whichever the background
    // favours) in twenty steps until it reaches 4.5:1 against the background.
    static QColor _readableOn(const QColor &foreground, const QColor &background);
};
Q_DECLARE_METATYPE(DesktopPalette)

// Turns the desktop roles back into a theme palette, so that every screen,
// phone screens included, gets desktop-tuned colours on Windows.
class DesktopDesign {
public:
    static AppThemeColors palette(bool dark, const AppThemeColors &colors, const QString &themeId);
};
