#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The main window's rectangle, kept as the value WindowRect (REG_BINARY, 16
// bytes) under a key of HKEY_CURRENT_USER.
inline constexpr wchar_t kHostSettingsKey[] = L"Software\\Yarrowbyte\\Miqvera";

// The saved rectangle; absent unless the value exists with exactly 16 bytes.
std::optional<RECT> ReadSavedWindowRect(const std::wstring &settingsKey);

// Writes the window's outer rectangle, unless the window is missing, hidden,
// minimised or maximised (the last normal rectangle stays). Failures are
// ignored: the window then keeps its default place at the next start.
void SaveWindowRect(HWND window, const std::wstring &settingsKey);
