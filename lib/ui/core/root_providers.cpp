/*
 * Creates the app-wide providers on demand and keeps a pointer to the root that is running. Static
 * lookups, QML's theme among them, go through that pointer and give null while no root is set.
 * Constructing a root does not make it current; setCurrent does.
 */
#include "ui/core/root_providers.h"

#include "preferences/preferences.h"
#include "providers/ambient_provider.h"
#include "providers/app_mode_provider.h"
#include "providers/desktop_theme_provider.h"
#include "utils/service_locator.h"

namespace {
RootProviders *&currentProviders()
{
    static RootProviders *providers = nullptr;
    return providers;
}
} // namespace

RootProviders::RootProviders()
{
    // QML's ThemeProvider singleton is the running root's.
    DesktopThemeProvider::setRunningLookup([]() -> DesktopThemeProvider * {
        // Looks the root up at call time instead of capturing this, so the callback stays valid
        // after this root is destroyed.
        RootProviders *providers = current();
        return providers ? providers->themeProvider() : nullptr;
    });
}
RootProviders::~RootProviders()
{
    // Another root may have become current since; its pointer must stay.
    if (currentProviders() == this)
        currentProviders() = nullptr;
}

DesktopThemeProvider *RootProviders::themeProvider()
{
    if (!m_theme)
        m_theme = std::make_unique<DesktopThemeProvider>(Preferences::shared());
    return m_theme.get();
}

AmbientProvider *RootProviders::ambientProvider()
{
    if (!m_ambient) {
        m_ambient = std::make_unique<AmbientProvider>(sl.get<PrayerWindowRepository>());
        m_ambient->refresh();
        m_ambient->startAutoRefresh();
    }
    return m_ambient.get();
}

AppModeProvider *RootProviders::appModeProvider()
{
    if (!m_appMode) {
        m_appMode = std::make_unique<AppModeProvider>(AppMode::standard);
        m_appMode->load();
    }
    return m_appMode.get();
}

// A new key gets an empty pointer, which the caller fills through the reference; later insertions
// do not invalidate it.
std::shared_ptr<void> &RootProviders::kept(const void *key) { return m_kept[key]; }

RootProviders *RootProviders::current() { return currentProviders(); }
void RootProviders::setCurrent(RootProviders *providers) { currentProviders() = providers; }
DesktopThemeProvider *RootProviders::currentTheme() { return current() ? current()->themeProvider() : nullptr; }
