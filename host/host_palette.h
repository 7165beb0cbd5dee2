#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

// The host's colour roles (colour references, 0x00BBGGRR). The main window's
// frame takes `base` and `text2` of the built-in palette.
struct HostPalette {
    bool dark = false;
    COLORREF base = 0;
    COLORREF card = 0;
    COLORREF raised = 0;
    COLORREF text = 0;
    COLORREF text2 = 0;
    COLORREF text3 = 0;
    COLORREF highlight = 0;
    COLORREF on_highlight = 0;
    COLORREF positive = 0;
};

// The built-in light or dark palette, without theme overrides.
HostPalette BuiltInPalette(bool dark);

// "dark" and "light" (exact) decide; any other mode follows Windows' app
// setting: dark when AppsUseLightTheme is 0, light when it is unreadable.
bool IsDarkMode(std::wstring_view appThemeMode, std::optional<DWORD> appsUseLightTheme);
