// The host's shapes and Arabic as Wine's GDI+ got them wrong: fills and
// strokes without antialiasing (the flyout's crescent read as an "L", the
// moons had jagged edges with the shadow showing round the lit part), and
// Arabic drawn unjoined and backwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "display_map.h"
#include "flyout_layout.h"
#include "flyout_paint.h"
#include "hijri_widget.h"
#include "host_sky.h"
#include "paint_kit.h"
#include "widget_paint.h"

namespace {

// The share of a pixel inside a shape, from 8 x 8 samples (pixel centres at
// +0.5, as the kit draws). The kit samples 4 x 4, so a pixel may differ by
// an eighth or so; a jagged edge is off by a half.
float CleanShareInside(int column, int row, const std::function<bool(float, float)> &inside)
{
    int count = 0;
    for (int sy = 0; sy < 8; ++sy) {
        for (int sx = 0; sx < 8; ++sx)
            count += inside(column + (sx + 0.5f) / 8, row + (sy + 0.5f) / 8) ? 1 : 0;
    }
    return count / 64.0f;
}

float CleanChannel(uint32_t pixel, int shift) { return static_cast<float>((pixel >> shift) & 0xFF) / 255.0f; }

// How far along from `from` to `to` a pixel's colour lies (least squares
// over the three channels).
float CleanMix(uint32_t pixel, COLORREF from, COLORREF to)
{
    const float d[] = {GetRValue(to) - float(GetRValue(from)), GetGValue(to) - float(GetGValue(from)),
                       GetBValue(to) - float(GetBValue(from))};
    const float p[] = {((pixel >> 16) & 0xFF) - float(GetRValue(from)), ((pixel >> 8) & 0xFF) - float(GetGValue(from)),
                       (pixel & 0xFF) - float(GetBValue(from))};
    const float length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    return length == 0 ? 0 : (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length;
}

float CleanCorrelation(const std::vector<float> &a, const std::vector<float> &b)
{
    const size_t n = std::max(a.size(), b.size());
    std::vector<float> x(n, 0), y(n, 0);
    std::copy(a.begin(), a.end(), x.begin());
    std::copy(b.begin(), b.end(), y.begin());
    const float mx = std::accumulate(x.begin(), x.end(), 0.0f) / n;
    const float my = std::accumulate(y.begin(), y.end(), 0.0f) / n;
    float sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// The ink of a line of text by pixel column, from its first inked column to
// its last, in a box of pixels whose coverage a function gives.
std::vector<float> CleanColumns(int width, int height, const std::function<float(int, int)> &coverage)
{
    std::vector<float> columns(width, 0);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            columns[x] += coverage(x, y);
    }
    const auto inked = [](float c) { return c > 0.3f; };
    const auto first = std::find_if(columns.begin(), columns.end(), inked);
    const auto last = std::find_if(columns.rbegin(), columns.rend(), inked).base();
    if (first >= last)
        return {};
    return std::vector<float>(first, last);
}

// The columns of a text as GDI draws it (which shapes and orders Arabic on
// Wine and Windows alike), white on black.
std::vector<float> CleanGdiReference(const std::wstring &text, const wchar_t *family, int emPx, bool bold)
{
    constexpr int kWidth = 800;
    constexpr int kHeight = 120;
    WidgetSurface canvas(kWidth, kHeight);
    const UniqueFont font(CreateFontW(-emPx, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                      DEFAULT_PITCH, family));
    DrawGdiText(canvas.dc(), text, RECT{20, 20, kWidth, kHeight}, font.get(), RGB(0xFF, 0xFF, 0xFF), DT_SINGLELINE);
    canvas.Flush();
    return CleanColumns(kWidth, kHeight, [&canvas](int x, int y) {
        return CleanChannel(canvas.pixels()[static_cast<size_t>(y) * kWidth + x], 8);
    });
}

constexpr int64_t kCleanNow = 1741349400000; // a Friday, 12:10 UTC

// The flyout's picture as its window draws it, at a dpi.
struct CleanFlyout {
    CleanFlyout(const DisplayMap &data, bool dark, UINT dpi)
        : palette(ResolvePalette(dark, data)), fonts(CreateFlyoutFonts(dpi)), width(FlyoutPx(flyout::kWidthDip, dpi)),
          height(FlyoutPx(flyout::kHeightDip, dpi)), canvas(width, height)
    {
        painted = canvas.ok() && PaintFlyoutPicture(canvas.dc(), SIZE{width, height},
                                                    FlyoutPaintInput{data, kCleanNow, palette, dpi, fonts});
        canvas.Flush();
    }
    uint32_t at(int x, int y) const { return canvas.pixels()[static_cast<size_t>(y) * width + x]; }

    HostPalette palette;
    FlyoutFonts fonts;
    int width;
    int height;
    WidgetSurface canvas;
    bool painted = false;
};

} // namespace

// Each pixel of the moon is as much lit, in shadow and clear as the share of
// it that is: no jagged edge, and no shadow showing round the lit limb (the
// lit half used to be drawn over a whole disc in the shadow colour).
TEST(CleanDrawing, TheMoonsPhaseIsSmoothAndItsLitLimbHasNoDarkRim)
{
    ASSERT_TRUE(EnsureGdiplus());
    constexpr ArgbColor kLit = 0xFFF3EBD3;
    constexpr ArgbColor kShadow = 0xFF2A3358;
    const struct {
        double illumination;
        bool waxing;
    } phases[] = {{0.2, true}, {0.46, true}, {0.85, false}, {1.0, true}};
    for (const float radius : {15.0f, 30.0f}) { // the Hijri widget at 100 % and 200 %
        for (const auto &phase : phases) {
            const int side = static_cast<int>(2 * radius) + 8;
            const float cx = side / 2.0f + 0.3f;
            const float cy = side / 2.0f - 0.2f;
            WidgetSurface surface(side, side);
            ASSERT_TRUE(surface.ok());
            DrawMoonPhase(surface.graphics(), cx, cy, radius, phase.illumination, phase.waxing, kLit, kShadow);
            surface.Flush();
            const MoonTerminator terminator = MoonPhaseTerminator(radius, phase.illumination);
            float worst = 0;
            int edgePixels = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const float lit = CleanShareInside(x, y, [&](float px, float py) {
                        const float dx = px - cx, dy = py - cy;
                        return dx * dx + dy * dy <= radius * radius &&
                               MoonPointLit(dx, dy, radius, terminator, phase.waxing);
                    });
                    const float disc = CleanShareInside(x, y, [&](float px, float py) {
                        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
                    });
                    const float shadow = disc - lit;
                    const uint32_t pixel = surface.pixels()[static_cast<size_t>(y) * side + x];
                    edgePixels += disc > 0.2f && disc < 0.8f ? 1 : 0;
                    for (const int shift : {0, 8, 16, 24}) {
                        const float expected = lit * CleanChannel(kLit, shift) + shadow * CleanChannel(kShadow, shift);
                        worst = std::max(worst, std::abs(CleanChannel(pixel, shift) - expected));
                    }
                }
            }
            EXPECT_GT(edgePixels, 0);
            EXPECT_LT(worst, 0.15f) << "radius " << radius << ", illumination " << phase.illumination;
        }
    }
}

