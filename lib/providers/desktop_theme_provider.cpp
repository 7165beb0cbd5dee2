/*
 * Derives the desktop palette from the base theme's colours and hands QML the provider that the
 * running root registered, through a plain function pointer, instead of constructing one.
 */
#include "providers/desktop_theme_provider.h"

#include "ui/core/desktop_palette.h"
#include "utils/qml_singleton.h"

AppThemeColors DesktopThemeProvider::colorsFor(bool dark) const
{
    // The qualified call fetches the base colours; an unqualified one would come back to this
    // override and recurse without end.
    return DesktopDesign::palette(dark, ThemeProvider::colorsFor(dark), activeTheme().id);
}

namespace {
DesktopThemeProvider::RunningLookup runningLookup = nullptr;
} // namespace

void DesktopThemeProvider::setRunningLookup(RunningLookup lookup) { runningLookup = lookup; }

DesktopThemeProvider *DesktopThemeProvider::create(QQmlEngine *, QJSEngine *)
{
    DesktopThemeProvider *running = runningLookup ? runningLookup() : nullptr;
    return running ? exposeToQml(*running) : nullptr;
}

#include "moc_desktop_theme_provider.cpp"
