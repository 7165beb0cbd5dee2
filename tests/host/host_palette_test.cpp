/*
 * Checks how the host settles on light or dark, builds its colours from a display map, and picks a
 * sky scene and its orb by name. The larger tests are tables: a row holds the inputs and the
 * literal result, and one loop runs the rows. Palette rows start from a built-in palette and
 * overwrite only the fields the map should change, so the untouched fields are checked too.
 * Palettes are compared as text through Describe.
 */
#include "host_palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "host_sky.h"

namespace {

// One string lets a single EXPECT_EQ compare the whole palette and print both sides on a mismatch;
// a field missing here would go unchecked. The two colour kinds read differently in hex: a
// COLORREF keeps red in its low byte, so RGB(0xF4, 0xF1, 0xE9) prints as e9f1f4, while washes and
// hairlines print alpha, red, green, blue.
std::string Describe(const HostPalette &p)
{
    std::ostringstream out;
    out << std::hex << "dark " << p.dark << " base " << p.base << " card " << p.card << " raised " << p.raised
        << " text " << p.text << " text2 " << p.text2 << " text3 " << p.text3 << " highlight " << p.highlight
        << " on_highlight " << p.on_highlight << " positive " << p.positive << " wash " << p.wash << " hairline "
        << p.hairline << " hairline_strong " << p.hairline_strong << " highlight_wash " << p.highlight_wash
        << " positive_wash " << p.positive_wash;
    return out.str();
}

// The built-in palettes written out from the colour tables, independent of
// the code under test.
HostPalette BuiltInLight()
{
    // The values are positional, so they must follow the field order of HostPalette. The last five
    // are tints with alpha on top: 0x0F16201B is the text colour 16 20 1B at alpha 0x0F. The
    // highlight wash uses 9C7433, not the highlight 8A6528, so it can't be derived from that
    // field.
    return HostPalette{false,      RGB(0xF4, 0xF1, 0xE9), RGB(0xFF, 0xFF, 0xFF), RGB(0xFA, 0xF8, 0xF3),
                       RGB(0x16, 0x20, 0x1B), RGB(0x56, 0x63, 0x5B), RGB(0x6F, 0x7A, 0x72), RGB(0x8A, 0x65, 0x28),
                       RGB(0xFF, 0xFF, 0xFF), RGB(0x2E, 0x7D, 0x5A), 0x0F16201B, 0x1416201B, 0x2816201B,
                       0x199C7433, 0x1E2E7D5A};
}

HostPalette BuiltInDark()
{
    // The wash and hairlines here are pure white, not the text colour EEF2EC, which is how a row
    // can tell built-in tints from those worked out for a theme.
    return HostPalette{true,       RGB(0x0B, 0x11, 0x0F), RGB(0x13, 0x1C, 0x18), RGB(0x1A, 0x25, 0x20),
                       RGB(0xEE, 0xF2, 0xEC), RGB(0xA3, 0xB0, 0xA8), RGB(0x7A, 0x88, 0x80), RGB(0xE3, 0xC0, 0x7E),
                       RGB(0x0B, 0x11, 0x0F), RGB(0x5C, 0xC1, 0x97), 0x0FFFFFFF, 0x12FFFFFF, 0x24FFFFFF,
                       0x19E3C07E, 0x285CC197};
}

} // namespace

