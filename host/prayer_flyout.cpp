/*
 * Shows a popup window placed from an anchor rectangle. Open builds the window, fonts and buttons
 * afresh; Hide only conceals it, and the next Open or the destructor destroys it. WndProc finds
 * the object through the window's user data and passes messages to HandleMessage, which spreads
 * them over the On... handlers. Painting reads the palette set by ApplyTheme and the DPI and fonts
 * set by Open, while a timer has UpdateText refresh the countdown. Escape and the dialog keys work
 * only for messages handed to PreTranslateMessage.
 */
#include "prayer_flyout.h"

#include <string>
#include <utility>

#include "desktop_environment.h"
#include "engine/display_map_keys.h"
#include "flyout_layout.h"
#include "host_messages.h"
#include "win32_handles.h"

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshIntervalMs = 1000;

HWND CreateButton(HWND parent, int id, const wchar_t *text, const RECT &place)
{
    // For a child window the menu argument carries the control's id, which returns in WM_COMMAND
    // and in the CtlID of WM_DRAWITEM. BS_OWNERDRAW leaves the drawing to the parent, so
    // OnDrawItem must paint the whole look.
    return CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, place.left,
                           place.top, place.right - place.left, place.bottom - place.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

RECT WorkAreaNear(POINT point)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // When the monitor cannot be queried, the primary screen's full size stands in, taskbar
    // included.
    if (!GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info))
        return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return info.rcWork;
}

} // namespace

PrayerFlyout::PrayerFlyout(PrayerFlyoutCreateArgs args) : m_args(std::move(args))
{
    if (!m_args.tickMillis)
        m_args.tickMillis = [] { return static_cast<uint64_t>(GetTickCount64()); };
}

PrayerFlyout::~PrayerFlyout() { DestroyWindowIfAny(); }

