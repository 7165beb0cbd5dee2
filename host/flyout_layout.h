#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "display_map.h"
#include "host_palette.h"

// The prayer flyout's geometry, colours and texts, worked out here and
// applied by its window and painter. Sizes are dips (1/96 inch).

namespace flyout {

struct DipRect {
    int left;
    int top;
    int right;
    int bottom;
};

inline constexpr int kWidthDip = 340;
inline constexpr int kHeightDip = 436;
// Between the flyout's bottom and the icon.
inline constexpr int kGapAboveIconDip = 8;

// The sky card and the progress of the current prayer window on it.
inline constexpr DipRect kCard{10, 10, 330, 174};
inline constexpr float kCardRadiusDip = 10;
inline constexpr float kCardMinOrbX = 0.8f;
inline constexpr int kProgressLeftDip = 28;
inline constexpr int kProgressTopDip = 150;
inline constexpr int kProgressWidthDip = 284;
inline constexpr float kProgressHeightDip = 3;

// Five prayer rows, 36 dip high every 38 dip.
inline constexpr int kRowsLeftDip = 10;
inline constexpr int kRowsTopDip = 184;
inline constexpr int kRowPitchDip = 38;
inline constexpr int kRowWidthDip = 320;
inline constexpr int kRowHeightDip = 36;
inline constexpr int kRowIconCentreXDip = 26;
inline constexpr float kRowRadiusDip = 8;
inline constexpr int kRowLabelLeftDip = 40;
inline constexpr int kRowLabelRightDip = 200;
inline constexpr int kRowArabicGapDip = 8;
inline constexpr int kRowArabicRightDip = 220;
inline constexpr int kRowTimeLeftDip = 220;
inline constexpr int kRowTimeRightDip = 318;
inline constexpr int kBadgeGapDip = 8;
inline constexpr int kBadgePaddingDip = 14;
inline constexpr float kBadgeHeightDip = 18;
inline constexpr float kBadgeRadiusDip = 9;

// The footer: a divider, the moon and the Hijri date, and the two buttons.
inline constexpr int kDividerLeftDip = 18;
inline constexpr int kDividerTopDip = 378;
inline constexpr int kDividerWidthDip = 304;
inline constexpr int kMoonCentreXDip = 24;
inline constexpr int kMoonCentreYDip = 406;
inline constexpr float kMoonRadiusDip = 5;
inline constexpr DipRect kFooterText{36, 396, 158, 416};

// The card's texts.
inline constexpr DipRect kEyebrowText{28, 28, 250, 44};
inline constexpr int kEyebrowArabicGapDip = 10;
inline constexpr DipRect kEyebrowArabic{0, 22, 250, 46}; // left follows the eyebrow
inline constexpr int kEyebrowTrackingDip = 1;
inline constexpr DipRect kCountdownText{26, 44, 312, 104};
inline constexpr DipRect kSubtitleText{28, 110, 312, 130};

// Buttons, in the order they are made (and tabbed through).
inline constexpr int kQuitButtonId = 102;
inline constexpr int kOpenButtonId = 101;
inline constexpr DipRect kQuitButton{162, 390, 206, 422};
inline constexpr DipRect kOpenButton{210, 390, 330, 422};
// Each button is at least as wide as above, and wider when its label needs
// it in the face in use (a stand-in for Segoe UI may be much wider): the
// label with this much room on either side, as it has in Segoe UI.
inline constexpr int kButtonPaddingDip = 11;
inline constexpr int kButtonGapDip = 4;
inline constexpr int kQuitButtonMostDip = 64;
inline constexpr int kOpenButtonMostDip = 168;

// Fonts: face size in dips and weight; the Arabic face is the paint kit's.
struct FontSpec {
    int sizeDip;
    int weight;
};
inline constexpr FontSpec kEyebrowFont{10, 600};
inline constexpr FontSpec kCountdownFont{46, 300};
inline constexpr FontSpec kRowFont{13, 400};
inline constexpr FontSpec kRowStrongFont{13, 600};
inline constexpr FontSpec kBadgeFont{10, 600};
inline constexpr FontSpec kSubtitleFont{12, 400};
inline constexpr FontSpec kFooterFont{11, 400};
inline constexpr int kArabicFontSizeDip = 14;
inline constexpr wchar_t kFontFace[] = L"Segoe UI";

// Colours that do not follow the palette: text on the sky, the window
// border and the progress bar.
inline constexpr COLORREF kEyebrowColor = RGB(0xE2, 0xE6, 0xF0);
inline constexpr COLORREF kCountdownColor = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kSubtitleOnLightSky = RGB(0x17, 0x3F, 0x6B);
inline constexpr COLORREF kSubtitleOnDarkSky = RGB(0xE8, 0xEC, 0xF4);
inline constexpr COLORREF kBorderDark = RGB(0x34, 0x40, 0x3A);
inline constexpr COLORREF kBorderLight = RGB(0xD6, 0xD2, 0xC8);
inline constexpr ArgbColor kProgressTrack = 0x30FFFFFF;
inline constexpr ArgbColor kProgressFill = kGold;
inline constexpr BYTE kUpcomingDotAlpha = 140;

inline constexpr wchar_t kTitle[] = L"Miqvera prayer times";

} // namespace flyout

// A dip coordinate at a DPI: an integer multiply-divide, rounded.
int FlyoutPx(int dip, UINT dpi);

// Where the flyout goes: its right edge on the icon's right edge and its
// bottom 8 dip above the icon, pushed inside the work area, at a DPI low
// enough (never above the window's) that the whole flyout fits in the work
// area.
struct FlyoutPlacement {
    UINT dpi = 96;
    RECT rect{};
};
FlyoutPlacement PlaceFlyout(const RECT &anchor, const RECT &workArea, UINT windowDpi);

// The buttons in pixels, sized to their labels' widths in pixels and kept at
// the card's right edge, and the footer's text, which ends before them.
struct FlyoutButtonPlaces {
    RECT quit{};
    RECT open{};
    RECT footerText{};
};
FlyoutButtonPlaces PlaceFlyoutButtons(int quitLabelPx, int openLabelPx, UINT dpi);

// Today's five prayers, Fajr to Isha.
enum class FlyoutRowState { Passed, Current, Next, Upcoming };
struct FlyoutRow {
    std::wstring label;       // the display name ("Jummah"), or the English name
    std::wstring englishName; // "Fajr" .. "Isha"
    int64_t timeMs = 0;       // 0 when unknown
    FlyoutRowState state = FlyoutRowState::Upcoming;
};
// The next row is matched by its label (the display name the application
// sends as the next prayer), the current one by its English name.
std::array<FlyoutRow, 5> FlyoutRows(const DisplayMap &map, int64_t nowMs);

// The window text, which screen readers announce: the title, the next prayer
// and its time, and how long until it.
std::wstring FlyoutWindowText(const DisplayMap &map, int64_t nowMs);

// The texts on the sky card and in the footer.
struct FlyoutCardTexts {
    std::wstring eyebrow;     // upper case
    std::wstring eyebrowArabic;
    std::wstring countdown;
    std::wstring subtitle;
    COLORREF subtitleColor = 0;
    std::wstring footer;
};
FlyoutCardTexts FlyoutCard(const DisplayMap &map, int64_t nowMs);

// The share of the current prayer window gone, 0..1; absent when there is no
// window under way.
std::optional<float> FlyoutProgress(int64_t nowMs, int64_t windowStartMs, int64_t nextMs);

// The colour of the "Now" badge's text.
COLORREF FlyoutNowColor(const HostPalette &palette);
