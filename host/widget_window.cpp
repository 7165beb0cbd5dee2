/*
 * Keeps a widget's desktop popup from its creation to its destruction and passes its window
 * messages to the owning object. SetVisible creates the popup on demand: creation reads the saved
 * position, works out DPI, size and place, then applies the style. Update merges new data into
 * m_data, which View hands out together with the time and the state. While m_popup is null,
 * changes of style, topmost state or data are just remembered, and EnsureCreated picks them up. A
 * timer repaints the shown popup, and the end of a drag stores its place in the registry.
 */
#include "widget_window.h"

#include "desktop_environment.h"
#include "engine/display_map_keys.h"
#include "host_messages.h"
#include "paint_kit.h"
#include "time_text.h"
#include "widget_paint.h"
#include "win32_handles.h"

namespace {

// The keys whose change may change the solid style's border.
bool IsThemeKey(std::wstring_view key)
{
    // The key is cut to the prefix's length before comparing, so a result of 0 means it starts
    // with the prefix. A shorter key is compared whole and does not match.
    return EqualsAscii(key, display_map::kAppThemeMode) ||
           DisplayKeyLess::Compare(key.substr(0, display_map::kPaletteRolePrefix.size()),
                                   display_map::kPaletteRolePrefix) == 0;
}

std::optional<int> ReadPositionValue(const std::wstring &key, const std::wstring &name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type filter makes a value of another registry type fail like a missing one, so that axis
    // falls back to its default offset.
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // Stored as the DWORD of a signed coordinate: monitors left of or above
    // the main one have negative ones.
    return static_cast<int32_t>(value);
}

void WritePositionValue(const std::wstring &key, const std::wstring &name, LONG coordinate)
{
    // The cast keeps the bits: -1920 is stored as 0xFFFFF880 and reads back as -1920.
    const auto value = static_cast<DWORD>(coordinate);
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &value, sizeof(value));
}

} // namespace

WidgetWindow::WidgetWindow(WidgetConfig config, WidgetCreateArgs args)
    : m_config(std::move(config)), m_args(std::move(args)),
      m_environment(m_args.environment ? *m_args.environment : SystemDesktopEnvironment())
{
    // A default clock here lets View call nowMillis without testing it.
    if (!m_args.nowMillis)
        m_args.nowMillis = NowMillis;
    // GDI+ has to be started before a graphics or bitmap is made, so this comes ahead of any
    // painting.
    EnsureGdiplus();
    RegisterWindowClass();
}

WidgetWindow::~WidgetWindow() { DestroyPopup(); }

bool WidgetWindow::RegisterWindowClass()
{
    // The static runs its initialiser once per process, and widgets share the outcome. A failure
    // is remembered too, so EnsureCreated then keeps returning false.
    static const bool registered = [] {
        WNDCLASSEXW existing{};
        existing.cbSize = sizeof(existing);
        if (GetClassInfoExW(GetModuleHandleW(nullptr), kWidgetClassName, &existing))
            return true;
        WNDCLASSEXW description{};
        description.cbSize = sizeof(description);
        // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double-click on a
        // locked widget would do nothing.
        description.style = CS_DBLCLKS;
        description.lpfnWndProc = WndProc;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        description.lpszClassName = kWidgetClassName;
        return RegisterClassExW(&description) != 0;
    }();
    return registered;
}

void WidgetWindow::SetVisible(bool visible)
{
    // Hiding a widget that has no popup must not create one.
    if (!visible) {
        if (m_popup)
            HidePopup();
        return;
    }
    if (!EnsureCreated())
        return;
    ShowPopup();
}

bool WidgetWindow::IsVisible() const { return m_popup && IsWindowVisible(m_popup); }

