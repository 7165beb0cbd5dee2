#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The current user's sign-in programs, and the program's value there.
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kLaunchAtLoginValueName[] = L"Miqvera";
// The whole launch command may be no longer than this.
inline constexpr size_t kMaxLaunchCommandLength = 260;

// GetModuleFileNameW of the executable into a buffer of `capacity`
// characters: the characters written, `capacity` when the path was cut, 0 on
// failure with the reason in GetLastError.
using ModulePathReader = std::function<DWORD(wchar_t *buffer, DWORD capacity)>;

// Where the switch lives and which executable it starts; the defaults are the
// real ones. Tests give a key of their own and paths no test folder has.
struct LaunchAtLoginPlace {
    // Empty: GetModuleFileNameW.
    ModulePathReader readModulePath;
    // Below HKEY_CURRENT_USER.
    std::wstring runKey = kRunKey;
};

// Win32 error codes throughout: 0 is success.
struct LaunchCommand {
    LONG error = 0;
    // "\"<executable path>\" --start-in-tray" when error is 0.
    std::wstring command;
};

struct LaunchAtLoginState {
    LONG error = 0;
    // False whenever error is not 0.
    bool enabled = false;
};

LaunchCommand LaunchAtLoginCommand(const LaunchAtLoginPlace &place = {});

// On exactly when the value holds this executable's launch command, letter
// for letter; a value that starts another copy, or this one without the flag,
// is off. No value is off, not an error.
LaunchAtLoginState IsLaunchAtLoginEnabled(const LaunchAtLoginPlace &place = {});

// Writes the launch command (replacing whatever the value held) or deletes
// the value; deleting a value that is not there succeeds.
LONG SetLaunchAtLogin(bool enabled, const LaunchAtLoginPlace &place = {});
