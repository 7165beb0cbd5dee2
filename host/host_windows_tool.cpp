// Looks at a running host from outside, as scripts/run --windows does to
// take screenshots and the end-to-end tests do to read what the user sees:
// lists the host's visible windows with their places on the screen, opens the
// prayer flyout as a click on the tray icon does, hides the main window
// (which stands in front of the application's window here), asks the host to
// quit as the tray menu's Quit does, prints the tray icon's tooltip or the
// flyout's next prayer with its countdown, prints the host's clock (what its
// countdowns are worked out by), or moves a widget as a drag does.
// Usage: miqvera_host_windows list | open-flyout | hide-main | quit | tray-tip
//        | flyout-text | clock | move-widget N X Y
// Output is UTF-8, lines end in a bare line feed.
// Exit codes: 0 done, 1 no running host (or it did not do or answer what was
// asked), 2 usage.

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_messages.h"
#include "host_query.h"
#include "host_startup.h"
#include "prayer_flyout.h"
#include "text_conversion.h"
#include "tray_icon.h"
#include "widget_rules.h"
#include "win32_window.h"

namespace {

// A guard against a host that never answers, not a measure.
constexpr int kFlyoutWaitSteps = 100;
constexpr DWORD kFlyoutWaitStepMs = 100;

// How long the host may take over a question or a move before the tool
// gives up on it.
constexpr UINT kAnswerTimeoutMs = 5000;

constexpr wchar_t kUsage[] =
    L"usage: miqvera_host_windows list | open-flyout | hide-main | quit | tray-tip | flyout-text | clock | "
    L"move-widget N X Y\n";

struct HostWindow {
    std::wstring name;
    RECT rect;
    HWND handle;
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
    search.found.push_back({name, rect, window});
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

void PrintLine(std::wstring_view text)
{
    const std::string utf8 = Utf16ToUtf8(std::wstring(text).c_str()) + "\n";
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

bool OpenFlyout(HWND mainWindow)
{
    if (FlyoutVisible(mainWindow))
        return true;
    // What the shell sends for a click on the icon (version 4: the event
    // in the low word, the icon in the high word).
    PostMessageW(mainWindow, kTrayIconMessage, 0, MAKELPARAM(NIN_SELECT, kTrayIconId));
    for (int step = 0; step < kFlyoutWaitSteps; ++step) {
        if (FlyoutVisible(mainWindow))
            return true;
        Sleep(kFlyoutWaitStepMs);
    }
    return false;
}

LRESULT CALLBACK ReplyWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_COPYDATA)
        return DefWindowProcW(window, message, wparam, lparam);
    // From another process: read only through the checks of the reply.
    auto *answer = reinterpret_cast<std::optional<std::wstring> *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const std::optional<std::wstring> reply = ReadHostQueryReply(*reinterpret_cast<const COPYDATASTRUCT *>(lparam));
    if (!answer || !reply)
        return FALSE;
    *answer = reply;
    return TRUE;
}

// Asks the host one question of host_query.h; absent when it gave no answer.
std::optional<std::wstring> AskHost(HWND mainWindow, WPARAM question)
{
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = ReplyWindowProc;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = kHostQueryReplyClassName;
    if (!RegisterClassExW(&description))
        return std::nullopt;
    // A message-only window: never shown, and found by no enumeration.
    const HWND replyWindow = CreateWindowExW(0, kHostQueryReplyClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                             GetModuleHandleW(nullptr), nullptr);
    if (!replyWindow)
        return std::nullopt;
    std::optional<std::wstring> answer;
    SetWindowLongPtrW(replyWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&answer));
    // The host's answer is a message sent to the reply window, which this
    // thread takes while it waits for the send to return.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(mainWindow, RegisterWindowMessageW(kHostQueryMessageName), question,
                        reinterpret_cast<LPARAM>(replyWindow), SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result);
    DestroyWindow(replyWindow);
    return answer;
}

// A whole decimal int, sign allowed; absent for anything else.
std::optional<int> ParseInt(const wchar_t *text)
{
    wchar_t *end = nullptr;
    errno = 0;
    const long value = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Moves widget `number` (counted as `list` counts) to x, y as the end of a
// drag does: the window is moved, then told that the move is over, and the
// host saves the new place. A locked widget, which a drag cannot take, stays.
int MoveWidget(HWND mainWindow, int number, int x, int y)
{
    const std::wstring name = L"widget-" + std::to_wstring(number);
    for (const HostWindow &window : VisibleHostWindows(mainWindow)) {
        if (window.name != name)
            continue;
        // What the system asks before it starts a drag: the host answers
        // "caption" only for an unlocked widget.
        const POINT middle{(window.rect.left + window.rect.right) / 2, (window.rect.top + window.rect.bottom) / 2};
        DWORD_PTR hit = 0;
        if (!SendMessageTimeoutW(window.handle, WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y), SMTO_ABORTIFHUNG,
                                 kAnswerTimeoutMs, &hit) ||
            hit != HTCAPTION) {
            std::fwprintf(stderr, L"%ls cannot be dragged\n", name.c_str());
            return 1;
        }
        DWORD_PTR done = 0;
        if (!SetWindowPos(window.handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ||
            !SendMessageTimeoutW(window.handle, WM_EXITSIZEMOVE, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &done)) {
            std::fwprintf(stderr, L"%ls did not move\n", name.c_str());
            return 1;
        }
        return 0;
    }
    std::fwprintf(stderr, L"no %ls\n", name.c_str());
    return 1;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // Bare line feeds, so the lines read the same on both sides of Wine.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring_view command = argc >= 2 ? argv[1] : L"";
    const bool plain = argc == 2 && (command == L"list" || command == L"open-flyout" || command == L"hide-main" ||
                                     command == L"quit" || command == L"tray-tip" || command == L"flyout-text" ||
                                     command == L"clock");
    std::optional<int> number;
    std::optional<int> x;
    std::optional<int> y;
    if (argc == 5 && command == L"move-widget") {
        number = ParseInt(argv[2]);
        x = ParseInt(argv[3]);
        y = ParseInt(argv[4]);
    }
    if (!plain && !(number && *number >= 1 && x && y)) {
        std::fwprintf(stderr, kUsage);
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
    if (command == L"open-flyout" || command == L"flyout-text") {
        if (!OpenFlyout(mainWindow)) {
            std::fprintf(stderr, "the flyout did not open\n");
            return 1;
        }
        if (command == L"open-flyout")
            return 0;
    }
    if (command == L"tray-tip" || command == L"flyout-text" || command == L"clock") {
        const WPARAM question = command == L"tray-tip"      ? kHostQueryTrayTip
                                : command == L"flyout-text" ? kHostQueryFlyoutText
                                                            : kHostQueryClock;
        const std::optional<std::wstring> answer = AskHost(mainWindow, question);
        if (!answer) {
            std::fprintf(stderr, "the host did not answer\n");
            return 1;
        }
        PrintLine(*answer);
        return 0;
    }
    if (command == L"move-widget")
        return MoveWidget(mainWindow, *number, *x, *y);
    for (const HostWindow &window : VisibleHostWindows(mainWindow)) {
        PrintLine(window.name + L" " + std::to_wstring(window.rect.left) + L" " + std::to_wstring(window.rect.top) +
                  L" " + std::to_wstring(window.rect.right - window.rect.left) + L" " +
                  std::to_wstring(window.rect.bottom - window.rect.top));
    }
    return 0;
}
