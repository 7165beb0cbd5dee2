// Looks at a running host from outside, as scripts/run --windows does to
// take screenshots: lists the host's visible windows with their places on
// the screen, opens the prayer flyout as a click on the tray icon does, hides
// the main window (which stands in front of the application's window here),
// or asks the host to quit as the tray menu's Quit does.
// Usage: miqvera_host_windows list | open-flyout | hide-main | quit
// Exit codes: 0 done, 1 no running host (or the flyout did not open), 2 usage.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host_messages.h"
#include "host_startup.h"
#include "prayer_flyout.h"
#include "tray_icon.h"
#include "widget_rules.h"
#include "win32_window.h"

namespace {

// A guard against a host that never answers, not a measure.
constexpr int kFlyoutWaitSteps = 100;
constexpr DWORD kFlyoutWaitStepMs = 100;

struct HostWindow {
    std::wstring name;
    RECT rect;
};

struct Search {
    DWORD process = 0;
    std::vector<HostWindow> found;
    int widgets = 0;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter)
{
    auto &search = *reinterpret_cast<Search *>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search.process || !IsWindowVisible(window))
        return TRUE;
    wchar_t className[64] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    const std::wstring_view kind(className);
    std::wstring name;
    if (kind == kMainWindowClassName)
        name = L"main";
    else if (kind == kPrayerFlyoutClassName)
        name = L"flyout";
    else if (kind == kWidgetClassName)
        name = L"widget-" + std::to_wstring(++search.widgets);
    else
        return TRUE;
    RECT rect{};
    GetWindowRect(window, &rect);
    search.found.push_back({name, rect});
    return TRUE;
}

std::vector<HostWindow> VisibleHostWindows(HWND mainWindow)
{
    Search search;
    GetWindowThreadProcessId(mainWindow, &search.process);
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool FlyoutVisible(HWND mainWindow)
{
    for (const HostWindow &window : VisibleHostWindows(mainWindow)) {
        if (window.name == L"flyout")
            return true;
    }
    return false;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const std::wstring_view command = argc == 2 ? argv[1] : L"";
    if (command != L"list" && command != L"open-flyout" && command != L"hide-main" && command != L"quit") {
        std::fprintf(stderr, "usage: miqvera_host_windows list | open-flyout | hide-main | quit\n");
        return 2;
    }
    const HWND mainWindow = FindWindowW(kMainWindowClassName, kMainWindowTitle);
    if (!mainWindow) {
        std::fprintf(stderr, "no running Miqvera host\n");
        return 1;
    }
    if (command == L"quit") {
        PostMessageW(mainWindow, kQuitMessage, 0, 0);
        return 0;
    }
    if (command == L"hide-main") {
        // Not a close: the host and the application are told nothing.
        ShowWindowAsync(mainWindow, SW_HIDE);
        return 0;
    }
    if (command == L"open-flyout") {
        if (FlyoutVisible(mainWindow))
            return 0;
        // What the shell sends for a click on the icon (version 4: the event
        // in the low word, the icon in the high word).
        PostMessageW(mainWindow, kTrayIconMessage, 0, MAKELPARAM(NIN_SELECT, kTrayIconId));
        for (int step = 0; step < kFlyoutWaitSteps; ++step) {
            if (FlyoutVisible(mainWindow))
                return 0;
            Sleep(kFlyoutWaitStepMs);
        }
        std::fprintf(stderr, "the flyout did not open\n");
        return 1;
    }
    for (const HostWindow &window : VisibleHostWindows(mainWindow)) {
        std::printf("%ls %ld %ld %ld %ld\n", window.name.c_str(), window.rect.left, window.rect.top,
                    window.rect.right - window.rect.left, window.rect.bottom - window.rect.top);
    }
    return 0;
}
