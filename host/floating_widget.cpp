/*
 * Works out and draws the next-prayer widget in two looks, a sky drawn with GDI text and a card
 * drawn with GDI+. Both take their strings from one function, so their wording cannot drift apart.
 * A layout step then turns the view and size into placed texts and an optional progress bar, and a
 * paint step draws that result. The name is measured during layout, because the Arabic name starts
 * where it ends, so measuring and drawing have to use the same font. The class at the end passes
 * its paint calls on with its DPI or scale.
 */
#include "floating_widget.h"

#include "engine/display_map_keys.h"
#include "host_sky.h"
#include "paint_kit.h"
#include "time_text.h"
#include "widget_paint.h"

namespace {

constexpr wchar_t kLabel[] = L"NEXT PRAYER";
constexpr wchar_t kNoTimeText[] = L"\u2014";
constexpr wchar_t kUpdatingText[] = L"Updating\u2026";

constexpr COLORREF kSkyLabel = RGB(0xE2, 0xE6, 0xF0);
constexpr COLORREF kSkyWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTimeOnLightSky = RGB(0x17, 0x3F, 0x6B);
constexpr COLORREF kTimeOnDarkSky = RGB(0xE8, 0xEC, 0xF4);
constexpr ArgbColor kSkyTrack = 0x30FFFFFF;
constexpr ArgbColor kGlassSecondary = 0xFFE2E6F0;
constexpr ArgbColor kGlassTrack = 0x30FFFFFF;
constexpr ArgbColor kOrbOutline = 0x2EFFFFFF;
// The sun or moon stays in the right-hand part of the card, clear of text.
constexpr float kSkyMinOrbX = 0.82f;

// The radius of half the height gives round ends. The progress is not clamped here, so callers
// pass 0 to 1: a width of 200 at 0.25 gives a fill of 50.
WidgetBar Bar(float x, float y, float width, float height, ArgbColor track, float progress, ArgbColor fill)
{
    return WidgetBar{WidgetRectF{x, y, width, height}, height / 2, track, width * progress, fill};
}

// The track goes down first and the fill over its left end, sharing its top, height and radius.
void FillBar(Gdiplus::Graphics &graphics, const WidgetBar &bar)
{
    const Gdiplus::RectF track(bar.track.x, bar.track.y, bar.track.width, bar.track.height);
    FillRoundedRect(graphics, track, bar.radius, bar.trackColor);
    Gdiplus::RectF fill = track;
    fill.Width = bar.fillWidth;
    FillRoundedRect(graphics, fill, bar.radius, bar.fillColor);
}

} // namespace

// Label and names are set before the time is looked at, so they are there even when no time is
// known. The time line then stays empty, and both layouts leave out an empty one.
NextPrayerTexts NextPrayerWidgetTexts(const WidgetView &view)
{
    NextPrayerTexts texts;
    texts.label = kLabel;
    texts.name = NextPrayerNameOrProduct(view);
    texts.arabic = ArabicPrayerName(view.Value(display_map::kNextPrayerName));
    const int64_t next = view.Int64(display_map::kNextPrayerTimeMillis);
    if (next <= 0) {
        texts.countdown = kNoTimeText;
        return texts;
    }
    // Whole seconds, cut towards zero: 3725900 ms left gives 3725, shown as 01:02:05, while 999 ms
    // gives 0 and already shows the updating text.
    const int64_t seconds = (next - view.nowMs) / 1000;
    // The next prayer has come and the application has not sent the one
    // after it yet.
    texts.countdown = seconds <= 0 ? std::wstring(kUpdatingText) : FormatHms(seconds);
    // Set even while the countdown reads as updating, so the time that has just come stays in
    // view.
    texts.timeLine = L"at " + view.Time(next);
    return texts;
}

