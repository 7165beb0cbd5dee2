#pragma once

#include <windows.h>

#include <shellapi.h>

#include <optional>

// DWM attributes the frame theme sets. mingw's dwmapi.h lacks the newer ones.
inline constexpr DWORD kDwmUseImmersiveDarkMode = 20;
inline constexpr DWORD kDwmCaptionColor = 35;
inline constexpr DWORD kDwmTextColor = 36;
inline constexpr DWORD kDwmWindowCornerPreference = 33;
inline constexpr DWORD kDwmBorderColor = 34;
inline constexpr DWORD kDwmCornerRound = 2;
inline constexpr DWORD kDwmSystemBackdropType = 38;
inline constexpr DWORD kDwmBackdropNone = 1;
inline constexpr DWORD kDwmBackdropTransientWindow = 3;
// DWMWA_BORDER_COLOR's "the system's own colour".
inline constexpr DWORD kDwmColorDefault = 0xFFFFFFFF;
// The first Windows build with system backdrops.
inline constexpr DWORD kFirstBackdropBuild = 22621;

// What the windows ask of the desktop where the answer depends on the machine
// or where Wine only pretends: Wine accepts every DWM attribute and shows
// none, and its DPI is the prefix's one setting. Tests substitute their own
// environment to see both branches of each rule.
class DesktopEnvironment {
public:
    virtual ~DesktopEnvironment() = default;

    // Effective DPI of a monitor.
    virtual UINT MonitorDpi(HMONITOR monitor) = 0;
    // DPI of the monitor the window is on.
    virtual UINT WindowDpi(HWND window) = 0;
    // The current user's AppsUseLightTheme; absent when it cannot be read.
    virtual std::optional<DWORD> AppsUseLightTheme() = 0;
    // The current user's SystemUsesLightTheme (the taskbar's); absent when it
    // cannot be read.
    virtual std::optional<DWORD> SystemUsesLightTheme() = 0;
    // The high-contrast setting is on.
    virtual bool HighContrastOn() = 0;
    // Shell_NotifyIconW.
    virtual bool NotifyIcon(DWORD message, NOTIFYICONDATAW &data) = 0;
    // The notification icon's rectangle on screen; absent when the shell
    // cannot tell.
    virtual std::optional<RECT> NotifyIconRect(HWND window, UINT id) = 0;
    // DwmSetWindowAttribute with a 4-byte value (a BOOL or a COLORREF); no
    // caller acts on its result.
    virtual void SetWindowAttribute(HWND window, DWORD attribute, DWORD value) = 0;

    // Windows offers system backdrops (build 22621 on); asked of the kernel
    // once per process.
    virtual bool SystemBackdropSupported() = 0;
    // DwmExtendFrameIntoClientArea with the same margin on every side (-1:
    // the whole window).
    virtual void ExtendFrameIntoClientArea(HWND window, int margin) = 0;
    // The work area of the monitor nearest a point.
    virtual RECT WorkAreaNear(POINT point) = 0;
    // GetForegroundWindow and GetShellWindow.
    virtual HWND ForegroundWindow() = 0;
    virtual HWND ShellWindow() = 0;
    // The Alt key is held down now.
    virtual bool AltKeyDown() = 0;

    // GetModuleFileNameW of the executable into a buffer of `capacity`
    // characters, with its return value. Tests answer with paths no test
    // folder has.
    virtual DWORD ExecutablePath(wchar_t *buffer, DWORD capacity) = 0;
    // PlaySoundW: `sound` (null stops what the process plays) and its flags.
    // Wine has no audio device, so tests answer for the sound system; the
    // real desktop of a test build writes the calls to the sound record of
    // process_seams.h instead when a test gave one.
    virtual bool PlaySoundFile(const wchar_t *sound, DWORD flags) = 0;
};

// The build number from the kernel's own version record (GetVersionEx lies
// to programs without a manifest naming the system); absent when ntdll
// cannot tell.
std::optional<DWORD> ReadWindowsBuildNumber();

// The real desktop.
DesktopEnvironment &SystemDesktopEnvironment();
