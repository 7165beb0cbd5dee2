#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "display_map.h"
#include "notification_area_icon.h"
#include "prayer_flyout.h"
#include "win32_handles.h"

class DesktopEnvironment;

// The icon's id within the main window's icons (it has only this one).
inline constexpr UINT kTrayIconId = 1;

// The context menu's commands.
inline constexpr UINT kTrayMenuOpen = 101;
inline constexpr UINT kTrayMenuQuit = 102;
inline constexpr UINT kTrayMenuPreferences = 103;

// The main window's timer that redraws the icon as the minutes pass; the
// main window has none of its own, and its messages reach the icon first.
inline constexpr UINT_PTR kTrayIconRefreshTimer = 0x7472;

struct TrayIconCreateArgs {
    // The main window: owns the icon and the flyout, and receives the icon's
    // messages through MainWindow.
    HWND mainWindow = nullptr;
    // The plain picture; null: the executable's icon resource 101.
    HICON resourceIcon = nullptr;
    // Null: the real desktop.
    DesktopEnvironment *environment = nullptr;
    // UTC now in Unix epoch milliseconds; empty: the system clock.
    std::function<int64_t()> nowMillis;
    // A steady clock in milliseconds (see PrayerFlyoutCreateArgs); empty:
    // GetTickCount64.
    std::function<uint64_t()> tickMillis;
};

// The host's notification-area icon: a ring of the time to the next prayer
// around the minutes left, the tooltip the application sets, the context
// menu, and the prayer flyout on a click. One per process, owned by the main
// window.
class TrayIcon final : public NotificationAreaIcon {
public:
    explicit TrayIcon(TrayIconCreateArgs args);
    ~TrayIcon() override;
    TrayIcon(const TrayIcon &) = delete;
    TrayIcon &operator=(const TrayIcon &) = delete;

    bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    bool PreTranslateMessage(const MSG &message) override;
    bool added() const override { return m_added; }
    // Tooltip "Miqvera · " + text (cut to what the shell holds) and a fresh
    // picture, handed to the shell together.
    void SetTitle(std::wstring_view text) override;
    // Merges the map; an open flyout takes the new data at once. The icon
    // itself waits for its next refresh.
    void Update(const DisplayMap &map) override;

    void ShowMainWindow();
    void ToggleFlyout();
    void HideFlyout();
    // Acts on a context-menu choice; 0 (dismissed) does nothing.
    void RunMenuCommand(UINT id);

    std::wstring GetValue(std::string_view key) const { return DisplayValue(m_map, key); }
    int64_t GetInt64(std::string_view key) const { return DisplayInt64(m_map, key); }
    std::wstring FormatTime(std::string_view key) const;

    // What the shell was last given.
    HICON icon() const { return m_data.hIcon; }
    std::wstring_view tooltip() const { return m_data.szTip; }
    const PrayerFlyout &flyout() const { return *m_flyout; }

private:
    void AddIcon();
    void RefreshIcon();
    void ShowMenu();
    void OnIconEvent(UINT event);
    void OnTaskbarCreated();
    // Answers a question of host_query.h; unknown questions get no answer.
    void AnswerQuery(WPARAM question, HWND replyWindow) const;
    void OnRefreshTimer();
    int64_t Now() const;

    TrayIconCreateArgs m_args;
    DesktopEnvironment &m_environment;
    UINT m_taskbarCreatedMessage = 0;
    UINT m_queryMessage = 0;
    NOTIFYICONDATAW m_data{};
    HICON m_resourceIcon = nullptr;
    UniqueIcon m_progressIcon;
    bool m_added = false;
    DisplayMap m_map;
    std::unique_ptr<PrayerFlyout> m_flyout;
};
