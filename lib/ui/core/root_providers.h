#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <unordered_map>

class DesktopThemeProvider;
class AmbientProvider;
class AppModeProvider;

// The objects provided above every screen. Each is created on its first
// lookup (so one that no screen asks for never starts its work) and lives as
// long as the root.
class RootProviders {
public:
    RootProviders();
    ~RootProviders();

    DesktopThemeProvider *themeProvider();
    AmbientProvider *ambientProvider();
    AppModeProvider *appModeProvider();

    // A place for an object that a family of screens shares for the root's
    // lifetime (the desktop's day), made by that family on its first lookup
    // and keyed by the address of something of its own. The root only keeps
    // it, so it knows nothing of the screens above it. Kept objects go before
    // the providers, which they may use.
    std::shared_ptr<void> &kept(const void *key);

    // The providers of the running root, or null.
    static RootProviders *current();
    static void setCurrent(RootProviders *providers);
    // The running root's theme, or null without a root.
    static DesktopThemeProvider *currentTheme();

private:
    std::unique_ptr<DesktopThemeProvider> m_theme;
    std::unique_ptr<AmbientProvider> m_ambient;
    std::unique_ptr<AppModeProvider> m_appMode;
    std::unordered_map<const void *, std::shared_ptr<void>> m_kept;
};