// Only the exact strings "dark" and "light" decide by themselves. Anything else, even "Dark" or an
// empty mode, follows the system value, and with no system value the result is light.
TEST(IsDarkMode, ExplicitModesDecideElseWindowsAppSetting)
{
    const std::optional<DWORD> lightApps = 1;
    // The setting says whether apps use the light theme, so 0 means dark.
    const std::optional<DWORD> darkApps = 0;
    const std::optional<DWORD> unreadable;
    const struct {
        const wchar_t *mode;
        std::optional<DWORD> system;
        bool dark;
    } cases[] = {
        {L"dark", lightApps, true},    {L"light", darkApps, false},  {L"system", darkApps, true},
        {L"system", lightApps, false}, {L"", darkApps, true},        {L"", unreadable, false},
        {L"Dark", lightApps, false},   {L"DARK", darkApps, true},    {L"system", unreadable, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsDarkMode(c.mode, c.system), c.dark) << c.mode;
}

// Role keys count only when a theme id is present and isn't the default one. The accent needs no
// theme, but a valid positive role key wins over it.
TEST(ResolvePalette, BuiltInUnlessAThemeOtherThanTheDefaultOverridesTheModesRoles)
{
    const struct {
        const char *name;
        bool dark;
        DisplayMap map;
        std::function<HostPalette()> expected;
    } cases[] = {
        {"no theme: built-in, but the accent still sets positive", true,
         {{L"accent_dark", L"ff0000"}, {L"desktop_base_dark", L"000000"}},
         [] {
             HostPalette p = BuiltInDark();
             p.positive = RGB(0xFF, 0, 0);
             // The accent takes the built-in alpha 0x28. The base key has no effect without a
             // theme id, and wash keeps its built-in white.
             p.positive_wash = 0x28FF0000;
             return p;
         }},
        {"the default theme ignores every role key", true,
         {{L"desktop_theme_id", L"emerald_teal"},
          {L"desktop_base_dark", L"123456"},
          {L"desktop_text_dark", L"123456"},
          {L"desktop_positive_dark", L"123456"}},
         [] { return BuiltInDark(); }},
        {"an empty theme id is a theme: text and its tints follow", false,
         {{L"desktop_theme_id", L""}, {L"desktop_text_light", L"102030"}},
         [] {
             HostPalette p = BuiltInLight();
             p.text = RGB(0x10, 0x20, 0x30);
             // With a theme, all five tints are worked out again, even from roles the map leaves
             // alone: wash is positive 2E7D5A at alpha 0x19, and the highlight wash becomes 8A6528
             // in place of the built-in 9C7433.
             p.wash = 0x192E7D5A;
             p.hairline = 0x14102030;
             p.hairline_strong = 0x28102030;
             p.highlight_wash = 0x198A6528;
             p.positive_wash = 0x1E2E7D5A;
             return p;
         }},
        {"malformed values are ignored, upper case is read, the role beats the accent", true,
         {{L"desktop_theme_id", L"sand"},
          {L"desktop_base_dark", L"12345"},
          {L"desktop_card_dark", L"12345g"},
          {L"desktop_text2_dark", L"#12345"},
          {L"desktop_raised_dark", L"ABCDEF"},
          {L"accent_dark", L"ff0000"},
          {L"desktop_positive_dark", L"00Ff00"}},
         [] {
             // Base has five digits, card has a non-hex letter and text2 spends one of its six
             // places on '#', so all three keep their built-in colours.
             HostPalette p = BuiltInDark();
             p.raised = RGB(0xAB, 0xCD, 0xEF);
             p.positive = RGB(0, 0xFF, 0);
             // Dark themed tints have their own alphas: 0x2D for wash, 0x1C and 0x38 for the
             // hairlines, against 0x19, 0x14 and 0x28 in light.
             p.wash = 0x2D00FF00;
             p.hairline = 0x1CEEF2EC;
             p.hairline_strong = 0x38EEF2EC;
             p.highlight_wash = 0x28E3C07E;
             p.positive_wash = 0x2800FF00;
             return p;
         }},
        {"a light palette reads only the light keys", false,
         {{L"desktop_theme_id", L"sand"},
          {L"desktop_base_dark", L"000000"},
          {L"accent_dark", L"000000"},
          {L"accent_light", L"AA0000"}},
         [] {
             HostPalette p = BuiltInLight();
             p.positive = RGB(0xAA, 0, 0);
             p.wash = 0x19AA0000;
             p.hairline = 0x1416201B;
             p.hairline_strong = 0x2816201B;
             p.highlight_wash = 0x198A6528;
             p.positive_wash = 0x1EAA0000;
             return p;
         }},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Describe(ResolvePalette(c.dark, c.map)), Describe(c.expected())) << c.name;
    }
    EXPECT_EQ(Describe(ResolvePalette(false, {})), Describe(BuiltInLight()));
}