void WidgetWindow::SetAlwaysOnTop(bool onTop)
{
    m_alwaysOnTop = onTop;
    if (!m_popup)
        return;
    SetWindowPos(m_popup, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // HWND_NOTOPMOST puts the popup above the other ordinary windows, so after leaving topmost it
    // has to be moved back behind the active one.
    PlaceBehindForeground();
}

void WidgetWindow::SetStyle(WidgetStyle style)
{
    // A widget that is not styleable stays on Sky whatever is asked, so the check below then
    // usually ends the call.
    const WidgetStyle chosen = m_config.styleable ? style : WidgetStyle::Sky;
    if (chosen == m_style)
        return;
    m_style = chosen;
    ApplyStyle();
}

void WidgetWindow::ResetPosition()
{
    // The saved values go first because EnsureCreated reads them again. Left in place, they would
    // bring the new popup back to the old spot.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, m_args.settingsKey.c_str(), m_config.xValueName.c_str());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, m_args.settingsKey.c_str(), m_config.yValueName.c_str());
    if (!m_popup)
        return;
    // Visibility has to be read before the window is destroyed.
    const bool wasVisible = IsWindowVisible(m_popup);
    // A hidden widget is made again at the default place when next shown.
    DestroyPopup();
    if (!wasVisible || !EnsureCreated())
        return;
    ShowPopup();
}

void WidgetWindow::Update(const DisplayMap &map)
{
    bool themeChanged = false;
    for (const auto &[key, value] : map) {
        if (IsThemeKey(key)) {
            const auto old = m_data.find(key);
            // A missing key counts as empty, so a theme key that first arrives empty is no change.
            // The comparison must come before the assignment below overwrites the old value. Keys
            // absent from the map keep what m_data has.
            if ((old == m_data.end() ? std::wstring() : old->second) != value)
                themeChanged = true;
        }
        m_data.insert_or_assign(key, value);
    }
    if (m_popup) {
        // Without a popup there is nothing to resize; EnsureCreated works out the size from m_data
        // later.
        const int dpi = EffectiveScale(m_windowDpi, DisplayValue(m_data, display_map::kWidgetScale));
        if (dpi != m_effectiveDpi) {
            m_effectiveDpi = dpi;
            const SIZE size = WidgetPixelSize(m_config, dpi);
            // The top-left corner stays where the user put it.
            SetWindowPos(m_popup, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // ApplyStyle repaints as its last step, so one of the two branches is enough.
    if (themeChanged && m_style == WidgetStyle::Solid)
        ApplyStyle();
    else
        Repaint();
}

WidgetView WidgetWindow::View() const
{
    // The view refers to m_data instead of copying it, so it must not outlive this object, and a
    // later Update shows through it. Time, Alt state and theme are taken at the moment of the
    // call.
    return WidgetView{
        .data = m_data,
        .nowMs = m_args.nowMillis(),
        .style = m_style,
        .glassActive = m_glassActive,
        .layered = m_config.layered,
        .locked = m_locked,
        .altDown = m_environment.AltKeyDown(),
        .appsUseLightTheme = m_environment.AppsUseLightTheme(),
    };
}

bool WidgetWindow::EnsureCreated()
{
    if (m_popup)
        return true;
    RECT mainWindow{};
    GetWindowRect(m_args.owner, &mainWindow);
    // The start point is needed before the window exists, because it decides which monitor the
    // popup is created on and which work area it is fitted to.
    const POINT start = WidgetStartPoint(m_config, ReadSavedPosition(), mainWindow,
                                         m_environment.WindowDpi(m_args.owner));
    const RECT workArea = m_environment.WorkAreaNear(start);
    // WS_EX_TOOLWINDOW keeps the popup off the taskbar, and WS_EX_NOACTIVATE keeps a click from
    // taking the focus.
    DWORD extended = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    if (m_config.layered)
        extended |= WS_EX_LAYERED;
    if (m_alwaysOnTop)
        extended |= WS_EX_TOPMOST;
    // WM_NCCREATE stores the handle in m_popup.
    if (!RegisterWindowClass() || !CreateWindowExW(extended, kWidgetClassName, kWidgetTitle, WS_POPUP, start.x,
                                                   start.y, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), this))
        return false;
    // Layered popups draw their own shape.
    if (!m_config.layered)
        m_environment.SetWindowAttribute(m_popup, kDwmWindowCornerPreference, kDwmCornerRound);
    // The popup is created 1 by 1 pixel at its start point so that its own DPI can be asked for
    // here. Size depends on that DPI and clamping on the size, so the order of these steps is
    // fixed. The clamped place is not written to the registry here.
    m_windowDpi = m_environment.WindowDpi(m_popup);
    m_effectiveDpi = EffectiveScale(m_windowDpi, DisplayValue(m_data, display_map::kWidgetScale));
    const SIZE size = WidgetPixelSize(m_config, m_effectiveDpi);
    const POINT place = ClampIntoWorkArea(start, size, workArea);
    SetWindowPos(m_popup, m_alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, place.x, place.y, size.cx, size.cy,
                 SWP_NOACTIVATE);
    PlaceBehindForeground();
    // A new window carries none of the attributes set on an earlier one, so the style is applied
    // again for each popup.
    ApplyStyle();
    return true;
}

void WidgetWindow::ShowPopup()
{
    ShowWindow(m_popup, SW_SHOWNOACTIVATE);
    PlaceBehindForeground();
    // Setting a timer with an id already in use replaces it, so showing a visible widget again
    // does not add a second timer.
    SetTimer(m_popup, kWidgetTimerId, m_config.timerIntervalMs, nullptr);
    Repaint();
}

void WidgetWindow::HidePopup()
{
    // The window and its data stay, but the timer stops, so a hidden widget spends no time on
    // ticks.
    KillTimer(m_popup, kWidgetTimerId);
    ShowWindow(m_popup, SW_HIDE);
}

void WidgetWindow::DestroyPopup()
{
    // DestroyWindow works only on the thread that created the window. It sends WM_DESTROY before
    // returning, and that handler already clears m_popup.
    if (m_popup)
        DestroyWindow(m_popup);
    m_popup = nullptr;
}

void WidgetWindow::PlaceBehindForeground()
{
    if (m_alwaysOnTop || !m_popup)
        return;
    // Just behind the application the user works in, never above it.
    const HWND foreground = m_environment.ForegroundWindow();
    // Placing the popup behind the shell window would bury it under the desktop, and a window
    // cannot be placed behind itself. In these cases the order is left alone.
    if (!foreground || foreground == m_popup || foreground == m_environment.ShellWindow() ||
        !IsWindowVisible(foreground))
        return;
    SetWindowPos(m_popup, foreground, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WidgetWindow::ApplyStyle()
{
    if (!m_popup)
        return;
    const bool backdrop = !m_config.layered && m_environment.SystemBackdropSupported();
    // m_glassActive still holds the previous state here; overwriting it earlier would lose the
    // calls that undo glass.
    const WidgetStyleEffects effects =
        DecideWidgetStyle(m_style, m_config.layered, backdrop, m_glassActive, View().Palette().dark);
    if (effects.frameCalls) {
        m_environment.ExtendFrameIntoClientArea(m_popup, effects.frameMargin);
        m_environment.SetWindowAttribute(m_popup, kDwmSystemBackdropType, effects.backdropType);
        m_environment.SetWindowAttribute(m_popup, kDwmUseImmersiveDarkMode, effects.immersiveDark ? TRUE : FALSE);
    }
    m_glassActive = effects.glassActive;
    if (effects.setBorder)
        m_environment.SetWindowAttribute(m_popup, kDwmBorderColor, effects.borderColor);
    // The repaint comes after m_glassActive is updated because the card's opacity depends on it:
    // CardLook gives 70 over an active backdrop and 255 without one on a plain window.
    Repaint();
}

void WidgetWindow::OnTimer()
{
    const bool through = IsClickThrough();
    const LONG_PTR extended = GetWindowLongPtrW(m_popup, GWL_EXSTYLE);
    // WS_EX_TRANSPARENT lets the mouse reach the windows below a layered popup. The state is
    // polled because a popup that does not take the focus gets no key messages. The style is
    // written just when the bit differs, so an ordinary tick only repaints.
    if (((extended & WS_EX_TRANSPARENT) != 0) != through) {
        SetWindowLongPtrW(m_popup, GWL_EXSTYLE,
                          through ? (extended | WS_EX_TRANSPARENT) : (extended & ~LONG_PTR{WS_EX_TRANSPARENT}));
    }
    Repaint();
}

void WidgetWindow::OnDpiChanged(WPARAM wparam, const RECT &suggested)
{
    m_windowDpi = HIWORD(wparam);
    m_effectiveDpi = EffectiveScale(m_windowDpi, DisplayValue(m_data, display_map::kWidgetScale));
    const SIZE size = WidgetPixelSize(m_config, m_effectiveDpi);
    // Only the suggested corner is used. The suggested size knows nothing of the user's scale: at
    // 144 DPI and 125 percent the effective DPI is 180, and 300 dips become 563 pixels.
    SetWindowPos(m_popup, nullptr, suggested.left, suggested.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    Repaint();
}

void WidgetWindow::SavePosition()
{
    RECT rect{};
    // If the rectangle cannot be read, the stored position stays as it was instead of becoming 0,
    // 0.
    if (!GetWindowRect(m_popup, &rect))
        return;
    WritePositionValue(m_args.settingsKey, m_config.xValueName, rect.left);
    WritePositionValue(m_args.settingsKey, m_config.yValueName, rect.top);
}

SavedWidgetPosition WidgetWindow::ReadSavedPosition() const
{
    return SavedWidgetPosition{ReadPositionValue(m_args.settingsKey, m_config.xValueName),
                               ReadPositionValue(m_args.settingsKey, m_config.yValueName)};
}

LRESULT CALLBACK WidgetWindow::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<WidgetWindow *>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Messages sent while CreateWindowExW is still running need the handle, so it is stored
        // here and not from the return value.
        self->m_popup = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto *self = reinterpret_cast<WidgetWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The pointer is null for messages before WM_NCCREATE and after WM_NCDESTROY; those get the
    // default handling.
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    return self->HandleMessage(window, message, wparam, lparam);
}

LRESULT WidgetWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // This also covers a window destroyed by something other than DestroyPopup: the next
        // SetVisible(true) then makes a new one.
        m_popup = nullptr;
        return 0;
    case WM_NCDESTROY:
        // Nothing reaches the object after its window has gone.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    case WM_PAINT:
        // The default handling validates the update region of a layered popup, so WM_PAINT does
        // not keep coming back.
        if (m_config.layered)
            break;
        PaintNonLayered();
        return 0;
    case WM_ERASEBKGND:
        // Reporting the background as erased avoids a flash between the old frame and the new one.
        return 1;
    case WM_CLOSE:
        // The default handling would destroy the window. Hiding keeps it for the next showing, and
        // the event reports that the widget is gone from view.
        HidePopup();
        Raise(kWidgetEventHidden, {}, false);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST: {
        const LRESULT hit = DefWindowProcW(window, message, wparam, lparam);
        // Unlocked, the whole popup is a caption: the system drags it.
        return hit == HTCLIENT && !m_locked ? HTCAPTION : hit;
    }
    // A locked widget gets the first message. An unlocked one answers hit tests as a caption, so
    // its double-clicks arrive as the second.
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        PostMessageW(m_args.owner, kShowMainWindowMessage, 0, 0);
        return 0;
    case WM_CONTEXTMENU:
        ShowContextMenu();
        return 0;
    case WM_TIMER:
        if (wparam != kWidgetTimerId)
            break;
        OnTimer();
        return 0;
    case WM_EXITSIZEMOVE:
        // This message comes once when the drag ends, so the registry is not written on each mouse
        // move.
        SavePosition();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(wparam, *reinterpret_cast<const RECT *>(lparam));
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}
