#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_theme_colors.h"
#include "ui/core/desktop_palette.h"

class ThemeProvider;

// The theme in force at one item, as the attached property Theme:
// Theme.colors and Theme.dark follow the root's theme provider, and
// "Theme.mode: Theme.Dark" (or Light) on an item puts it and everything
// below it in that brightness, as the gallery's side-by-side halves and a
// theme preview need.
class ThemeScope : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_UNCREATABLE("Theme is only available as an attached property.")
    QML_ATTACHED(ThemeScope)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY changed)
    Q_PROPERTY(AppThemeColors colors READ colors NOTIFY changed)
    // The desktop roles in force here.
    Q_PROPERTY(DesktopPalette desktopPalette READ desktopPalette NOTIFY changed)

public:
    enum Mode { Inherit, Light, Dark };
    Q_ENUM(Mode)

    explicit ThemeScope(QObject *owner);

    static ThemeScope *qmlAttachedProperties(QObject *owner) { return new ThemeScope(owner); }

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool isDark() const;
    AppThemeColors colors() const;
    DesktopPalette desktopPalette() const { return desktopPaletteAt(m_owner); }

    // For C++ callers (ThemeColors): the brightness and palette in force at
    // an object, read once, without following later changes.
    static bool isDarkAt(QObject *context);
    static AppThemeColors colorsAt(QObject *context);
    static DesktopPalette desktopPaletteAt(QObject *context);

signals:
    void modeChanged();
    void changed();

private:
    static ThemeProvider *rootProvider();
    void notifyDescendants();

    QObject *m_owner;
    QPointer<ThemeProvider> m_provider;
    Mode m_mode = Inherit;
};
