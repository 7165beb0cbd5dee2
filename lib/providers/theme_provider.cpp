/*
 * Keeps three choices in memory and works out colours from them on request, so nothing derived has
 * to be kept in step. The setters follow one order: change the member, write it through save(),
 * then emit changed(), so a failed write never undoes what the user sees. A preview lives beside
 * the current theme and wins in activeTheme() until it is applied or cancelled. In system mode the
 * brightness is asked of the platform on each read, and the event filter tells the screens when to
 * read again.
 */
#include "providers/theme_provider.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "preferences/preferences.h"
#include "utils/crash_reporter.h"

namespace {

const QString kThemeModeKey = QStringLiteral("theme_mode");
const QString kColorThemeKey = QStringLiteral("color_theme_id");
const QString kFontScaleKey = QStringLiteral("font_scale");

// Qt 6.4 has no colour-scheme hint yet; a platform in dark mode gives the
// application a palette whose window is darker than its text.
bool paletteLooksDark()
{
    // Only the relation of the two lightness values counts: a window at 30 under text at 220 is
    // dark, and equal values count as light.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace

// Passes the function itself, not its result, so a palette that changes later is seen at the next
// isDarkMode() call.
ThemeProvider::ThemeProvider(Preferences *preferences, QObject *parent)
    : ThemeProvider(preferences, paletteLooksDark, parent)
{
}

// The store is held as a plain pointer and not deleted here, so it must outlive the provider. The
// default theme is set first because loading may leave it untouched.
ThemeProvider::ThemeProvider(Preferences *preferences, PlatformBrightness platformIsDark, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_platformIsDark(std::move(platformIsDark)),
      m_current(AppThemes::defaultTheme())
{
    // In system mode the palette follows the platform's appearance.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // Nobody can be connected to changed() yet, so the signal of this first load reaches no one;
    // readers get the loaded values from the getters.
    _loadTheme();
}

// An explicit mode wins over the platform. System mode without a brightness function answers
// light.
bool ThemeProvider::isDarkMode() const
{
    switch (m_mode) {
    case Dark:
        return true;
    case Light:
        return false;
    case System:
        break;
    }
    return m_platformIsDark && m_platformIsDark();
}

AppThemeColors ThemeProvider::colorsFor(bool dark) const
{
    const AppTheme &theme = activeTheme();
    return dark ? theme.dark : theme.light;
}

DesktopPalette ThemeProvider::desktopPaletteFor(bool dark) const
{
    // The theme's own colours: the desktop roles are derived from them, not
    // from the palette this provider hands the screens.
    const AppTheme &theme = activeTheme();
    return DesktopPalette::resolve(dark, dark ? theme.dark : theme.light, theme.id);
}

// Static, so it ignores the current theme and any preview. The id passed on is that of the theme
// found, not the text asked for.
DesktopPalette ThemeProvider::resolve(bool dark, const QString &themeId)
{
    const AppTheme theme = AppThemes::getThemeById(themeId);
    return DesktopPalette::resolve(dark, dark ? theme.dark : theme.light, theme.id);
}

QString ThemeProvider::fontScalePercentage() const
{
    // Rounds instead of truncating, so a product just below a whole number does not lose a
    // percent.
    return QString::number(qRound(m_fontScale * 100)) + QLatin1Char('%');
}

// Reads mode, theme and scale in that order, and the first bad value ends the reading. What was
// read before it stays: a good mode followed by a bad theme id gives the saved mode with the
// default theme and default scale.
void ThemeProvider::_loadTheme()
{
    try {
        if (!m_preferences)
            throw std::runtime_error("no preferences store");
        const QVariant mode = m_preferences->get(kThemeModeKey);
        if (mode.isValid()) {
            const auto index = m_preferences->getInt(kThemeModeKey);
            if (!index)
                throw std::runtime_error("theme_mode is not an integer");
            // Checked before the cast, as an enum made from any integer would pass unnoticed: 0 to
            // 2 are accepted, 3 or -1 throws.
            if (*index < System || *index > Dark)
                throw std::out_of_range("theme_mode " + std::to_string(*index) + " is not a theme mode");
            m_mode = ThemeMode(*index);
        }
        if (m_preferences->containsKey(kColorThemeKey)) {
            const auto id = m_preferences->getString(kColorThemeKey);
            if (!id)
                throw std::runtime_error("color_theme_id is not a text");
            m_current = AppThemes::getThemeById(*id);
        }
        if (m_preferences->containsKey(kFontScaleKey)) {
            const auto scale = m_preferences->getDouble(kFontScaleKey);
            if (!scale)
                throw std::runtime_error("font_scale is not a number");
            // A NaN would show as "-2147483648%" and scale every text by nothing.
            if (!std::isfinite(*scale))
                throw std::runtime_error("font_scale is not a finite number");
            m_fontScale = *scale;
        }
        emit changed();
    } catch (const std::exception &error) {
        CrashReporter::log(QStringLiteral("Error loading theme: ") + QString::fromUtf8(error.what()));
    }
}

// The empty failure text stands for success. The callback runs only with a store present, so it
// may use its reference freely.
bool ThemeProvider::save(const QString &prefix, const std::function<bool(Preferences &)> &write)
{
    QString failure;
    if (!m_preferences)
        failure = QStringLiteral("no preferences store");
    else if (!write(*m_preferences))
        failure = QStringLiteral("the preferences store did not accept the value");
    if (failure.isEmpty())
        return true;
    CrashReporter::log(prefix + failure);
    return false;
}

void ThemeProvider::setThemeMode(ThemeMode mode)
{
    if (mode < System || mode > Dark)
        return;
    m_mode = mode;
    save(QStringLiteral("Error saving theme mode: "),
         [mode](Preferences &preferences) { return preferences.setInt(kThemeModeKey, mode); });
    // The choice is in force even when it could not be saved, so the screens
    // must show it.
    emit changed();
}

bool ThemeProvider::setColorTheme(const AppTheme &theme)
{
    // The choice takes effect and the preview ends before the write, so a full store still leaves
    // the new theme on screen for this run.
    m_current = theme;
    m_preview.reset();
    const bool stored = save(QStringLiteral("Error saving color theme: "), [&theme](Preferences &preferences) {
        return preferences.setString(kColorThemeKey, theme.id);
    });
    emit changed();
    return stored;
}

void ThemeProvider::setFontScale(double scale)
{
    // Clamping keeps a NaN as it is; no text size can come of it.
    if (!std::isfinite(scale))
        return;
    // 1.3 becomes 1.0 and 0.5 becomes 0.8; the clamped value is the one stored.
    m_fontScale = std::clamp(scale, kMinFontScale, kMaxFontScale);
    const double stored = m_fontScale;
    save(QStringLiteral("Error saving font scale: "),
         [stored](Preferences &preferences) { return preferences.setDouble(kFontScaleKey, stored); });
    emit changed();
}

// Leaves the current theme and the store alone, which is what lets cancelPreview() return to the
// old look by dropping one member.
void ThemeProvider::previewTheme(const AppTheme &theme)
{
    m_preview = theme;
    emit changed();
}

void ThemeProvider::cancelPreview()
{
    m_preview.reset();
    emit changed();
}

bool ThemeProvider::applyPreviewedTheme()
{
    if (!m_preview)
        return true;
    // The copy is needed: setColorTheme() takes a reference and resets the preview before it reads
    // the id to store, so a reference into the preview would dangle.
    const AppTheme theme = *m_preview;
    return setColorTheme(theme);
}

bool ThemeProvider::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, hence the check of
    // the receiver. With a fixed light or dark mode the platform's palette changes nothing here.
    // The event is passed on, not consumed.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange
        && m_mode == System)
        emit changed();
    return QObject::eventFilter(watched, event);
}

#include "moc_theme_provider.cpp"
