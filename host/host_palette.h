#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "display_map.h"

// An ARGB value, 0xAARRGGBB, as GDI+ brushes and pens take it.
using ArgbColor = DWORD;

// The host's colours. Roles are colour references (0x00BBGGRR); the five
// tints are ARGB, each a role or fixed colour at a set alpha.
struct HostPalette {
    bool dark = false;
    COLORREF base = 0;         // window base; the main window's caption
    COLORREF card = 0;         // card surface of solid-style widgets
    COLORREF raised = 0;       // raised surface: the flyout's background
    COLORREF text = 0;         // primary text
    COLORREF text2 = 0;        // secondary text; the main window's caption text
    COLORREF text3 = 0;        // tertiary, muted text
    COLORREF highlight = 0;    // accent: the next prayer, the primary button
    COLORREF on_highlight = 0; // text on the accent
    COLORREF positive = 0;     // the current prayer
    ArgbColor wash = 0xFF000000;            // current prayer row, pressed secondary button
    ArgbColor hairline = 0xFF000000;        // thin separators
    ArgbColor hairline_strong = 0xFF000000; // stronger outlines
    ArgbColor highlight_wash = 0xFF000000;  // next prayer row
    ArgbColor positive_wash = 0xFF000000;   // the "Now" badge
};

// Gold of the widgets and of the flyout's progress bar.
inline constexpr ArgbColor kGold = 0xFFE3C07E;
inline constexpr ArgbColor kGoldLight = 0xFFF3D49B;

// "dark" and "light" (exact) decide; any other mode follows Windows' app
// setting: dark when AppsUseLightTheme is 0, light when it is unreadable.
bool IsDarkMode(std::wstring_view appThemeMode, std::optional<DWORD> appsUseLightTheme);

// The palette of a mode from the display map: the built-in roles, the accent
// as the positive role, and, unless the colour theme is absent or the
// default one, the theme's roles of that mode. An empty map gives the
// built-in palette.
HostPalette ResolvePalette(bool dark, const DisplayMap &map);

// True and `color` replaced when the value is exactly six hexadecimal digits
// RRGGBB (either case); otherwise `color` stays.
bool ReadHexColor(const DisplayMap &map, std::string_view key, COLORREF &color);
// ReadHexColor of "desktop_" + role + "_dark" or "_light".
bool ReadRoleOverride(const DisplayMap &map, std::string_view role, bool dark, COLORREF &color);

ArgbColor ArgbFromColorRef(COLORREF color, BYTE alpha);
// Per channel a + (b - a) * t, rounded half up.
COLORREF MixColor(COLORREF a, COLORREF b, double t);
