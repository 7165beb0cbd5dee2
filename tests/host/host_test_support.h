#pragma once

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop_environment.h"
#include "host_query.h"

// A desktop with the DPI, the theme settings, the DWM attributes and the
// notification area in the test's hands.
class FakeDesktopEnvironment final : public DesktopEnvironment {
public:
    UINT dpi = 96;
    std::optional<DWORD> appsUseLightTheme = 1;
    std::optional<DWORD> systemUsesLightTheme = 0;
    bool highContrast = false;
    // Every attribute set, in order.
    std::vector<std::pair<DWORD, DWORD>> attributes;
    // Every notification-icon request, with the data as it was then.
    struct Notification {
        DWORD message;
        NOTIFYICONDATAW data;
    };
    std::vector<Notification> notifications;
    bool notifySucceeds = true;
    std::optional<RECT> iconRect;

    UINT MonitorDpi(HMONITOR) override { return dpi; }
    UINT WindowDpi(HWND) override { return dpi; }
    std::optional<DWORD> AppsUseLightTheme() override { return appsUseLightTheme; }
    std::optional<DWORD> SystemUsesLightTheme() override { return systemUsesLightTheme; }
    bool HighContrastOn() override { return highContrast; }
    void SetWindowAttribute(HWND, DWORD attribute, DWORD value) override { attributes.emplace_back(attribute, value); }
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW &data) override
    {
        notifications.push_back({message, data});
        return notifySucceeds;
    }
    std::optional<RECT> NotifyIconRect(HWND, UINT) override { return iconRect; }

    // The floating widgets' part of the desktop.
    bool backdropSupported = false;
    // Every frame extension, as the margin given.
    std::vector<int> frameExtensions;
    RECT workArea{-4000, -4000, 8000, 8000};
    HWND foreground = nullptr;
    HWND shell = nullptr;
    bool altDown = false;

    bool SystemBackdropSupported() override { return backdropSupported; }
    void ExtendFrameIntoClientArea(HWND, int margin) override { frameExtensions.push_back(margin); }
    RECT WorkAreaNear(POINT) override { return workArea; }
    HWND ForegroundWindow() override { return foreground; }
    HWND ShellWindow() override { return shell; }
    bool AltKeyDown() override { return altDown; }

    // The executable's path as the module-name call gives it (a path longer
    // than the buffer is cut, and the buffer's capacity returned); empty:
    // the real one.
    std::wstring executablePath;
    // Every sound request: the file (empty: stop) and its flags.
    struct Sound {
        std::wstring file;
        DWORD flags;
    };
    std::vector<Sound> sounds;
    bool soundPlays = true;

    DWORD ExecutablePath(wchar_t *buffer, DWORD capacity) override
    {
        if (executablePath.empty())
            return GetModuleFileNameW(nullptr, buffer, capacity);
        return CopyAsModuleName(executablePath, buffer, capacity);
    }
    bool PlaySoundFile(const wchar_t *sound, DWORD flags) override
    {
        sounds.push_back({sound ? sound : L"", flags});
        return soundPlays;
    }

    // What GetModuleFileNameW does with a path and a buffer.
    static DWORD CopyAsModuleName(const std::wstring &path, wchar_t *buffer, DWORD capacity)
    {
        if (capacity == 0)
            return 0;
        const DWORD length = static_cast<DWORD>(std::min<size_t>(path.size(), capacity - 1));
        std::copy_n(path.data(), length, buffer);
        buffer[length] = L'\0';
        return path.size() >= capacity ? capacity : length;
    }

    std::optional<DWORD> LastAttribute(DWORD attribute) const
    {
        for (auto it = attributes.rbegin(); it != attributes.rend(); ++it) {
            if (it->first == attribute)
                return it->second;
        }
        return std::nullopt;
    }
};

// A registry key of its own for each test process, so tests that save window
// rectangles can run side by side; removed at the end.
class ScratchSettingsKey {
public:
    ScratchSettingsKey()
        : m_path(L"Software\\Yarrowbyte\\MiqveraHostTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++s_count))
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
    }
    ~ScratchSettingsKey() { RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str()); }
    ScratchSettingsKey(const ScratchSettingsKey &) = delete;
    ScratchSettingsKey &operator=(const ScratchSettingsKey &) = delete;

    const std::wstring &path() const { return m_path; }

private:
    static inline int s_count = 0;
    std::wstring m_path;
};

// Delivers everything posted to this thread's windows; false when WM_QUIT
// came (it is taken off the queue).
inline bool PumpMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

// A window of the inspection tool's reply class that keeps every answer the
// host sends it (a WM_COPYDATA that is no answer keeps nothing).
class QueryReplyWindow {
public:
    QueryReplyWindow()
    {
        static const bool registered = [] {
            WNDCLASSEXW description{};
            description.cbSize = sizeof(description);
            description.lpfnWndProc = WndProc;
            description.hInstance = GetModuleHandleW(nullptr);
            description.lpszClassName = kHostQueryReplyClassName;
            return RegisterClassExW(&description) != 0;
        }();
        if (!registered)
            return;
        m_window = CreateWindowExW(0, kHostQueryReplyClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~QueryReplyWindow()
    {
        if (m_window)
            DestroyWindow(m_window);
    }
    QueryReplyWindow(const QueryReplyWindow &) = delete;
    QueryReplyWindow &operator=(const QueryReplyWindow &) = delete;

    HWND handle() const { return m_window; }
    std::vector<std::wstring> answers;

private:
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto *self = reinterpret_cast<QueryReplyWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_COPYDATA || !self)
            return DefWindowProcW(window, message, wparam, lparam);
        const std::optional<std::wstring> text = ReadHostQueryReply(*reinterpret_cast<const COPYDATASTRUCT *>(lparam));
        if (!text)
            return FALSE;
        self->answers.push_back(*text);
        return TRUE;
    }

    HWND m_window = nullptr;
};
