#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "desktop_widget.h"
#include "display_map.h"
#include "gdiplus_headers.h"
#include "widget_rules.h"
#include "window_rect_store.h"

class DesktopEnvironment;

struct WidgetCreateArgs {
    // The main window: the default place is beside it, and the widget posts
    // kShowMainWindowMessage to it. The popup is not owned by it.
    HWND owner = nullptr;
    // The key of HKEY_CURRENT_USER that holds the saved positions.
    std::wstring settingsKey = kHostSettingsKey;
    // Null: the real desktop.
    DesktopEnvironment *environment = nullptr;
    // UTC now in Unix epoch milliseconds; empty: the system clock.
    std::function<int64_t()> nowMillis;
};

// One floating desktop widget: a borderless popup beside the user's windows
// that is dragged anywhere (unless locked), has a right-click menu, three
// styles, its own DPI scale and a repaint timer. Subclasses only draw.
class WidgetWindow : public DesktopWidget {
public:
    ~WidgetWindow() override;
    WidgetWindow(const WidgetWindow &) = delete;
    WidgetWindow &operator=(const WidgetWindow &) = delete;

    const std::string &id() const override { return m_config.id; }
    void SetEventCallback(WidgetEventCallback callback) override { m_eventCallback = std::move(callback); }
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void SetAlwaysOnTop(bool onTop) override;
    void SetLocked(bool locked) override { m_locked = locked; }
    void SetStyle(WidgetStyle style) override;
    void ResetPosition() override;
    void Update(const DisplayMap &map) override;

    // Acts on a context-menu choice; 0 (dismissed) does nothing.
    void RunMenuCommand(UINT id);

    const WidgetConfig &config() const { return m_config; }
    HWND popup() const { return m_popup; }
    int effectiveDpi() const { return m_effectiveDpi; }
    WidgetStyle style() const { return m_style; }
    bool glassActive() const { return m_glassActive; }
    bool alwaysOnTop() const { return m_alwaysOnTop; }
    bool locked() const { return m_locked; }
    // What the painters get: the merged data, now and the widget's state.
    WidgetView View() const;

protected:
    WidgetWindow(WidgetConfig config, WidgetCreateArgs args);

    // The sky style of the next-prayer widget draws with GDI.
    virtual bool PaintsWithGdi() const { return false; }
    virtual void PaintGdi(HDC, int /*width*/, int /*height*/, const WidgetView &) {}
    virtual void PaintContent(Gdiplus::Graphics &, int /*width*/, int /*height*/, float /*scale*/,
                              const WidgetView &)
    {
    }
    // The mouse passes through to the desktop.
    virtual bool IsClickThrough() const { return false; }

    DesktopEnvironment &environment() const { return m_environment; }

private:
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static bool RegisterWindowClass();
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    bool EnsureCreated();
    void ShowPopup();
    void HidePopup();
    void DestroyPopup();
    void PlaceBehindForeground();
    void ApplyStyle();
    void Repaint();
    void Render();
    void RenderLayered(int width, int height);
    void PaintNonLayered();
    void ShowContextMenu();
    void OnTimer();
    void OnDpiChanged(WPARAM wparam, const RECT &suggested);
    void SavePosition();
    SavedWidgetPosition ReadSavedPosition() const;
    void ChooseStyle(WidgetStyle style);
    void Raise(std::string_view event, std::string_view key, WidgetEventValue value);

    WidgetConfig m_config;
    WidgetCreateArgs m_args;
    DesktopEnvironment &m_environment;
    HWND m_popup = nullptr;
    int m_effectiveDpi = USER_DEFAULT_SCREEN_DPI;
    UINT m_windowDpi = USER_DEFAULT_SCREEN_DPI;
    bool m_alwaysOnTop = false;
    bool m_locked = false;
    bool m_glassActive = false;
    WidgetStyle m_style = WidgetStyle::Sky;
    DisplayMap m_data;
    WidgetEventCallback m_eventCallback;
};
