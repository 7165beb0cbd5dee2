/*
 * Answers the DesktopEnvironment questions with direct Win32, shell, DWM and registry calls. Where
 * a query can fail, the failure becomes a fallback value, false or an absent result, so callers
 * see no error codes. One shared object, handed out by SystemDesktopEnvironment, serves the whole
 * process. Settings are asked again on each call, but backdrop support is worked out once and
 * kept. A build with MIQVERA_TEST_SEAMS can divert sounds to a record instead of playing them.
 */
#include "desktop_environment.h"

#include <dwmapi.h>
#include <mmsystem.h>
#include <shellscalingapi.h>

#include <string>

#ifdef MIQVERA_TEST_SEAMS
#include "process_seams.h"
#include "time_text.h"
#endif

namespace {

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Reads the registry on each call, so a changed setting shows at the next question. The type
// filter makes a value that is not a DWORD count as absent.
std::optional<DWORD> ReadPersonalizeValue(const wchar_t *name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

class SystemEnvironment final : public DesktopEnvironment {
public:
    UINT MonitorDpi(HMONITOR monitor) override
    {
        UINT dpiX = USER_DEFAULT_SCREEN_DPI;
        UINT dpiY = USER_DEFAULT_SCREEN_DPI;
        if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
            return USER_DEFAULT_SCREEN_DPI;
        // Windows reports the same value for both axes, so one stands for the monitor.
        return dpiX;
    }

    UINT WindowDpi(HWND window) override
    {
        const UINT dpi = GetDpiForWindow(window);
        // 0 only for an invalid handle; 96 keeps the arithmetic meaningful.
        return dpi == 0 ? USER_DEFAULT_SCREEN_DPI : dpi;
    }

    std::optional<DWORD> AppsUseLightTheme() override { return ReadPersonalizeValue(L"AppsUseLightTheme"); }

    std::optional<DWORD> SystemUsesLightTheme() override { return ReadPersonalizeValue(L"SystemUsesLightTheme"); }

    bool HighContrastOn() override
    {
        HIGHCONTRASTW contrast{};
        // Windows requires the size before the call. A failed call counts as high contrast off,
        // because the flags are then not looked at.
        contrast.cbSize = sizeof(contrast);
        return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
               (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    }

    bool NotifyIcon(DWORD message, NOTIFYICONDATAW &data) override { return Shell_NotifyIconW(message, &data); }

    std::optional<RECT> NotifyIconRect(HWND window, UINT id) override
    {
        NOTIFYICONIDENTIFIER identifier{};
        identifier.cbSize = sizeof(identifier);
        // Window and id together name the icon, so they must be the pair it was added with.
        identifier.hWnd = window;
        identifier.uID = id;
        RECT rect{};
        if (FAILED(Shell_NotifyIconGetRect(&identifier, &rect)))
            return std::nullopt;
        return rect;
    }

    void SetWindowAttribute(HWND window, DWORD attribute, DWORD value) override
    {
        DwmSetWindowAttribute(window, attribute, &value, sizeof(value));
    }

    bool SystemBackdropSupported() override
    {
        // The lambda runs on the first call only, and its answer stays, even when the build number
        // could not be read (false). Build 22000 gives false, 22621 gives true.
        static const bool supported = [] {
            const std::optional<DWORD> build = ReadWindowsBuildNumber();
            return build && *build >= kFirstBackdropBuild;
        }();
        return supported;
    }

    void ExtendFrameIntoClientArea(HWND window, int margin) override
    {
        const MARGINS margins{margin, margin, margin, margin};
        DwmExtendFrameIntoClientArea(window, &margins);
    }

    RECT WorkAreaNear(POINT point) override
    {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        // The nearest-monitor flag finds a monitor even for a point off every screen. The fallback
        // is the whole primary screen, which includes the taskbar's area.
        if (!GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info))
            return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return info.rcWork;
    }

    HWND ForegroundWindow() override { return GetForegroundWindow(); }

    HWND ShellWindow() override { return GetShellWindow(); }

    // The high bit means held down at this moment; the mask drops the low bit, which can be set by
    // an earlier press.
    bool AltKeyDown() override { return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0; }

    DWORD ExecutablePath(wchar_t *buffer, DWORD capacity) override
    {
        // A null module means the process's own executable. A path that does not fit is cut and
        // the return value equals `capacity`, so callers must compare the two.
        return GetModuleFileNameW(nullptr, buffer, capacity);
    }

    bool PlaySoundFile(const wchar_t *sound, DWORD flags) override
    {
#ifdef MIQVERA_TEST_SEAMS
        // With a record set, nothing reaches PlaySoundW: stop calls with a null sound are recorded
        // as well, and each call reports success.
        if (m_soundRecord) {
            AppendSoundRecord(*m_soundRecord, sound, NowMillis());
            return true;
        }
#endif
        return PlaySoundW(sound, nullptr, flags) != FALSE;
    }

#ifdef MIQVERA_TEST_SEAMS
private:
    // Tests that run the real host, where Wine has no audio device, read
    // what it was asked to play from here.
    const std::optional<std::wstring> m_soundRecord = ReadEnvironmentText(kSoundRecordVariable);
#endif
};

} // namespace

std::optional<DWORD> ReadWindowsBuildNumber()
{
    using RtlGetVersionFunction = LONG(WINAPI *)(OSVERSIONINFOW *);
    // This handle adds no reference to the module, so it must not be freed.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll)
        return std::nullopt;
    const auto rtlGetVersion =
        reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void *>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (!rtlGetVersion)
        return std::nullopt;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    // STATUS_SUCCESS is 0.
    if (rtlGetVersion(&version) != 0)
        return std::nullopt;
    return version.dwBuildNumber;
}

DesktopEnvironment &SystemDesktopEnvironment()
{
    // Made on the first call and kept until the process exits, so callers may hold on to the
    // reference.
    static SystemEnvironment environment;
    return environment;
}
