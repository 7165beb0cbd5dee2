/*
 * Keeps one notification-area icon for the main window and turns its clicks, menu choices and
 * timer ticks into actions. The window's messages enter through HandleMessage, which sorts them
 * into icon events, refresh ticks, host queries and the return of the taskbar. What the shell is
 * told sits in m_data: SetTitle and the refresh timer rewrite it and send it as a change, while
 * AddIcon sends it anew. Update only merges map values, which RefreshIcon reads on its next run.
 * The flyout works from the same map and clock, handed over in the constructor.
 */
#include "tray_icon.h"

#include <algorithm>

#include "desktop_environment.h"
#include "engine/display_map_keys.h"
#include "host_messages.h"
#include "host_query.h"
#include "paint_kit.h"
#include "time_text.h"
#include "tray_progress_icon.h"

namespace {

constexpr int kAppIconResource = 101;

constexpr wchar_t kFirstTooltip[] = L"Miqvera \u2014 prayer times";
constexpr wchar_t kTooltipPrefix[] = L"Miqvera \u00B7 ";

constexpr wchar_t kMenuOpenText[] = L"Open Miqvera";
constexpr wchar_t kMenuPreferencesText[] = L"Preferences\u2026";
constexpr wchar_t kMenuQuitText[] = L"Quit Miqvera";

} // namespace

TrayIcon::TrayIcon(TrayIconCreateArgs args)
    : m_args(std::move(args)),
      m_environment(m_args.environment ? *m_args.environment : SystemDesktopEnvironment())
{
    // The shell broadcasts this message when it creates the taskbar. Its number is assigned at run
    // time, so HandleMessage compares it with an if and cannot use a case label.
    m_taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");
    m_queryMessage = RegisterWindowMessageW(kHostQueryMessageName);
    // Filled in before the flyout is created, because the flyout is handed this function too, and
    // Now calls it without a check.
    if (!m_args.nowMillis)
        m_args.nowMillis = NowMillis;
    EnsureGdiplus();
    PrayerFlyout::RegisterWindowClass();
    // The flyout receives the addresses of m_map and m_environment and a callback on this object,
    // so this object must outlive it and stay at its address.
    m_flyout = std::make_unique<PrayerFlyout>(PrayerFlyoutCreateArgs{
        .owner = m_args.mainWindow,
        .data = &m_map,
        .environment = &m_environment,
        .nowMillis = m_args.nowMillis,
        .tickMillis = m_args.tickMillis,
        .openMainWindow = [this] { ShowMainWindow(); },
    });

    m_resourceIcon = m_args.resourceIcon ? m_args.resourceIcon
                                         : LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kAppIconResource));
    m_data.cbSize = sizeof(m_data);
    m_data.hWnd = m_args.mainWindow;
    m_data.uID = kTrayIconId;
    // NIF_SHOWTIP is needed because version 4, chosen in AddIcon, otherwise suppresses the
    // standard tooltip.
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    m_data.uCallbackMessage = kTrayIconMessage;
    m_data.hIcon = m_resourceIcon;
    std::copy_n(kFirstTooltip, std::size(kFirstTooltip), m_data.szTip);
    AddIcon();
}

TrayIcon::~TrayIcon()
{
    // The timer and the shell's icon go first. The flyout is then destroyed while the map it
    // points to still exists.
    KillTimer(m_args.mainWindow, kTrayIconRefreshTimer);
    m_environment.NotifyIcon(NIM_DELETE, m_data);
    m_flyout.reset();
}

void TrayIcon::AddIcon()
{
    m_added = m_environment.NotifyIcon(NIM_ADD, m_data);
    if (!m_added)
        return;
    // The version belongs to the icon just added, so it must be set again after each successful
    // add. Version 4 puts the event in the low word of lparam, where HandleMessage looks for it.
    m_data.uVersion = NOTIFYICON_VERSION_4;
    m_environment.NotifyIcon(NIM_SETVERSION, m_data);
}

