#pragma once

#include <windows.h>

#include <array>
#include <string_view>

#include "gdiplus_headers.h"

// The sky pictures behind the flyout's card and the widgets: a scene per
// prayer, painted from its gradient, stars or clouds, and the sun or moon.
struct HostSkyScene {
    COLORREF sky0 = 0; // vertical gradient, top
    COLORREF sky1 = 0;
    COLORREF sky2 = 0;
    COLORREF sky3 = 0; // bottom
    COLORREF glow = 0; // the sun or moon and its glow
    float orb_x = 0;   // horizontal orb parameter
    float orb_y = 0;   // -1 (top) .. 1 (bottom)
    float stars = 0;   // star intensity 0..1
    bool night = false;

    // "Fajr", "Dhuhr", "Asr" and "Maghrib" (exact) have their own scenes;
    // every other name, "Isha" and the empty one included, is the night.
    explicit HostSkyScene(std::wstring_view name);
};

// The scene's bottom colour has a relative luminance above 0.45: text on it
// must be dark. True for Dhuhr and Asr only.
bool SkyIsLight(const HostSkyScene &scene);

// Geometry of a sky in a box, in the caller's pixels.
struct SkyBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct SkyDisc {
    float cx = 0;
    float cy = 0;
    float radius = 0;
};

struct SkyStar {
    SkyDisc disc;
    BYTE alpha = 0;
};

inline constexpr int kSkyStarCount = 26;

// The stars of a scene, the same in every paint (a fixed pseudo-random
// sequence) so the sky does not flicker between repaints. `scale` is pixels
// per dip.
std::array<SkyStar, kSkyStarCount> SkyStars(const SkyBox &box, const HostSkyScene &scene, float scale);

// Where the sun or moon sits; its x is at least `minOrbX` of the width, so a
// caller can keep it clear of text on the left.
SkyDisc SkyOrbDisc(const SkyBox &box, const HostSkyScene &scene, float scale, float minOrbX);

// The disc that cuts a crescent out of a moon: the flyout's small one, and
// the night sky's.
SkyDisc CrescentCut(const SkyDisc &moon);
SkyDisc NightMoonCut(const SkyDisc &moon);

// Paints the scene clipped to a rounded box; the clip is removed afterwards.
void PaintSky(Gdiplus::Graphics &graphics, const SkyBox &box, float cornerRadius, const HostSkyScene &scene,
              float scale, float minOrbX, bool drawOrb);
// The sun (or the night's crescent moon) with its glow.
void DrawSkyOrb(Gdiplus::Graphics &graphics, float cx, float cy, float radius, const HostSkyScene &scene);
// A crescent: a moon disc less its cut, so whatever is behind shows there.
void DrawCrescent(Gdiplus::Graphics &graphics, float cx, float cy, float radius, COLORREF moon);