// The flyout's footer crescent, at 100 % and 200 %: one smooth shape in the
// highlight over the surface (it was a disc with a jagged disc of the
// surface's colour drawn over it, an "L" at 100 %).
TEST(CleanDrawing, TheFlyoutsCrescentIsOneSmoothShape)
{
    ASSERT_TRUE(EnsureGdiplus());
    for (const UINT dpi : {96u, 192u}) {
        for (const wchar_t *theme : {L"light", L"dark"}) {
            const DisplayMap data{{L"app_theme_mode", theme}, {L"sky_scene", L"Isha"}};
            const CleanFlyout picture(data, std::wstring(theme) == L"dark", dpi);
            ASSERT_TRUE(picture.painted);
            const HostPalette &palette = picture.palette;
            const auto at = [&picture](int x, int y) { return picture.at(x, y); };
            const float s = dpi / 96.0f;
            const SkyDisc moon{static_cast<float>(FlyoutPx(flyout::kMoonCentreXDip, dpi)),
                               static_cast<float>(FlyoutPx(flyout::kMoonCentreYDip, dpi)), flyout::kMoonRadiusDip * s};
            const SkyDisc cut = CrescentCut(moon);
            const auto in = [](const SkyDisc &d, float x, float y) {
                return (x - d.cx) * (x - d.cx) + (y - d.cy) * (y - d.cy) <= d.radius * d.radius;
            };
            float worst = 0;
            float litArea = 0;
            int partial = 0;
            for (int y = static_cast<int>(moon.cy - moon.radius) - 2; y <= moon.cy + moon.radius + 2; ++y) {
                for (int x = static_cast<int>(moon.cx - moon.radius) - 2; x <= moon.cx + moon.radius + 2; ++x) {
                    const float expected =
                        CleanShareInside(x, y, [&](float px, float py) { return in(moon, px, py) && !in(cut, px, py); });
                    const float measured = CleanMix(at(x, y), palette.raised, palette.highlight);
                    worst = std::max(worst, std::abs(measured - expected));
                    litArea += measured;
                    partial += measured > 0.15f && measured < 0.85f ? 1 : 0;
                }
            }
            EXPECT_LT(worst, 0.15f) << dpi << " " << theme;
            EXPECT_GT(partial, 4) << "edges are antialiased at " << dpi;
            EXPECT_GT(litArea, 0.2f * moon.radius * moon.radius) << "the crescent is drawn at " << dpi;
        }
    }
}