// Text positions are dips turned into whole pixels, so 34 dips become 51 pixels at 144 DPI. The
// measuring function is passed in, which keeps the layout free of any device context.
FloatingSkyLayout LayOutFloatingSky(const WidgetView &view, int width, int height, int dpi,
                                    const GdiTextWidth &measure)
{
    const auto S = [dpi](int dip) { return MulDiv(dip, dpi, 96); };
    const float scale = static_cast<float>(dpi) / 96.0f;
    const NextPrayerTexts texts = NextPrayerWidgetTexts(view);
    FloatingSkyLayout layout;

    // A negative share means no bar. Zero still gives one, with its track showing and no fill.
    const float progress = view.Progress();
    if (progress >= 0) {
        // The bar's height is left unrounded, 3.75 pixels at 120 DPI, since it is drawn by GDI+
        // and not by GDI. At 96 DPI a 300 pixel wide widget has its track from 18 to 282.
        layout.progress = Bar(static_cast<float>(S(18)), static_cast<float>(height - S(20)),
                              static_cast<float>(width - S(36)), 3 * scale, kSkyTrack, progress, kGold);
    }

    layout.texts.push_back({texts.label, kWidgetUiFace, S(10), FW_SEMIBOLD, kSkyLabel,
                            RECT{S(18), S(14), width / 2, S(30)}, DT_SINGLELINE, S(1)});
    // Built whole before it is measured, because the measuring function reads its face, height and
    // weight. The move into the list must come after that.
    GdiWidgetText name{texts.name, SerifFaceName(), S(34), FW_NORMAL, kSkyWhite,
                       RECT{S(16), S(30), width - S(18), S(78)}, DT_SINGLELINE | DT_END_ELLIPSIS, 0};
    const int nameWidth = measure(name);
    layout.texts.push_back(std::move(name));
    if (!texts.arabic.empty()) {
        // At 96 DPI a name 90 pixels wide puts the left edge here at 16 + 90 + 12 = 118.
        layout.texts.push_back({texts.arabic, ArabicFaceName(), S(17), ArabicFontWeight(), kSkyLabel,
                                RECT{S(16) + nameWidth + S(12), S(44), width - S(18), S(72)}, DT_SINGLELINE, 0});
    }
    layout.texts.push_back({texts.countdown, kWidgetUiFace, S(26), FW_LIGHT, kSkyWhite,
                            RECT{S(17), S(84), width - S(18), S(122)}, DT_SINGLELINE, 0});
    if (!texts.timeLine.empty()) {
        // Shares the countdown's line. The countdown's rectangle runs on beneath this one, so it
        // is the right alignment that keeps the two texts apart.
        layout.texts.push_back({texts.timeLine, kWidgetUiFace, S(12), FW_NORMAL,
                                SkyIsLight(view.Sky()) ? kTimeOnLightSky : kTimeOnDarkSky,
                                RECT{width / 2, S(96), width - S(18), S(116)}, DT_SINGLELINE | DT_RIGHT, 0});
    }
    return layout;
}

// The same arrangement as the sky's, but in unrounded floats multiplied by the scale, with the orb
// added at the top right.
FloatingCardLayout LayOutFloatingCard(const WidgetView &view, int width, int height, float scale,
                                      const TextMeasurer &measure)
{
    const float c = scale;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const NextPrayerTexts texts = NextPrayerWidgetTexts(view);
    const bool solid = view.style == WidgetStyle::Solid;
    const HostPalette palette = view.Palette();
    // Solid follows the palette; the other look keeps fixed light inks and a translucent track
    // whatever the palette is.
    const WidgetInk ink = solid ? InkFor(WidgetStyle::Solid, palette, 255)
                                : WidgetInk{0xFFFFFFFF, kGlassSecondary, kGold};
    const ArgbColor track = solid ? palette.wash : kGlassTrack;

    FloatingCardLayout layout;
    // The right edge sits 18 units inside the card: at scale 1 and a width of 320 the disc runs
    // from 278 to 302.
    layout.orb = WidgetRectF{w - 18 * c - 24 * c, 14 * c, 24 * c, 24 * c};
    layout.texts.push_back(
        {texts.label, UiFont(10 * c, true), ink.secondary, 18 * c, 16 * c, WidgetTextAlign::Left, 1.2f * c});
    WidgetText name{texts.name, SerifFont(34 * c), ink.primary, 17 * c, 31 * c};
    // Measured before the move below empties the name's text.
    const float nameWidth = measure.Width(name.text, name.font, 0);
    layout.texts.push_back(std::move(name));
    if (!texts.arabic.empty())
        layout.texts.push_back({texts.arabic, ArabicFont(17 * c), ink.secondary, 17 * c + nameWidth + 12 * c, 46 * c});
    layout.texts.push_back({texts.countdown, LightFont(26 * c), ink.primary, 17 * c, 86 * c});
    if (!texts.timeLine.empty())
        layout.texts.push_back(
            {texts.timeLine, UiFont(12 * c), ink.secondary, w - 18 * c, 99 * c, WidgetTextAlign::Right});

    const float progress = view.Progress();
    if (progress >= 0)
        layout.progress = Bar(18 * c, h - 20 * c, w - 36 * c, 3 * c, track, progress, ink.accent);
    return layout;
}