bool PrayerFlyout::RegisterWindowClass()
{
    // The static initialiser runs once, and its result, success or failure, is what later calls
    // return. A class that already exists counts as registered.
    static const bool registered = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof(description);
        description.lpfnWndProc = WndProc;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        description.lpszClassName = kPrayerFlyoutClassName;
        return RegisterClassExW(&description) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

bool PrayerFlyout::Open(const RECT &anchor)
{
    const RECT workArea = WorkAreaNear(POINT{anchor.left, anchor.top});
    // Every opening builds the window anew, at the DPI of where it opens.
    DestroyWindowIfAny();
    // Comes after the old window is destroyed, so a hide noted while it was going away is not
    // carried into the new opening.
    m_hiddenByDeactivationAt.reset();
    if (!RegisterWindowClass())
        return false;
    // One pixel at the anchor is enough to put the window on its monitor, so the DPI can be asked
    // of the window before the real size is worked out. WM_NCCREATE arrives inside this call and
    // sets m_window from the last argument. WS_CLIPCHILDREN keeps the parent's painting off the
    // buttons.
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPrayerFlyoutClassName, flyout::kTitle,
                                       WS_POPUP | WS_CLIPCHILDREN, anchor.left, anchor.top, 1, 1, m_args.owner,
                                       nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    m_args.environment->SetWindowAttribute(window, kDwmWindowCornerPreference, kDwmCornerRound);
    // Needs m_window for the border colour and has to precede the first paint, which uses the
    // palette.
    ApplyTheme();

    const FlyoutPlacement placement = PlaceFlyout(anchor, workArea, m_args.environment->WindowDpi(window));
    m_dpi = placement.dpi;
    const RECT &place = placement.rect;
    SetWindowPos(window, HWND_TOPMOST, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOACTIVATE);

    // The fonts depend on m_dpi and the button places on both, so this order is fixed.
    m_fonts = CreateFlyoutFonts(m_dpi);
    CreateButtons();
    UpdateText();
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(m_openButton);
    // Runs only while the flyout is open: Hide stops it, and a destroyed window takes its timers
    // with it.
    SetTimer(window, kRefreshTimer, kRefreshIntervalMs, nullptr);
    return true;
}

void PrayerFlyout::CreateButtons()
{
    const FlyoutButtonPlaces places = FlyoutButtonsFor(m_fonts, m_dpi);
    m_quitButton = CreateButton(m_window, flyout::kQuitButtonId, L"Quit", places.quit);
    m_openButton = CreateButton(m_window, flyout::kOpenButtonId, L"Open Miqvera", places.open);
}

void PrayerFlyout::Hide()
{
    if (!m_window)
        return;
    KillTimer(m_window, kRefreshTimer);
    ShowWindow(m_window, SW_HIDE);
    // Activation lost while hiding on purpose (Escape, the icon, "Open
    // Miqvera") is no hide by deactivation.
    m_hiddenByDeactivationAt.reset();
}

bool PrayerFlyout::IsVisible() const { return m_window && IsWindowVisible(m_window); }

bool PrayerFlyout::TakeRecentHideByDeactivation(UINT withinMs)
{
    // The record is cleared whatever the answer. Hidden at tick 5000 and asked at 5200 with a
    // limit of 300, the difference of 200 gives true; asking again gives false.
    const std::optional<uint64_t> hiddenAt = std::exchange(m_hiddenByDeactivationAt, std::nullopt);
    return hiddenAt && m_args.tickMillis() - *hiddenAt < withinMs;
}

void PrayerFlyout::ApplyTheme()
{
    const DisplayMap &data = *m_args.data;
    const bool dark = IsDarkMode(DisplayValue(data, display_map::kAppThemeMode),
                                 m_args.environment->AppsUseLightTheme());
    m_palette = ResolvePalette(dark, data);
    // The palette is resolved even without a window; only the border needs one.
    if (m_window) {
        m_args.environment->SetWindowAttribute(m_window, kDwmBorderColor,
                                               m_palette.dark ? flyout::kBorderDark : flyout::kBorderLight);
    }
}

void PrayerFlyout::UpdateText()
{
    if (!m_window)
        return;
    SetWindowTextW(m_window, FlyoutWindowText(*m_args.data, m_args.nowMillis()).c_str());
    // No erase is asked for, since OnPaint covers the client area itself.
    InvalidateRect(m_window, nullptr, FALSE);
}

std::optional<std::wstring> PrayerFlyout::NextPrayerLine() const
{
    if (!IsVisible())
        return std::nullopt;
    const std::wstring name = DisplayValue(*m_args.data, display_map::kNextPrayerName);
    const std::wstring countdown = FlyoutCard(*m_args.data, m_args.nowMillis()).countdown;
    return name.empty() ? countdown : name + L" " + countdown;
}

bool PrayerFlyout::PreTranslateMessage(const MSG &message)
{
    if (!IsVisible() || (message.hwnd != m_window && !IsChild(m_window, message.hwnd)))
        return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        Hide();
        return true;
    }
    // IsDialogMessageW dispatches the messages it processes, so after true the caller must not
    // translate or dispatch the message again.
    return IsDialogMessageW(m_window, const_cast<MSG *>(&message)) != FALSE;
}

void PrayerFlyout::DestroyWindowIfAny()
{
    // WM_NCDESTROY is handled before DestroyWindow returns, so OnNcDestroy has normally cleared
    // the handles already. The buttons are child windows and go with their parent.
    if (m_window)
        DestroyWindow(m_window);
    m_window = nullptr;
    m_quitButton = nullptr;
    m_openButton = nullptr;
}

LRESULT CALLBACK PrayerFlyout::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The object's pointer is stored here, early enough for the rest of the creation messages to
    // reach HandleMessage.
    if (message == WM_NCCREATE) {
        auto *self = static_cast<PrayerFlyout *>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto *self = reinterpret_cast<PrayerFlyout *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Covers messages that come before WM_NCCREATE or after OnNcDestroy has cleared the pointer.
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    return self->HandleMessage(window, message, wparam, lparam);
}