// The Arabic name follows the letter-spaced eyebrow ("NEXT · MAGHRIB") at
// the gap the layout gives it; the spacing was counted twice, which left a
// hole of another fourteen letters' spacing.
TEST(CleanDrawing, TheEyebrowsArabicNameFollowsItAtItsGap)
{
    ASSERT_TRUE(EnsureGdiplus());
    for (const UINT dpi : {96u, 192u}) {
        const DisplayMap data{{L"next_prayer_name", L"Maghrib"},
                              {L"next_prayer_time_millis", std::to_wstring(kCleanNow + 65 * 60000)},
                              {L"sky_scene", L"Asr"}};
        const CleanFlyout picture(data, true, dpi);
        ASSERT_TRUE(picture.painted);
        const int width = picture.width;
        // Columns with the eyebrow's ink: near its colour over the sky.
        const auto inked = [&](int x) {
            for (int y = FlyoutPx(flyout::kEyebrowArabic.top, dpi); y < FlyoutPx(flyout::kEyebrowArabic.bottom, dpi);
                 ++y) {
                const uint32_t p = picture.at(x, y);
                if (std::abs(int((p >> 16) & 0xFF) - 0xE2) + std::abs(int((p >> 8) & 0xFF) - 0xE6) +
                        std::abs(int(p & 0xFF) - 0xF0) < 60)
                    return true;
            }
            return false;
        };
        const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
        SetTextCharacterExtra(dc.get(), FlyoutPx(flyout::kEyebrowTrackingDip, dpi));
        const int left = FlyoutPx(flyout::kEyebrowText.left, dpi);
        const int end = left + MeasureGdiText(dc.get(), L"NEXT \u00B7 MAGHRIB", picture.fonts.eyebrow.get());
        int lastEyebrowInk = end;
        while (lastEyebrowInk > left && !inked(lastEyebrowInk))
            --lastEyebrowInk;
        int firstArabicInk = lastEyebrowInk + 1;
        while (firstArabicInk < width && !inked(firstArabicInk))
            ++firstArabicInk;
        const int gap = firstArabicInk - lastEyebrowInk - 1;
        const int expected = FlyoutPx(flyout::kEyebrowArabicGapDip, dpi);
        EXPECT_GE(gap, expected - FlyoutPx(2, dpi)) << dpi;
        EXPECT_LE(gap, expected + FlyoutPx(5, dpi)) << dpi;
    }
}

// The night sky's moon, as the flyout's card and the widgets show it: the
// cut lets the sky through (it was a disc of a flat sky colour over the
// moon), and the crescent's edges are smooth.
TEST(CleanDrawing, TheNightMoonIsACrescentWithTheSkyShowingThroughTheCut)
{
    ASSERT_TRUE(EnsureGdiplus());
    const HostSkyScene night(L"Isha");
    for (const float radius : {20.0f, 40.0f}) {
        const int side = static_cast<int>(2 * radius) + 10;
        const SkyDisc moon{side / 2.0f, side / 2.0f, radius};
        WidgetSurface surface(side, side);
        ASSERT_TRUE(surface.ok());
        DrawSkyOrb(surface.graphics(), moon.cx, moon.cy, moon.radius, night);
        surface.Flush();
        const SkyDisc cut = NightMoonCut(moon);
        const auto in = [](const SkyDisc &d, float x, float y) {
            return (x - d.cx) * (x - d.cx) + (y - d.cy) * (y - d.cy) <= d.radius * d.radius;
        };
        const auto alpha = [&](int x, int y) {
            return CleanChannel(surface.pixels()[static_cast<size_t>(y) * side + x], 24);
        };
        // The glow alone where the cut is: what shows beside the moon.
        const float glow = alpha(static_cast<int>(cut.cx), static_cast<int>(cut.cy));
        EXPECT_LT(glow, 0.3f) << "the sky shows through the cut";
        float worst = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const float lit =
                    CleanShareInside(x, y, [&](float px, float py) { return in(moon, px, py) && !in(cut, px, py); });
                const bool nearCut = CleanShareInside(x, y, [&](float px, float py) { return in(cut, px, py); }) > 0;
                if (!nearCut || !in(moon, x + 0.5f, y + 0.5f))
                    continue;
                worst = std::max(worst, std::abs(alpha(x, y) - (lit + (1 - lit) * glow)));
            }
        }
        EXPECT_LT(worst, 0.15f) << "radius " << radius;
    }
}

