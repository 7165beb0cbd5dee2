#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "display_map.h"
#include "flyout_paint.h"
#include "host_palette.h"

class DesktopEnvironment;

inline constexpr wchar_t kPrayerFlyoutClassName[] = L"MiqveraPrayerFlyout";

struct PrayerFlyoutCreateArgs {
    // The main window: owns the popup and receives the quit message.
    HWND owner = nullptr;
    // The tray's copy of the display map; outlives the flyout.
    const DisplayMap *data = nullptr;
    DesktopEnvironment *environment = nullptr;
    std::function<int64_t()> nowMillis;
    // A steady clock in milliseconds for how long ago the flyout was hidden;
    // empty: GetTickCount64.
    std::function<uint64_t()> tickMillis;
    // "Open Miqvera": hide the flyout and bring the main window back.
    std::function<void()> openMainWindow;
};

// The topmost popup above the notification area: the next prayer on a sky
// card with a live countdown, today's five prayers, the Hijri date, and
// "Open Miqvera" and "Quit". It hides as soon as it loses activation.
class PrayerFlyout {
public:
    explicit PrayerFlyout(PrayerFlyoutCreateArgs args);
    ~PrayerFlyout();
    PrayerFlyout(const PrayerFlyout &) = delete;
    PrayerFlyout &operator=(const PrayerFlyout &) = delete;

    // Registers the window class once per process; false when that failed.
    static bool RegisterWindowClass();

    // Builds a new window at the anchor (the icon's rectangle on screen),
    // shows and activates it; false when the window cannot be made.
    bool Open(const RECT &anchor);
    void Hide();
    bool IsVisible() const;
    // Whether the flyout was hidden by losing activation less than withinMs
    // ago; answers true once per such hide.
    bool TakeRecentHideByDeactivation(UINT withinMs);
    // The palette from the display map's theme mode and colours; the window
    // border follows it.
    void ApplyTheme();
    // Refreshes the window text and repaints.
    void UpdateText();
    // The next prayer's name and the card's countdown as shown now, "Isha
    // 01:23:45" (only the countdown without a name); absent while hidden.
    std::optional<std::wstring> NextPrayerLine() const;
    // Escape closes; Tab, Enter and Space work as in a dialog. Only for
    // messages to the visible flyout or its buttons.
    bool PreTranslateMessage(const MSG &message);

    HWND window() const { return m_window; }
    UINT dpi() const { return m_dpi; }
    const HostPalette &palette() const { return m_palette; }

private:
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void OnActivate(WPARAM wparam);
    void OnPaint();
    void OnSettingChange();
    void OnDrawItem(const DRAWITEMSTRUCT &item);
    void OnCommand(int id);
    void OnNcDestroy();

    void DestroyWindowIfAny();
    void CreateButtons();

    PrayerFlyoutCreateArgs m_args;
    HWND m_window = nullptr;
    HWND m_quitButton = nullptr;
    HWND m_openButton = nullptr;
    FlyoutFonts m_fonts;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    // When losing activation last hid the flyout, on the steady clock.
    std::optional<uint64_t> m_hiddenByDeactivationAt;
    // All-zero roles and opaque black tints until first resolved.
    HostPalette m_palette;
};
