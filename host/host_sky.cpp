/*
 * Turns a scene name into colours and orb and star settings, and paints them into a box in layers:
 * gradient, then stars or clouds, then the orb. HostSkyScene copies one row of a constant table;
 * SkyStars, SkyOrbDisc and the two cut functions only work out discs from it, in the caller's
 * pixels, and draw nothing. PaintSky and the orb and crescent painters turn those discs into GDI+
 * calls. No state is kept between paints, so equal arguments give equal geometry.
 */
#include "host_sky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host_palette.h"
#include "paint_kit.h"

namespace {

struct SceneRow {
    std::wstring_view name;
    COLORREF sky0, sky1, sky2, sky3, glow;
    float orbX, orbY, stars;
    bool night;
};

// Rows are filled by position, so the order of SceneRow's fields must not change without them. A
// row with stars at 0 gets clouds instead.
constexpr SceneRow kScenes[] = {
    {L"Fajr", RGB(0x0A, 0x0F, 0x2E), RGB(0x23, 0x2A, 0x63), RGB(0x6E, 0x4A, 0x86), RGB(0xC9, 0x7B, 0x8B),
     RGB(0xF5, 0xC9, 0xC0), -0.62f, 0.72f, 0.75f, false},
    {L"Dhuhr", RGB(0x2E, 0x71, 0xC2), RGB(0x4A, 0x90, 0xD9), RGB(0x86, 0xBC, 0xE8), RGB(0xC8, 0xE4, 0xF5),
     RGB(0xFF, 0xF3, 0xD6), 0.0f, -0.45f, 0.0f, false},
    {L"Asr", RGB(0x2E, 0x55, 0x80), RGB(0x5B, 0x7B, 0xA6), RGB(0xC7, 0x9A, 0x6B), RGB(0xE9, 0xB3, 0x6A),
     RGB(0xFF, 0xDD, 0xA1), 0.48f, 0.05f, 0.0f, false},
    {L"Maghrib", RGB(0x19, 0x15, 0x47), RGB(0x52, 0x35, 0x6E), RGB(0xA8, 0x4A, 0x4E), RGB(0xE8, 0x93, 0x4C),
     RGB(0xFF, 0x9E, 0x5E), 0.72f, 0.78f, 0.25f, false},
};
// Kept out of kScenes because it is the fallback: its empty name is never compared.
constexpr SceneRow kNight = {L"", RGB(0x04, 0x06, 0x0D), RGB(0x0A, 0x0F, 0x26), RGB(0x14, 0x1C, 0x3E),
                             RGB(0x1F, 0x2A, 0x52), RGB(0xE8, 0xEC, 0xF8), 0.55f, -0.5f, 1.0f, true};

// Clouds of the day scenes, as fractions of the box: left, top, width, height.
struct CloudFractions {
    float x, y, width, height;
};
// The three overlap from 0.05 to 0.66 of the width, and the lowest ends at 0.96 of the height,
// inside the box.
constexpr CloudFractions kClouds[] = {{0.05f, 0.80f, 0.25f, 0.16f}, {0.18f, 0.70f, 0.30f, 0.18f},
                                      {0.40f, 0.76f, 0.26f, 0.15f}};
constexpr BYTE kCloudAlpha = 72;

constexpr float kOrbRadiusDip = 46;
constexpr float kOrbMaxHeightFraction = 0.12f;
constexpr float kGlowRadiusFactor = 4.2f;

constexpr COLORREF kWhiteRef = RGB(0xFF, 0xFF, 0xFF);

Gdiplus::Color ColorOf(COLORREF color, BYTE alpha) { return Gdiplus::Color(ArgbFromColorRef(color, alpha)); }

// Undoes the sRGB gamma, giving 0 to 1; luminance weights apply only to linear values.
double LinearChannel(BYTE channel)
{
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The star field's generator: a linear congruential sequence from a fixed
// seed, so every paint puts the stars in the same places.
class StarSequence {
public:
    float Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on.
        m_state = m_state * 1103515245u + 12345u;
        // Takes 15 of the upper bits, as the low bits of such a generator repeat quickly. The
        // first call gives 21381 / 32767, about 0.65; both 0 and 1 are possible.
        return static_cast<float>((m_state >> 16) & 0x7FFF) / 32767.0f;
    }

private:
    uint32_t m_state = 11;
};

// Compares squares, which spares a root; a point exactly on the rim counts as inside.
bool DiscHolds(const SkyDisc &disc, float x, float y)
{
    const float dx = x - disc.cx;
    const float dy = y - disc.cy;
    return dx * dx + dy * dy <= disc.radius * disc.radius;
}

// An ellipse filled from `centre` at its middle to `surround` at its edge.
void FillRadial(Gdiplus::Graphics &graphics, float x, float y, float width, float height, Gdiplus::Color centre,
                Gdiplus::Color surround)
{
    Gdiplus::GraphicsPath path;
    path.AddEllipse(x, y, width, height);
    Gdiplus::PathGradientBrush brush(&path);
    brush.SetCenterColor(centre);
    // One surround colour serves the whole edge. GDI+ takes the count by pointer because it writes
    // back how many it used.
    INT count = 1;
    brush.SetSurroundColors(&surround, &count);
    graphics.FillPath(&brush, &path);
}

void FillRadial(Gdiplus::Graphics &graphics, const SkyDisc &disc, Gdiplus::Color centre, Gdiplus::Color surround)
{
    FillRadial(graphics, disc.cx - disc.radius, disc.cy - disc.radius, 2 * disc.radius, 2 * disc.radius, centre,
               surround);
}

} // namespace

