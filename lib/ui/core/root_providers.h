#pragma once

#include <QObject>

#include <functional>
#include <memory>

class DesktopThemeProvider;
class AmbientProvider;
class AppModeProvider;
class TodayViewModel;

// The four objects provided above every screen. Each is created on its first
// lookup (so one that no screen asks for never starts its work) and lives as
// long as the root.
class RootProviders {
public:
    RootProviders();
    ~RootProviders();

    DesktopThemeProvider *themeProvider();
    AmbientProvider *ambientProvider();
    AppModeProvider *appModeProvider();
    TodayViewModel *todayViewModel();

    // The providers of the running root, or null.
    static RootProviders *current();
    static void setCurrent(RootProviders *providers);

private:
    std::unique_ptr<DesktopThemeProvider> m_theme;
    std::unique_ptr<AmbientProvider> m_ambient;
    std::unique_ptr<AppModeProvider> m_appMode;
    std::unique_ptr<TodayViewModel> m_today;
};
