#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "ui/core/app_theme.h"
#include "ui/core/desktop_palette.h"

class Preferences;

// The user's colour theme, display mode and text size: loaded from the
// preferences when it is created, saved on every change, and handed to every
// screen as the palette of the effective theme in the effective brightness.
// A theme can be previewed without being saved.
class ThemeProvider : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ThemeMode themeMode READ themeMode NOTIFY changed)
    Q_PROPERTY(AppTheme currentTheme READ currentTheme NOTIFY changed)
    Q_PROPERTY(bool previewing READ isPreviewing NOTIFY changed)
    Q_PROPERTY(AppTheme activeTheme READ activeTheme NOTIFY changed)
    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY changed)
    Q_PROPERTY(AppThemeColors colors READ colors NOTIFY changed)
    Q_PROPERTY(double fontScale READ fontScale NOTIFY changed)
    Q_PROPERTY(QString fontScalePercentage READ fontScalePercentage NOTIFY changed)
    // The desktop roles of the active theme (the preview first) in the
    // effective brightness.
    Q_PROPERTY(DesktopPalette desktopPalette READ desktopPalette NOTIFY changed)

public:
    // Stored by index under "theme_mode", so the order is fixed.
    enum ThemeMode { System, Light, Dark };
    Q_ENUM(ThemeMode)

    static constexpr double kMinFontScale = 0.8;
    static constexpr double kMaxFontScale = 1.0;

    // Whether the platform currently reports a dark appearance.
    using PlatformBrightness = std::function<bool()>;

    // Loads the saved choices at once; a null store leaves the defaults.
    explicit ThemeProvider(Preferences *preferences, QObject *parent = nullptr);
    ThemeProvider(Preferences *preferences, PlatformBrightness platformIsDark, QObject *parent = nullptr);

    ThemeMode themeMode() const { return m_mode; }
    const AppTheme &currentTheme() const { return m_current; }
    bool isPreviewing() const { return m_preview.has_value(); }
    // The preview theme while there is one, else the current theme.
    const AppTheme &activeTheme() const { return m_preview ? *m_preview : m_current; }
    double fontScale() const { return m_fontScale; }

    bool isDarkMode() const;
    // The active theme's palette in the effective brightness.
    AppThemeColors colors() const { return colorsFor(isDarkMode()); }
    // The active theme's palette in the given brightness.
    virtual AppThemeColors colorsFor(bool dark) const;
    // "85%" for 0.85.
    QString fontScalePercentage() const;
    DesktopPalette desktopPalette() const { return desktopPaletteFor(isDarkMode()); }
    // The desktop roles of the active theme in the given brightness.
    DesktopPalette desktopPaletteFor(bool dark) const;
    // The desktop roles of any theme, for the tiles that show other themes.
    Q_INVOKABLE static DesktopPalette resolve(bool dark, const QString &themeId);

    Q_INVOKABLE void setThemeMode(ThemeMode mode);
    // Applies the theme at once; answers whether it was also stored, so a
    // screen can tell the user that the choice will not survive a restart.
    bool setColorTheme(const AppTheme &theme);
    Q_INVOKABLE void setColorThemeById(const QString &id) { setColorTheme(AppThemes::getThemeById(id)); }
    // Clamped to 0.8 to 1.0; a value that is not a finite number is ignored.
    Q_INVOKABLE void setFontScale(double scale);

    void previewTheme(const AppTheme &theme);
    Q_INVOKABLE void previewThemeById(const QString &id) { previewTheme(AppThemes::getThemeById(id)); }
    Q_INVOKABLE void cancelPreview();
    // Applies and stores the preview; false only when storing it failed
    // (without a preview there is nothing to store).
    Q_INVOKABLE bool applyPreviewedTheme();

    // Reads the saved choices and notifies; the constructor runs it. A value
    // that cannot be used (a mode index out of range, a wrong type) leaves
    // the remaining choices at their defaults, leaves a breadcrumb and
    // notifies nobody.
    void _loadTheme();

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes one preference; a failure becomes a breadcrumb with the prefix.
    bool save(const QString &prefix, const std::function<bool(Preferences &)> &write);

    Preferences *m_preferences;
    PlatformBrightness m_platformIsDark;
    ThemeMode m_mode = System;
    AppTheme m_current;
    std::optional<AppTheme> m_preview;
    double m_fontScale = kMinFontScale;
};
