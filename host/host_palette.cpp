#include "host_palette.h"

HostPalette BuiltInPalette(bool dark)
{
    if (dark) {
        return HostPalette{
            .dark = true,
            .base = RGB(0x0B, 0x11, 0x0F),
            .card = RGB(0x13, 0x1C, 0x18),
            .raised = RGB(0x1A, 0x25, 0x20),
            .text = RGB(0xEE, 0xF2, 0xEC),
            .text2 = RGB(0xA3, 0xB0, 0xA8),
            .text3 = RGB(0x7A, 0x88, 0x80),
            .highlight = RGB(0xE3, 0xC0, 0x7E),
            .on_highlight = RGB(0x0B, 0x11, 0x0F),
            .positive = RGB(0x5C, 0xC1, 0x97),
        };
    }
    return HostPalette{
        .dark = false,
        .base = RGB(0xF4, 0xF1, 0xE9),
        .card = RGB(0xFF, 0xFF, 0xFF),
        .raised = RGB(0xFA, 0xF8, 0xF3),
        .text = RGB(0x16, 0x20, 0x1B),
        .text2 = RGB(0x56, 0x63, 0x5B),
        .text3 = RGB(0x6F, 0x7A, 0x72),
        .highlight = RGB(0x8A, 0x65, 0x28),
        .on_highlight = RGB(0xFF, 0xFF, 0xFF),
        .positive = RGB(0x2E, 0x7D, 0x5A),
    };
}

bool IsDarkMode(std::wstring_view appThemeMode, std::optional<DWORD> appsUseLightTheme)
{
    if (appThemeMode == L"dark")
        return true;
    if (appThemeMode == L"light")
        return false;
    return appsUseLightTheme.has_value() && *appsUseLightTheme == 0;
}