HostSkyScene::HostSkyScene(std::wstring_view name)
{
    // Stays the night unless a name matches exactly, case included.
    const SceneRow *row = &kNight;
    for (const SceneRow &scene : kScenes) {
        if (scene.name == name)
            row = &scene;
    }
    sky0 = row->sky0;
    sky1 = row->sky1;
    sky2 = row->sky2;
    sky3 = row->sky3;
    glow = row->glow;
    orb_x = row->orbX;
    orb_y = row->orbY;
    stars = row->stars;
    night = row->night;
}

bool SkyIsLight(const HostSkyScene &scene)
{
    // Relative luminance as WCAG defines it.
    const double luminance = 0.2126 * LinearChannel(GetRValue(scene.sky3)) +
                             0.7152 * LinearChannel(GetGValue(scene.sky3)) +
                             0.0722 * LinearChannel(GetBValue(scene.sky3));
    // The limit falls between Asr, at about 0.51, and Maghrib, at about 0.39; a change to either
    // bottom colour can flip the text colour.
    return luminance > 0.45;
}

std::array<SkyStar, kSkyStarCount> SkyStars(const SkyBox &box, const HostSkyScene &scene, float scale)
{
    std::array<SkyStar, kSkyStarCount> stars{};
    StarSequence random;
    for (SkyStar &star : stars) {
        // Four draws per star, in this order: another draw or a swapped one would move every star
        // that follows.
        const float r1 = random.Next();
        const float r2 = random.Next();
        const float r3 = random.Next();
        const float r4 = random.Next();
        // Stars keep to the upper 55% of the box, with a radius of 0.6 to 1.6 dips.
        star.disc = SkyDisc{box.x + r1 * box.width, box.y + r2 * box.height * 0.55f, (r3 + 0.6f) * scale};
        // At night alpha runs from about 51 to 191, at Fajr (stars 0.75) from about 38 to 143. A
        // star intensity above 1 could overflow the byte.
        star.alpha = static_cast<BYTE>((r4 * 0.55f + 0.2f) * scene.stars * 255);
    }
    return stars;
}

SkyDisc SkyOrbDisc(const SkyBox &box, const HostSkyScene &scene, float scale, float minOrbX)
{
    // Low orbs (dawn and sunset) hug the right; high ones follow orb_x.
    float fx = scene.orb_y > 0.3f ? (scene.orb_x + 1) * 0.04f + 0.56f : scene.orb_x * 0.36f + 0.5f;
    // Only ever pushes the orb to the right: Dhuhr's 0.5 becomes 0.6 with a minOrbX of 0.6, while
    // Asr's 0.67 stays.
    fx = std::max(fx, minOrbX);
    // Maps orb_y from -1..1 to 0..1 of the height, so the night's -0.5 lands at a quarter. The
    // radius is 46 dips unless the box is low: at scale 1 and 200 pixels high it is 24.
    return SkyDisc{box.x + fx * box.width, box.y + (scene.orb_y * 0.5f + 0.5f) * box.height,
                   std::min(scale * kOrbRadiusDip, box.height * kOrbMaxHeightFraction)};
}

