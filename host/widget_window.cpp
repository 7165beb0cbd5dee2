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
    return EqualsAscii(key, display_map::kAppThemeMode) ||
           DisplayKeyLess::Compare(key.substr(0, display_map::kPaletteRolePrefix.size()),
                                   display_map::kPaletteRolePrefix) == 0;
}

std::optional<int> ReadPositionValue(const std::wstring &key, const std::wstring &name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // Stored as the DWORD of a signed coordinate: monitors left of or above
    // the main one have negative ones.
    return static_cast<int32_t>(value);
}

void WritePositionValue(const std::wstring &key, const std::wstring &name, LONG coordinate)
{
    const auto value = static_cast<DWORD>(coordinate);
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &value, sizeof(value));
}

void AppendMenuEntries(HMENU menu, const std::vector<WidgetMenuEntry> &entries)
{
    for (const WidgetMenuEntry &entry : entries) {
        if (!entry.submenu.empty()) {
            // The parent menu owns the submenu and destroys it with itself.
            const HMENU submenu = CreatePopupMenu();
            if (!submenu)
                continue;
            AppendMenuEntries(submenu, entry.submenu);
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), entry.text.c_str());
        } else if (entry.id == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING | (entry.checked ? MF_CHECKED : MF_UNCHECKED), entry.id, entry.text.c_str());
        }
    }
}

} // namespace

WidgetWindow::WidgetWindow(WidgetConfig config, WidgetCreateArgs args)
    : m_config(std::move(config)), m_args(std::move(args)),
      m_environment(m_args.environment ? *m_args.environment : SystemDesktopEnvironment())
{
    if (!m_args.nowMillis)
        m_args.nowMillis = NowMillis;
    EnsureGdiplus();
    RegisterWindowClass();
}

WidgetWindow::~WidgetWindow() { DestroyPopup(); }