LRESULT PrayerFlyout::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ACTIVATE:
        OnActivate(wparam);
        return 0;
    case WM_CLOSE:
        // The default handling would destroy the window; hiding keeps it until the next Open.
        Hide();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SETTINGCHANGE:
        OnSettingChange();
        return 0;
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lparam);
        if (item.CtlType != ODT_BUTTON)
            break;
        OnDrawItem(item);
        return TRUE;
    }
    case WM_ERASEBKGND:
        // The paint covers everything; erasing first would flicker.
        return 1;
    case WM_COMMAND:
        OnCommand(LOWORD(wparam));
        return 0;
    case WM_TIMER:
        UpdateText();
        return 0;
    case DM_GETDEFID:
        // Enter presses "Open Miqvera" through the dialog keyboard handling.
        return MAKELRESULT(flyout::kOpenButtonId, DC_HASDEFID);
    case WM_NCDESTROY:
        OnNcDestroy();
        break;
    }
    // Uses the parameter rather than m_window, which OnNcDestroy has just set to null when
    // WM_NCDESTROY gets here.
    return DefWindowProcW(window, message, wparam, lparam);
}

void PrayerFlyout::OnActivate(WPARAM wparam)
{
    // A click anywhere else closes the flyout.
    if (LOWORD(wparam) == WA_INACTIVE && IsVisible()) {
        Hide();
        // Set after Hide, because Hide clears this record; in the other order the hide would be
        // forgotten and TakeRecentHideByDeactivation would answer false.
        m_hiddenByDeactivationAt = m_args.tickMillis();
    }
}

void PrayerFlyout::OnPaint()
{
    const PaintScope paint(m_window);
    RECT client{};
    GetClientRect(m_window, &client);
    const SIZE size{client.right - client.left, client.bottom - client.top};
    // Drawn off screen and copied in one block, so a repaint every second
    // does not flicker.
    const UniqueMemoryDc buffer(CreateCompatibleDC(paint.dc()));
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and one made
    // compatible with it would have no colours.
    const UniqueBitmap bitmap(CreateCompatibleBitmap(paint.dc(), size.cx, size.cy));
    if (!buffer || !bitmap)
        return;
    {
        const SelectScope selected(buffer.get(), bitmap.get());
        // A picture that could not be drawn leaves the window as it is
        // rather than showing the buffer's undefined pixels.
        if (PaintFlyoutPicture(buffer.get(), size,
                               FlyoutPaintInput{*m_args.data, m_args.nowMillis(), m_palette, m_dpi, m_fonts}))
            BitBlt(paint.dc(), 0, 0, size.cx, size.cy, buffer.get(), 0, 0, SRCCOPY);
    }
}

void PrayerFlyout::OnSettingChange()
{
    // ApplyTheme repaints nothing itself. The buttons are invalidated one by one because they are
    // windows of their own, clipped out of the parent's painting.
    ApplyTheme();
    for (const HWND window : {m_window, m_quitButton, m_openButton})
        InvalidateRect(window, nullptr, FALSE);
}

void PrayerFlyout::OnDrawItem(const DRAWITEMSTRUCT &item)
{
    const FlyoutButtonLook look{
        .id = static_cast<int>(item.CtlID),
        .pressed = (item.itemState & ODS_SELECTED) != 0,
        .focusShown = (item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0,
    };
    PaintFlyoutButton(item.hDC, item.rcItem, look, m_palette, m_fonts, m_dpi);
}

void PrayerFlyout::OnCommand(int id)
{
    switch (id) {
    case flyout::kOpenButtonId:
        m_args.openMainWindow();
        break;
    case flyout::kQuitButtonId:
        // Posted rather than sent, so the click handler does not wait for the owner to deal with
        // it.
        PostMessageW(m_args.owner, kQuitMessage, 0, 0);
        break;
    }
}

void PrayerFlyout::OnNcDestroy()
{
    // Also reached when the main window goes first and takes its owned
    // popup with it.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    // Cleared only after the user data, which is reached through this handle. From here on
    // IsVisible is false, and Hide and UpdateText do nothing.
    m_window = nullptr;
    m_quitButton = nullptr;
    m_openButton = nullptr;
}
