/*
 * Resolves the colours the host paints with and converts between colour forms. ResolvePalette
 * starts from built-in roles, lays the accent over the positive role and works out the tints; a
 * theme other than the default then overrides single roles, and the tints are worked out again.
 * That order matters because a tint is a stored copy of its role's colour, not a link to it.
 * Reading a colour leaves the target unchanged on failure, so a missing or malformed entry keeps
 * the colour beneath.
 */
#include "host_palette.h"

#include <array>
#include <utility>

#include "engine/display_map_keys.h"

namespace {

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// Fills in the roles only; SetBuiltInTints or SetThemedTints must follow before the tints are
// used.
HostPalette BuiltInRoles(bool dark)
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

// The tints of the built-in palette: fixed colours and alphas, save the
// accent and the positive role as they stand.
void SetBuiltInTints(HostPalette &palette)
{
    if (palette.dark) {
        palette.wash = ArgbFromColorRef(kWhite, 15);
        palette.hairline = ArgbFromColorRef(kWhite, 18);
        palette.hairline_strong = ArgbFromColorRef(kWhite, 36);
        palette.highlight_wash = ArgbFromColorRef(palette.highlight, 25);
        palette.positive_wash = ArgbFromColorRef(palette.positive, 40);
    } else {
        const COLORREF ink = RGB(0x16, 0x20, 0x1B);
        palette.wash = ArgbFromColorRef(ink, 15);
        palette.hairline = ArgbFromColorRef(ink, 20);
        palette.hairline_strong = ArgbFromColorRef(ink, 40);
        palette.highlight_wash = ArgbFromColorRef(RGB(0x9C, 0x74, 0x33), 25);
        palette.positive_wash = ArgbFromColorRef(palette.positive, 30);
    }
}

// A themed palette's tints follow its roles; the alphas are fractions of 255
// (light, dark), truncated.
BYTE ThemedAlpha(double light, double dark, bool isDark) { return static_cast<BYTE>((isDark ? dark : light) * 255); }

void SetThemedTints(HostPalette &palette)
{
    const bool dark = palette.dark;
    // Truncation makes 0.10 an alpha of 25 (from 25.5) and 0.18 one of 45 (from 45.9).
    palette.wash = ArgbFromColorRef(palette.positive, ThemedAlpha(0.10, 0.18, dark));
    palette.hairline = ArgbFromColorRef(palette.text, ThemedAlpha(0.08, 0.11, dark));
    palette.hairline_strong = ArgbFromColorRef(palette.text, ThemedAlpha(0.16, 0.22, dark));
    palette.highlight_wash = ArgbFromColorRef(palette.highlight, ThemedAlpha(0.10, 0.16, dark));
    palette.positive_wash = ArgbFromColorRef(palette.positive, ThemedAlpha(0.12, 0.16, dark));
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    // Outside the range 0 to 15, so the caller can tell it from a digit.
    return -1;
}

} // namespace

// The app's own mode wins. With any other mode the Windows setting decides, where 0 means dark and
// a missing value counts as light.
bool IsDarkMode(std::wstring_view appThemeMode, std::optional<DWORD> appsUseLightTheme)
{
    if (EqualsAscii(appThemeMode, display_map::kThemeModeDark))
        return true;
    if (EqualsAscii(appThemeMode, display_map::kThemeModeLight))
        return false;
    return appsUseLightTheme.has_value() && *appsUseLightTheme == 0;
}

HostPalette ResolvePalette(bool dark, const DisplayMap &map)
{
    HostPalette palette = BuiltInRoles(dark);
    // The accent applies under every theme, the default one included.
    ReadHexColor(map, dark ? display_map::kAccentDark : display_map::kAccentLight, palette.positive);
    SetBuiltInTints(palette);

    const auto theme = map.find(display_map::kDesktopThemeId);
    // A missing theme id is treated as the default theme, so role overrides in the map have no
    // effect then.
    if (theme == map.end() || EqualsAscii(theme->second, display_map::kDefaultThemeId))
        return palette;

    // Paired by index with kPaletteRoles. The assertion below checks the count but not the order,
    // so a new role must take the same position in both lists.
    COLORREF *const roles[] = {&palette.base,  &palette.card,      &palette.raised,
                               &palette.text,  &palette.text2,     &palette.text3,
                               &palette.highlight, &palette.on_highlight, &palette.positive};
    static_assert(std::size(roles) == display_map::kPaletteRoles.size());
    for (size_t i = 0; i < std::size(roles); ++i)
        ReadRoleOverride(map, display_map::kPaletteRoles[i], dark, *roles[i]);
    SetThemedTints(palette);
    return palette;
}

// Accepts exactly six hex digits in either case, without a leading sign: "1A2520" gives 26, 37 and
// 32. The colour is written only once all three channels have been read, so a bad digit can't
// leave it half changed.
bool ReadHexColor(const DisplayMap &map, std::string_view key, COLORREF &color)
{
    const auto it = map.find(key);
    if (it == map.end() || it->second.size() != 6)
        return false;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(it->second[2 * i]);
        const int low = HexDigit(it->second[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        channels[i] = high * 16 + low;
    }
    color = RGB(channels[0], channels[1], channels[2]);
    return true;
}

bool ReadRoleOverride(const DisplayMap &map, std::string_view role, bool dark, COLORREF &color)
{
    return ReadHexColor(map, display_map::PaletteRoleKey(role, dark), color);
}

// Each byte is widened to ArgbColor before its shift, as a BYTE would be promoted to a signed int.
// RGB(0x5C, 0xC1, 0x97) with alpha 40 gives 0x285CC197.
ArgbColor ArgbFromColorRef(COLORREF color, BYTE alpha)
{
    return (ArgbColor{alpha} << 24) | (ArgbColor{GetRValue(color)} << 16) | (ArgbColor{GetGValue(color)} << 8) |
           ArgbColor{GetBValue(color)};
}

// t runs from 0, which gives a, to 1, which gives b. Beyond that range a channel could leave
// 0..255 and be cut to a byte.
COLORREF MixColor(COLORREF a, COLORREF b, double t)
{
    const auto mix = [t](BYTE from, BYTE to) {
        // Adding 0.5 before the cast rounds to the nearest value: from 227 to 0 at 0.15 is 192.95,
        // which becomes 193. The difference is taken as an int, so it may be negative.
        return static_cast<BYTE>(static_cast<int>(from + (to - from) * t + 0.5));
    };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}
