#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_theme_colors.h"

class ThemeProvider;

// The Quran screens' colours: the theme's palette in its brightness and the
// three colours derived from it. Built afresh wherever it is drawn, so a
// theme change recolours everything at the next build.
struct QuranPalette {
    Q_GADGET
    QML_VALUE_TYPE(quranPalette)
    Q_PROPERTY(AppThemeColors colors MEMBER colors CONSTANT)
    Q_PROPERTY(bool isDark MEMBER isDark CONSTANT)
    Q_PROPERTY(QColor tint READ tint CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)

public:
    // Text and icons on a primary-coloured fill: a soft white wherever it
    // reads, else the theme's own on-primary ink (the night palettes' light
    // primaries).
    static constexpr QRgb kOnPrimary = 0xFFF5F5F5;

    AppThemeColors colors;
    bool isDark = false;

    static QuranPalette of(const ThemeProvider &theme);
    static QuranPalette of(const AppThemeColors &colors, bool dark);

    // The soft fill behind icons, pills and cards.
    QColor tint() const;
    // Hairlines and progress tracks.
    QColor border() const;
    // Accent text and icons on neutral ground.
    QColor accent() const;
    QColor onPrimary() const;

    friend bool operator==(const QuranPalette &, const QuranPalette &) = default;
};
Q_DECLARE_METATYPE(QuranPalette)