SkyDisc CrescentCut(const SkyDisc &moon)
{
    return SkyDisc{moon.cx + 0.45f * moon.radius, moon.cy - 0.30f * moon.radius, 0.82f * moon.radius};
}

SkyDisc NightMoonCut(const SkyDisc &moon)
{
    // Shifted right and up, so the crescent left over lies at the lower left. For a radius of 100
    // the cut's centre is 42 right and 28 up, with a radius of 86.
    return SkyDisc{moon.cx + 0.42f * moon.radius, moon.cy - 0.28f * moon.radius, 0.86f * moon.radius};
}

void PaintSky(Gdiplus::Graphics &graphics, const SkyBox &box, float cornerRadius, const HostSkyScene &scene,
              float scale, float minOrbX, bool drawOrb)
{
    const Gdiplus::RectF rect(box.x, box.y, box.width, box.height);
    FillSkyGradientRoundedRect(graphics, rect, cornerRadius, scene);
    // What lies on the sky stays within its corners.
    Gdiplus::GraphicsPath clip;
    AddRoundedRect(clip, rect, cornerRadius);
    // Replaces whatever clip the graphics had. Needed above all for the orb's glow, which reaches
    // 4.2 radii and can pass the box's edge.
    graphics.SetClip(&clip);
    if (scene.stars > 0.01f) {
        for (const SkyStar &star : SkyStars(box, scene, scale))
            FillSmoothDisc(graphics, star.disc.cx, star.disc.cy, star.disc.radius, ArgbFromColorRef(kWhiteRef, star.alpha));
    }
    // Not simply the opposite of the star test: an intensity above 0 and up to 0.01 would get
    // neither stars nor clouds.
    if (scene.stars <= 0) {
        for (const CloudFractions &cloud : kClouds) {
            FillRadial(graphics, box.x + cloud.x * box.width, box.y + cloud.y * box.height, cloud.width * box.width,
                       cloud.height * box.height, ColorOf(kWhiteRef, kCloudAlpha), ColorOf(kWhiteRef, 0));
        }
    }
    if (drawOrb) {
        const SkyDisc orb = SkyOrbDisc(box, scene, scale, minOrbX);
        DrawSkyOrb(graphics, orb.cx, orb.cy, orb.radius, scene);
    }
    // Leaves no clip at all, so a caller that had set its own must set it again.
    graphics.ResetClip();
}

void DrawSkyOrb(Gdiplus::Graphics &graphics, float cx, float cy, float radius, const HostSkyScene &scene)
{
    // The night's moon glows softer than the sun.
    const BYTE glowAlpha = scene.night ? static_cast<BYTE>(255 * 0.22) : static_cast<BYTE>(255 * 0.5);
    // Drawn before the disc, which covers the glow's bright middle; at night the glow still shows
    // through the cut.
    FillRadial(graphics, SkyDisc{cx, cy, kGlowRadiusFactor * radius}, ColorOf(scene.glow, glowAlpha),
               ColorOf(scene.glow, 0));
    // White at the middle to the glow's colour at the rim; at night the
    // crescent alone, so the sky shows through the cut.
    const SkyDisc disc{cx, cy, radius};
    const SkyDisc cut = NightMoonCut(disc);
    PaintSampled(graphics, Gdiplus::RectF(cx - radius, cy - radius, 2 * radius, 2 * radius),
                 [&](float x, float y) -> ArgbColor {
                     const float distance = PlaneDistance(x - cx, y - cy);
                     // Zero is fully transparent. Points beyond the rim leave here first, so the
                     // mix below gets a share from 0 to 1.
                     if (distance > radius || (scene.night && DiscHolds(cut, x, y)))
                         return 0;
                     return ArgbFromColorRef(MixColor(kWhiteRef, scene.glow, distance / radius), 255);
                 });
}

void DrawCrescent(Gdiplus::Graphics &graphics, float cx, float cy, float radius, COLORREF moon)
{
    const SkyDisc disc{cx, cy, radius};
    const SkyDisc cut = CrescentCut(disc);
    const ArgbColor color = ArgbFromColorRef(moon, 255);
    // Same method as the night moon, but in one flat colour, with CrescentCut's shape and no glow.
    PaintSampled(graphics, Gdiplus::RectF(cx - radius, cy - radius, 2 * radius, 2 * radius),
                 [&](float x, float y) -> ArgbColor { return DiscHolds(disc, x, y) && !DiscHolds(cut, x, y) ? color : 0; });
}