TEST(PaletteColours, ArgbTakesTheAlphaAndMixingRoundsHalfUp)
{
    EXPECT_EQ(ArgbFromColorRef(RGB(1, 2, 3), 4), 0x04010203u);
    EXPECT_EQ(MixColor(RGB(0, 0, 0), RGB(255, 255, 255), 0.5), RGB(128, 128, 128));
    // The fraction is the second colour's share: 10 + 10 * 0.25 = 12.5 gives 13, and 30 - 10 *
    // 0.25 = 27.5 gives 28.
    EXPECT_EQ(MixColor(RGB(10, 20, 30), RGB(20, 20, 20), 0.25), RGB(13, 20, 28));
}

// Names match by exact case; "fajr", "Sunrise" and the empty name all get the values of Isha.
TEST(HostSkyScene, NamedScenesAreExactAndOnlyDhuhrAndAsrAreLight)
{
    const struct {
        const wchar_t *name;
        COLORREF sky0;
        bool night;
        bool light;
    } cases[] = {
        {L"Fajr", RGB(0x0A, 0x0F, 0x2E), false, false},    {L"Dhuhr", RGB(0x2E, 0x71, 0xC2), false, true},
        {L"Asr", RGB(0x2E, 0x55, 0x80), false, true},      {L"Maghrib", RGB(0x19, 0x15, 0x47), false, false},
        {L"Isha", RGB(0x04, 0x06, 0x0D), true, false},     {L"Sunrise", RGB(0x04, 0x06, 0x0D), true, false},
        {L"fajr", RGB(0x04, 0x06, 0x0D), true, false},     {L"", RGB(0x04, 0x06, 0x0D), true, false},
    };
    for (const auto &c : cases) {
        const HostSkyScene scene(c.name);
        EXPECT_EQ(scene.sky0, c.sky0) << c.name;
        EXPECT_EQ(scene.night, c.night) << c.name;
        EXPECT_EQ(SkyIsLight(scene), c.light) << c.name;
    }
}

TEST(HostSkyScene, TheOrbSitsAtItsScenesPlaceAndNeverLeftOfTheMinimum)
{
    // A side of 1000 makes positions read as fractions of the box: a minimum of 0.8 moves Dhuhr's
    // orb from 500 to 800 and leaves its height alone.
    const SkyBox box{0, 0, 1000, 1000};
    const struct {
        const wchar_t *name;
        float minOrbX;
        float x;
        float y;
    } cases[] = {
        {L"Fajr", 0, 575, 860},   {L"Dhuhr", 0, 500, 275},  {L"Asr", 0, 672.8f, 525}, {L"Maghrib", 0, 628.8f, 890},
        {L"Isha", 0, 698, 250},   {L"Dhuhr", 0.8f, 800, 275},
    };
    for (const auto &c : cases) {
        const SkyDisc orb = SkyOrbDisc(box, HostSkyScene(c.name), 1.0f, c.minOrbX);
        EXPECT_NEAR(orb.cx, c.x, 0.5) << c.name;
        EXPECT_NEAR(orb.cy, c.y, 0.5) << c.name;
        EXPECT_FLOAT_EQ(orb.radius, 46) << "46 dip unless the sky is low";
    }
    // At scale 2 the orb would be 92, but 12% of the 164 height is 19.68, and the smaller radius
    // wins.
    EXPECT_FLOAT_EQ(SkyOrbDisc(SkyBox{0, 0, 320, 164}, HostSkyScene(L"Asr"), 2.0f, 0).radius, 164 * 0.12f);
}