bool WidgetWindow::RegisterWindowClass()
{
    static const bool registered = [] {
        WNDCLASSEXW existing{};
        existing.cbSize = sizeof(existing);
        if (GetClassInfoExW(GetModuleHandleW(nullptr), kWidgetClassName, &existing))
            return true;
        WNDCLASSEXW description{};
        description.cbSize = sizeof(description);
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
    PlaceBehindForeground();
}

void WidgetWindow::SetStyle(WidgetStyle style)
{
    const WidgetStyle chosen = m_config.styleable ? style : WidgetStyle::Sky;
    if (chosen == m_style)
        return;
    m_style = chosen;
    ApplyStyle();
}

void WidgetWindow::ResetPosition()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, m_args.settingsKey.c_str(), m_config.xValueName.c_str());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, m_args.settingsKey.c_str(), m_config.yValueName.c_str());
    if (!m_popup)
        return;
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
            if ((old == m_data.end() ? std::wstring() : old->second) != value)
                themeChanged = true;
        }
        m_data.insert_or_assign(key, value);
    }
    if (m_popup) {
        const int dpi = EffectiveScale(m_windowDpi, DisplayValue(m_data, display_map::kWidgetScale));
        if (dpi != m_effectiveDpi) {
            m_effectiveDpi = dpi;
            const SIZE size = WidgetPixelSize(m_config, dpi);
            // The top-left corner stays where the user put it.
            SetWindowPos(m_popup, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (themeChanged && m_style == WidgetStyle::Solid)
        ApplyStyle();
    else
        Repaint();
}

WidgetView WidgetWindow::View() const
{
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
    const POINT start = WidgetStartPoint(m_config, ReadSavedPosition(), mainWindow,
                                         m_environment.WindowDpi(m_args.owner));
    const RECT workArea = m_environment.WorkAreaNear(start);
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
    m_windowDpi = m_environment.WindowDpi(m_popup);
    m_effectiveDpi = EffectiveScale(m_windowDpi, DisplayValue(m_data, display_map::kWidgetScale));
    const SIZE size = WidgetPixelSize(m_config, m_effectiveDpi);
    const POINT place = ClampIntoWorkArea(start, size, workArea);
    SetWindowPos(m_popup, m_alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, place.x, place.y, size.cx, size.cy,
                 SWP_NOACTIVATE);
    PlaceBehindForeground();
    ApplyStyle();
    return true;
}

void WidgetWindow::ShowPopup()
{
    ShowWindow(m_popup, SW_SHOWNOACTIVATE);
    PlaceBehindForeground();
    SetTimer(m_popup, kWidgetTimerId, m_config.timerIntervalMs, nullptr);
    Repaint();
}

void WidgetWindow::HidePopup()
{
    KillTimer(m_popup, kWidgetTimerId);
    ShowWindow(m_popup, SW_HIDE);
}

void WidgetWindow::DestroyPopup()
{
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
    Repaint();
}

void WidgetWindow::Repaint()
{
    if (!IsVisible())
        return;
    if (m_config.layered)
        Render();
    else
        InvalidateRect(m_popup, nullptr, FALSE);
}

void WidgetWindow::Render()
{
    RECT client{};
    GetClientRect(m_popup, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    RenderLayered(width, height);
}

void WidgetWindow::RenderLayered(int width, int height)
{
    // Without GDI+ there is no frame to show.
    if (!EnsureGdiplus())
        return;
    WidgetSurface surface(width, height);
    if (!surface.ok())
        return;
    PaintContent(surface.graphics(), width, height, static_cast<float>(m_effectiveDpi) / 96.0f, View());
    surface.Flush();
    POINT source{0, 0};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // No destination point: the popup stays where it is.
    UpdateLayeredWindow(m_popup, nullptr, nullptr, &size, surface.dc(), &source, 0, &blend, ULW_ALPHA);
}

void WidgetWindow::PaintNonLayered()
{
    const PaintScope paint(m_popup);
    RECT client{};
    GetClientRect(m_popup, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0 || !EnsureGdiplus())
        return;
    // Drawn off screen and copied in one block, never erased first, so the
    // repaint every second does not flicker.
    if (PaintsWithGdi()) {
        const UniqueMemoryDc buffer(CreateCompatibleDC(paint.dc()));
        const UniqueBitmap bitmap(CreateCompatibleBitmap(paint.dc(), width, height));
        if (!buffer || !bitmap)
            return;
        const SelectScope selected(buffer.get(), bitmap.get());
        PaintGdi(buffer.get(), width, height, View());
        BitBlt(paint.dc(), 0, 0, width, height, buffer.get(), 0, 0, SRCCOPY);
        return;
    }
    // Pixels the painter leaves alone stay transparent black, through which
    // the backdrop shows while glass is in effect.
    WidgetSurface surface(width, height, paint.dc());
    if (!surface.ok())
        return;
    PaintContent(surface.graphics(), width, height, static_cast<float>(m_effectiveDpi) / 96.0f, View());
    surface.Flush();
    BitBlt(paint.dc(), 0, 0, width, height, surface.dc(), 0, 0, SRCCOPY);
}

void WidgetWindow::ShowContextMenu()
{
    const HWND foreground = m_environment.ForegroundWindow();
    const HWND above = GetWindow(m_popup, GW_HWNDPREV);
    UINT chosen = 0;
    {
        const UniqueMenu menu(CreatePopupMenu());
        if (!menu)
            return;
        AppendMenuEntries(menu.get(), WidgetMenu(m_config.styleable, m_style, m_alwaysOnTop, m_locked));
        // Without the foreground the menu would not close on a click
        // elsewhere.
        SetForegroundWindow(m_popup);
        POINT cursor{};
        GetCursorPos(&cursor);
        chosen = static_cast<UINT>(
            TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_popup, nullptr));
    }
    // The user's application gets the foreground back, and the widget its
    // place in the stack.
    if (foreground && foreground != m_popup && IsWindow(foreground))
        SetForegroundWindow(foreground);
    if (!m_alwaysOnTop && m_popup && above && IsWindow(above))
        SetWindowPos(m_popup, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RunMenuCommand(chosen);
}

void WidgetWindow::RunMenuCommand(UINT id)
{
    switch (id) {
    case kWidgetMenuOpen:
        PostMessageW(m_args.owner, kShowMainWindowMessage, 0, 0);
        return;
    case kWidgetMenuHide:
        if (m_popup)
            HidePopup();
        Raise(kWidgetEventHidden, {}, false);
        return;
    case kWidgetMenuKeepOnTop:
        SetAlwaysOnTop(!m_alwaysOnTop);
        Raise(kWidgetEventChanged, kWidgetKeyAlwaysOnTop, m_alwaysOnTop);
        return;
    case kWidgetMenuLock:
        m_locked = !m_locked;
        Raise(kWidgetEventChanged, kWidgetKeyLocked, m_locked);
        return;
    case kWidgetMenuSettings:
        // Shown first, so the application opens its settings in a window
        // the user sees.
        PostMessageW(m_args.owner, kShowMainWindowMessage, 0, 0);
        Raise(kWidgetEventOpenSettings, {}, false);
        return;
    }
    if (const std::optional<WidgetStyle> style = MenuStyle(id))
        ChooseStyle(*style);
}

void WidgetWindow::ChooseStyle(WidgetStyle style)
{
    SetStyle(style);
    // Also when nothing changed: the application stores what was chosen.
    Raise(kWidgetEventChanged, kWidgetKeyStyle, std::string(WidgetStyleName(m_style)));
}

void WidgetWindow::Raise(std::string_view event, std::string_view key, WidgetEventValue value)
{
    if (m_eventCallback)
        m_eventCallback(m_config.id, std::string(event), std::string(key), value);
}

void WidgetWindow::OnTimer()
{
    const bool through = IsClickThrough();
    const LONG_PTR extended = GetWindowLongPtrW(m_popup, GWL_EXSTYLE);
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
    SetWindowPos(m_popup, nullptr, suggested.left, suggested.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    Repaint();
}

void WidgetWindow::SavePosition()
{
    RECT rect{};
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
        self->m_popup = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto *self = reinterpret_cast<WidgetWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    return self->HandleMessage(window, message, wparam, lparam);
}

LRESULT WidgetWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        m_popup = nullptr;
        return 0;
    case WM_NCDESTROY:
        // Nothing reaches the object after its window has gone.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    case WM_PAINT:
        if (m_config.layered)
            break;
        PaintNonLayered();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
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
        SavePosition();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(wparam, *reinterpret_cast<const RECT *>(lparam));
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}