// Every shape the kit draws covers each pixel by its share: the focus ring
// round "Open Miqvera", the pill's outline and shadow, the rings and row
// marks were jagged.
TEST(CleanDrawing, EachShapeCoversEachPixelByItsShare)
{
    ASSERT_TRUE(EnsureGdiplus());
    const Gdiplus::RectF pill(4.3f, 3.0f, 120.0f, 32.0f);
    const auto outline = [&pill](float pen) {
        return [o = InsideOutline(pill, 16, pen), pen](float x, float y) {
            return std::abs(RoundedRectDistance(o.rect, o.radius, x, y)) <= pen / 2;
        };
    };
    const auto nearCircle = [](float cx, float cy, float r, float pen) {
        return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) <= pen / 2; };
    };
    // The arc from 12 o'clock 200 degrees clockwise, with round caps.
    const auto onArc = [](float x, float y) {
        const float angle = std::atan2(y - 20, x - 60) * 180.0f / 3.14159265f;
        const float along = std::fmod(angle + 90 + 720, 360.0f);
        const float fromLine = std::abs(std::hypot(x - 60, y - 20) - 14);
        const auto cap = [&](float degrees) {
            const float r = degrees * 3.14159265f / 180.0f;
            return std::hypot(x - (60 + 14 * std::cos(r)), y - (20 + 14 * std::sin(r)));
        };
        return (along <= 200 ? fromLine : std::min(cap(-90), cap(110))) <= 1.5f;
    };
    const Gdiplus::PointF check[] = {{20.5f, 20.2f}, {26.5f, 26.2f}, {38.5f, 14.0f}};
    const auto onCheck = [&check](float x, float y) {
        const auto segment = [x, y](const Gdiplus::PointF &a, const Gdiplus::PointF &b) {
            const float vx = b.X - a.X, vy = b.Y - a.Y;
            const float t = std::clamp(((x - a.X) * vx + (y - a.Y) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            return std::hypot(x - a.X - t * vx, y - a.Y - t * vy);
        };
        return std::min(segment(check[0], check[1]), segment(check[1], check[2])) <= 1.6f;
    };
    const struct {
        const char *name;
        std::function<void(Gdiplus::Graphics &)> paint;
        std::function<bool(float, float)> inside;
    } shapes[] = {
        {"outline, pen 1", [&](Gdiplus::Graphics &g) { StrokeRoundedRect(g, pill, 16, 0xFF000000, 1.0f); },
         outline(1.0f)},
        {"outline, pen 1.5", [&](Gdiplus::Graphics &g) { StrokeRoundedRect(g, pill, 16, 0xFF000000, 1.5f); },
         outline(1.5f)},
        {"outline, pen 3", [&](Gdiplus::Graphics &g) { StrokeRoundedRect(g, pill, 16, 0xFF000000, 3.0f); },
         outline(3.0f)},
        {"rounded fill", [&](Gdiplus::Graphics &g) { FillRoundedRect(g, pill, 16, 0xFF000000); },
         [&pill](float x, float y) { return RoundedRectDistance(pill, 16, x, y) <= 0; }},
        {"disc", [](Gdiplus::Graphics &g) { FillSmoothDisc(g, 60.3f, 20.2f, 9.5f, 0xFF000000); },
         [](float x, float y) { return std::hypot(x - 60.3f, y - 20.2f) <= 9.5f; }},
        {"circle", [](Gdiplus::Graphics &g) { StrokeSmoothArc(g, 60, 20, 14, 0, 360, 2.6f, 0xFF000000); },
         nearCircle(60, 20, 14, 2.6f)},
        {"arc with round caps", [](Gdiplus::Graphics &g) { StrokeSmoothArc(g, 60, 20, 14, -90, 200, 3, 0xFF000000); },
         onArc},
        {"check mark", [&check](Gdiplus::Graphics &g) { StrokeSmoothLines(g, check, 3.2f, 0xFF000000); }, onCheck},
    };
    for (const auto &shape : shapes) {
        WidgetSurface surface(132, 40);
        ASSERT_TRUE(surface.ok());
        shape.paint(surface.graphics());
        surface.Flush();
        float worst = 0;
        float area = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 132; ++x) {
                const float expected = CleanShareInside(x, y, shape.inside);
                area += expected;
                worst = std::max(worst, std::abs(CleanChannel(surface.pixels()[y * 132 + x], 24) - expected));
            }
        }
        EXPECT_GT(area, 10) << shape.name;
        EXPECT_LT(worst, 0.2f) << shape.name;
    }
}