// Draws in two passes: sky, bar and shaped texts on a bitmap, then the remaining texts with GDI
// straight onto the device context. The copy between them overwrites the whole area, so the GDI
// texts have to come last.
void PaintFloatingSky(HDC dc, int width, int height, int dpi, const WidgetView &view)
{
    if (!EnsureGdiplus())
        return;
    const float scale = static_cast<float>(dpi) / 96.0f;
    const FloatingSkyLayout layout =
        LayOutFloatingSky(view, width, height, dpi, [dc](const GdiWidgetText &text) {
            // Must stay the same font as in the drawing loop below, or the Arabic name would no
            // longer start where the name ends. The extra character spacing is not counted, which
            // is right for the name, as it has none.
            const UniqueFont font = CreateGdiFont(text.pixelHeight, text.weight, text.face.c_str());
            return MeasureGdiText(dc, text.text, font.get());
        });
    {
        // On a bitmap of its own, copied in one block: GDI+ draws the
        // antialiased shapes' pictures onto a bitmap far faster than onto a
        // device context.
        WidgetSurface surface(width, height, dc);
        // Without the bitmap the texts are not drawn either, and the device context is left as it
        // was.
        if (!surface.ok())
            return;
        PaintSky(surface.graphics(), SkyBox{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0,
                 view.Sky(), scale, kSkyMinOrbX, true);
        if (layout.progress)
            FillBar(surface.graphics(), *layout.progress);
        // Arabic through the kit, shaped and smoothed (GDI under Wine leaves
        // the Arabic face unsmoothed).
        for (const GdiWidgetText &text : layout.texts) {
            // The last loop skips texts by this same test. The two must agree, or a text would be
            // drawn twice or not at all.
            if (TextNeedsShaping(text.text))
                DrawTextInGdiPlace(surface.graphics(), GdiPlacedText{text.text, text.face.c_str(), text.pixelHeight,
                                                                     text.weight, text.color, text.rect, text.format});
        }
        // GDI+ may still hold drawing back, and BitBlt reads the bitmap directly, so the flush has
        // to come before the copy.
        surface.Flush();
        BitBlt(dc, 0, 0, width, height, surface.dc(), 0, 0, SRCCOPY);
    }
    for (const GdiWidgetText &text : layout.texts) {
        if (TextNeedsShaping(text.text))
            continue;
        const UniqueFont font = CreateGdiFont(text.pixelHeight, text.weight, text.face.c_str());
        SetTextCharacterExtra(dc, text.characterExtra);
        DrawGdiText(dc, text.text, text.rect, font.get(), text.color, text.format);
        // The spacing is a setting of the device context, not of the text, so it is put back
        // before the next text or the caller uses the context.
        SetTextCharacterExtra(dc, 0);
    }
}

void PaintFloatingCard(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view)
{
    // Measures on the same graphics object that later draws, so the name's width fits what
    // appears.
    const GdiplusTextMeasurer measure(graphics);
    const FloatingCardLayout layout = LayOutFloatingCard(view, width, height, scale, measure);
    PaintWidgetBackground(graphics, Gdiplus::RectF(0, 0, static_cast<float>(width), static_cast<float>(height)), 0,
                          view);
    const float radius = layout.orb.width / 2;
    const float cx = layout.orb.x + radius;
    const float cy = layout.orb.y + radius;
    FillSkyGradientDisc(graphics, cx, cy, radius, view.Sky());
    // Goes over the disc's edge, so it must follow the fill. Its width of 1 does not grow with the
    // scale.
    StrokeSmoothArc(graphics, cx, cy, radius, 0, 360, 1.0f, kOrbOutline);
    DrawWidgetTexts(graphics, layout.texts, scale);
    if (layout.progress)
        FillBar(graphics, *layout.progress);
}

// The configuration is dereferenced at once, so this widget's id must have one.
FloatingWidget::FloatingWidget(WidgetCreateArgs args)
    : WidgetWindow(*WidgetConfigFor(kNextPrayerWidgetId), std::move(args))
{
}

void FloatingWidget::PaintGdi(HDC dc, int width, int height, const WidgetView &view)
{
    PaintFloatingSky(dc, width, height, effectiveDpi(), view);
}

void FloatingWidget::PaintContent(Gdiplus::Graphics &graphics, int width, int height, float scale,
                                  const WidgetView &view)
{
    PaintFloatingCard(graphics, width, height, scale, view);
}