bool TrayIcon::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // RegisterWindowMessageW returns 0 on failure, and 0 is also WM_NULL, which ShowMenu posts to
    // this very window. The zero checks here and below keep that message from matching.
    if (m_taskbarCreatedMessage != 0 && message == m_taskbarCreatedMessage) {
        OnTaskbarCreated();
        return true;
    }
    if (m_queryMessage != 0 && message == m_queryMessage) {
        AnswerQuery(wparam, reinterpret_cast<HWND>(lparam));
        return true;
    }
    switch (message) {
    case kTrayIconMessage:
        // Every event counts as handled, also those that do nothing.
        OnIconEvent(LOWORD(lparam));
        return true;
    case WM_TIMER:
        if (wparam != kTrayIconRefreshTimer)
            return false;
        OnRefreshTimer();
        return true;
    }
    return false;
}

bool TrayIcon::PreTranslateMessage(const MSG &message) { return m_flyout->PreTranslateMessage(message); }

void TrayIcon::OnIconEvent(UINT event)
{
    switch (event) {
    // NIN_SELECT comes from the mouse and NIN_KEYSELECT from the keyboard; both toggle the flyout.
    case NIN_SELECT:
    case NIN_KEYSELECT:
        ToggleFlyout();
        break;
    case WM_CONTEXTMENU:
        ShowMenu();
        break;
    }
}

void TrayIcon::OnTaskbarCreated()
{
    // The shell came back (Explorer restarted) and forgot the icon.
    AddIcon();
    // Without an icon a hidden window could not be reached again.
    if (!m_added && !IsWindowVisible(m_args.mainWindow))
        ShowMainWindow();
}

void TrayIcon::AnswerQuery(WPARAM question, HWND replyWindow) const
{
    switch (question) {
    case kHostQueryTrayTip:
        SendHostQueryReply(m_args.mainWindow, replyWindow, tooltip());
        break;
    case kHostQueryFlyoutText:
        // Without a next prayer line no reply is sent at all, not even an empty one.
        if (const std::optional<std::wstring> line = m_flyout->NextPrayerLine())
            SendHostQueryReply(m_args.mainWindow, replyWindow, *line);
        break;
    case kHostQueryClock:
        SendHostQueryReply(m_args.mainWindow, replyWindow, std::to_wstring(Now()));
        break;
    }
}

void TrayIcon::OnRefreshTimer()
{
    // Also sets the timer for the next minute change, or stops it, so the ticks carry themselves
    // on until the prayer time has come.
    RefreshIcon();
    if (m_added)
        m_environment.NotifyIcon(NIM_MODIFY, m_data);
}

void TrayIcon::SetTitle(std::wstring_view text)
{
    const std::wstring tooltip = kTooltipPrefix + std::wstring(text);
    // One place is kept for the terminator. szTip holds 128 characters, so 127 remain, and after
    // the 10 of the prefix the text is cut at 117.
    const size_t length = std::min(tooltip.size(), std::size(m_data.szTip) - 1);
    std::copy_n(tooltip.data(), length, m_data.szTip);
    m_data.szTip[length] = L'\0';
    RefreshIcon();
    // Without an icon in the shell the new text and picture just stay in m_data, and the next
    // AddIcon delivers them.
    if (m_added)
        m_environment.NotifyIcon(NIM_MODIFY, m_data);
}

void TrayIcon::RefreshIcon()
{
    const int64_t now = Now();
    const int64_t next = GetInt64(display_map::kNextPrayerTimeMillis);
    const std::optional<TrayProgress> progress =
        ChooseTrayProgress(now, next, GetInt64(display_map::kWindowStartTimeMillis), m_environment.HighContrastOn());
    UniqueIcon drawn;
    if (progress) {
        const std::optional<DWORD> systemLight = m_environment.SystemUsesLightTheme();
        // An unknown theme setting counts as a dark taskbar.
        const bool lightTaskbar = systemLight.has_value() && *systemLight != 0;
        const int size = GetSystemMetricsForDpi(SM_CXSMICON, GetDpiForSystem());
        drawn = DrawTrayProgressIcon(size, progress->progress, progress->minutes, lightTaskbar);
    }
    // m_data must point to the new icon before the move below destroys the previous one. When
    // nothing was drawn, the move leaves m_progressIcon empty and the plain icon is shown.
    m_data.hIcon = drawn ? drawn.get() : m_resourceIcon;
    // The shell keeps its own copy of the icon it was given.
    m_progressIcon = std::move(drawn);

    // The application sends a title once per prayer with some title formats;
    // without this the ring and minutes would stand still until the next one.
    if (const std::optional<UINT> delay = NextIconRefreshDelay(now, next))
        SetTimer(m_args.mainWindow, kTrayIconRefreshTimer, *delay, nullptr);
    else
        KillTimer(m_args.mainWindow, kTrayIconRefreshTimer);
}

