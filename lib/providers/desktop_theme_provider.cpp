#include "providers/desktop_theme_provider.h"

#include "ui/core/desktop_palette.h"
#include "ui/core/root_providers.h"
#include "utils/qml_singleton.h"

AppThemeColors DesktopThemeProvider::colorsFor(bool dark) const
{
    return DesktopDesign::palette(dark, ThemeProvider::colorsFor(dark), activeTheme().id);
}

DesktopThemeProvider *DesktopThemeProvider::create(QQmlEngine *, QJSEngine *)
{
    RootProviders *providers = RootProviders::current();
    return providers ? exposeToQml(*providers->themeProvider()) : nullptr;
}

#include "moc_desktop_theme_provider.cpp"