// The Hijri widget's Arabic month line at 100 % and 200 % has the columns of
// ink GDI gives the same text: joined and right to left. Wine's GDI+ drew
// it letter by letter in stored order, wider and mirrored.
TEST(CleanDrawing, TheHijriWidgetsArabicMonthLineIsJoinedAndInOrder)
{
    ASSERT_TRUE(EnsureGdiplus());
    const wchar_t *months[] = {L"\u0634\u0639\u0628\u0627\u0646",
                               L"\u0630\u0648 \u0627\u0644\u0642\u0639\u062F\u0629"};
    for (const wchar_t *month : months) {
        for (const float scale : {1.0f, 2.0f}) {
            const DisplayMap data{{L"hijri_day", L"11"},
                                  {L"hijri_month_name", L"Sha\u02BFban"},
                                  {L"hijri_month_ar", month},
                                  {L"hijri_year", L"1446"}};
            WidgetView view{.data = data, .nowMs = kCleanNow, .appsUseLightTheme = 1};
            view.style = WidgetStyle::Solid;
            const SIZE size = WidgetPixelSize(*WidgetConfigFor(kHijriWidgetId), static_cast<int>(96 * scale));
            WidgetSurface surface(size.cx, size.cy);
            ASSERT_TRUE(surface.ok());
            const GdiplusTextMeasurer measure(surface.graphics());
            const HijriLayout layout = LayOutHijri(view, size.cx, size.cy, scale, measure);
            const auto line = std::find_if(layout.texts.begin(), layout.texts.end(),
                                           [&](const WidgetText &t) { return t.text.starts_with(month); });
            ASSERT_NE(line, layout.texts.end());
            // The line alone, in black on the clear surface.
            WidgetText black = *line;
            black.color = 0xFF000000;
            DrawWidgetTexts(surface.graphics(), std::span<const WidgetText>(&black, 1), scale);
            surface.Flush();
            const float width = measure.Width(line->text, line->font, 0);
            const int top = static_cast<int>(line->y);
            const int rows = static_cast<int>(line->font.emPx * 1.6f);
            const std::vector<float> drawn = CleanColumns(size.cx, std::min<int>(rows, size.cy - top), [&](int x, int y) {
                return CleanChannel(surface.pixels()[static_cast<size_t>(y + top) * size.cx + x], 24);
            });
            const std::vector<float> reference = CleanGdiReference(
                line->text, line->font.family.c_str(), static_cast<int>(std::lround(line->font.emPx)), line->font.bold);
            ASSERT_FALSE(reference.empty());
            ASSERT_FALSE(drawn.empty()) << "the line is drawn";
            EXPECT_NEAR(static_cast<float>(drawn.size()), static_cast<float>(reference.size()),
                        0.06f * reference.size() + 2)
                << "as wide as GDI draws it";
            EXPECT_NEAR(static_cast<float>(drawn.size()), width, 0.1f * width + 3) << "as wide as it measures";
            EXPECT_GT(CleanCorrelation(drawn, reference), 0.8f) << "the same ink, column by column";
        }
    }
}

// Shaped text is rendered only where it can show (a long Arabic text in a
// huge face would otherwise ask for a bitmap of a gigabyte): the part of it
// on the surface is drawn in its place.
TEST(CleanDrawing, AHugeArabicTextIsRenderedOnlyWhereItShows)
{
    ASSERT_TRUE(EnsureGdiplus());
    // Tatweels: one long bar on the baseline.
    const std::wstring bar(200, L'\u0640');
    constexpr float kEm = 1500;
    WidgetSurface surface(64, 64);
    ASSERT_TRUE(surface.ok());
    const float top = 32 - FontAscent(L"Segoe UI", kEm, false);
    const float width = DrawTrackedText(surface.graphics(), bar, L"Segoe UI", kEm, Gdiplus::FontStyleRegular,
                                        0xFF000000, -1000, top, TextAlign::Left, 0);
    surface.Flush();
    EXPECT_GT(width, 64 * 10) << "the text runs far past the surface";
    const auto pixels = surface.pixels();
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) > 0x80; }))
        << "the part that shows is drawn";
}