void TrayIcon::Update(const DisplayMap &map)
{
    MergeDisplayMap(m_map, map);
    // A hidden flyout is not touched here, though the map it reads has already changed.
    if (m_flyout->IsVisible()) {
        m_flyout->ApplyTheme();
        m_flyout->UpdateText();
    }
}

void TrayIcon::ShowMenu()
{
    HideFlyout();
    POINT cursor{};
    GetCursorPos(&cursor);
    UINT chosen = 0;
    {
        const UniqueMenu menu(CreatePopupMenu());
        if (!menu)
            return;
        AppendMenuW(menu.get(), MF_STRING, kTrayMenuOpen, kMenuOpenText);
        AppendMenuW(menu.get(), MF_STRING, kTrayMenuPreferences, kMenuPreferencesText);
        AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu.get(), MF_STRING, kTrayMenuQuit, kMenuQuitText);
        // Without the foreground the menu would not close on a click
        // elsewhere.
        SetForegroundWindow(m_args.mainWindow);
        // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, and
        // TPM_NONOTIFY keeps the choice from also arriving as a message. The inner scope destroys
        // the menu before the command runs.
        chosen = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                  cursor.x, cursor.y, 0, m_args.mainWindow, nullptr));
    }
    RunMenuCommand(chosen);
    // Windows' documented companion to a notification menu: without a
    // message after it, the next menu may not close when clicked away.
    PostMessageW(m_args.mainWindow, WM_NULL, 0, 0);
}

void TrayIcon::RunMenuCommand(UINT id)
{
    switch (id) {
    case kTrayMenuOpen:
        ShowMainWindow();
        break;
    case kTrayMenuPreferences:
        // Shown first, so the application opens its preferences in a window
        // the user sees.
        ShowMainWindow();
        PostMessageW(m_args.mainWindow, kOpenPreferencesMessage, 0, 0);
        break;
    case kTrayMenuQuit:
        PostMessageW(m_args.mainWindow, kQuitMessage, 0, 0);
        break;
    }
}

void TrayIcon::ShowMainWindow()
{
    HideFlyout();
    ShowWindow(m_args.mainWindow, SW_RESTORE);
    SetForegroundWindow(m_args.mainWindow);
}

void TrayIcon::ToggleFlyout()
{
    if (m_flyout->IsVisible()) {
        HideFlyout();
        return;
    }
    // A click on the icon while the flyout is open takes activation from it
    // first, which hides it; the click that follows meant "close", so it
    // must not open the flyout again.
    if (m_flyout->TakeRecentHideByDeactivation(GetDoubleClickTime()))
        return;
    RECT anchor{};
    if (const std::optional<RECT> icon = m_environment.NotifyIconRect(m_args.mainWindow, kTrayIconId)) {
        anchor = *icon;
    } else {
        POINT cursor{};
        GetCursorPos(&cursor);
        // An empty rectangle at the cursor stands in when the shell cannot tell where the icon is.
        anchor = RECT{cursor.x, cursor.y, cursor.x, cursor.y};
    }
    m_flyout->Open(anchor);
}

void TrayIcon::HideFlyout() { m_flyout->Hide(); }

std::wstring TrayIcon::FormatTime(std::string_view key) const { return FormatMapTime(m_map, key); }

int64_t TrayIcon::Now() const { return m_args.nowMillis(); }
