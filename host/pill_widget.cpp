/*
 * Lays out and paints the capsule-shaped widget with a progress ring, the next prayer, a countdown
 * and a clock time. The work is in two steps: LayOutPill turns the view and size into places,
 * colours and texts without drawing, and PaintPill draws that result from back to front. Text
 * widths come from the measurer passed in, so layout and painting must use the same fonts and
 * scale.
 */
#include "pill_widget.h"

#include <cmath>

#include "engine/display_map_keys.h"
#include "paint_kit.h"
#include "time_text.h"
#include "widget_paint.h"

namespace {

constexpr wchar_t kNowText[] = L"now";
constexpr BYTE kSecondaryAlpha = 0xB9;
constexpr ArgbColor kSkyOutline = 0x2AFFFFFF;
constexpr ArgbColor kRingTrackOnSky = 0x38FFFFFF;
constexpr ArgbColor kDiscOutline = 0x2EFFFFFF;

Gdiplus::RectF ToRect(const WidgetRectF &r) { return Gdiplus::RectF(r.x, r.y, r.width, r.height); }

} // namespace

PillLayout LayOutPill(const WidgetView &view, int width, int height, float scale, const TextMeasurer &measure)
{
    const float c = scale;
    PillLayout layout;
    // The inset of 10 dip leaves room for the shadow, whose widest layer reaches 4.2 dip outwards
    // and 2 more downwards.
    layout.body = WidgetRectF{10 * c, 10 * c, width - 20 * c, height - 20 * c};
    const WidgetRectF &r = layout.body;
    layout.radius = r.height / 2;
    const float cy = r.y + r.height / 2;

    // Six layers, widest and faintest first, adding up to a soft shadow 2
    // dip below the capsule.
    for (int n = 6; n >= 1; --n) {
        // For n = 6 the layer grows by 8.4 dip with alpha 4, for n = 1 by 1.4 dip with alpha 29.
        // The radius grows by half the same amount, so the layers stay capsules.
        const float l = 1.4f * n * c;
        const float m = l / 2;
        layout.shadow[6 - n] = PillShadowLayer{WidgetRectF{r.x - m, r.y - m + 2 * c, r.width + l, r.height + l},
                                               m + layout.radius, static_cast<BYTE>(34 - 5 * n)};
    }

    const HostPalette palette = view.Palette();
    const WidgetInk ink = InkFor(view.style, palette, kSecondaryAlpha);
    layout.accent = ink.accent;
    layout.ringCx = r.x + 26 * c;
    layout.ringCy = cy;
    layout.ringRadius = 14 * c;
    layout.ringPen = 2.6f * c;
    layout.ringTrack = view.style == WidgetStyle::Solid ? palette.wash : kRingTrackOnSky;
    const float progress = view.Progress();
    // Without progress the sweep stays unset and PaintPill draws just the track. A quarter gives
    // 90 degrees.
    if (progress > 0)
        layout.ringSweep = progress * 360;
    layout.discRadius = 7 * c;

    WidgetText name{NextPrayerNameOrProduct(view), SerifFont(21 * c), ink.primary, r.x + 50 * c, cy - 0.62f * 21 * c};
    const float nameWidth = measure.Width(name.text, name.font, 0);
    // The three texts differ in font size, so the later ones take their y from this baseline less
    // their own ascent.
    const float baseline = name.y + measure.Ascent(name.font);
    layout.texts.push_back(name);

    const int64_t next = view.Int64(display_map::kNextPrayerTimeMillis);
    // With no next time there is nothing to count down to, and the name stands alone.
    if (next <= 0)
        return layout;
    // Whole seconds, cut towards zero: 999 ms left already counts as 0 and shows the now text.
    const int64_t seconds = (next - view.nowMs) / 1000;
    WidgetText countdown{seconds <= 0 ? std::wstring(kNowText) : FormatCountdown(seconds), UiFont(15 * c),
                         ink.primary, r.x + 50 * c + nameWidth + 8 * c, 0};
    countdown.y = baseline - measure.Ascent(countdown.font);
    const float countdownEnd = countdown.x + measure.Width(countdown.text, countdown.font, 0);
    layout.texts.push_back(countdown);

    WidgetText time{view.Time(next), UiFont(11 * c, true), ink.secondary, r.x + r.width - 16 * c, 0,
                    WidgetTextAlign::Right};
    time.y = baseline - measure.Ascent(time.font);
    const float timeLeft = time.x - measure.Width(time.text, time.font, 0);
    // The clock time is right aligned, so its left edge depends on its width. It is dropped when
    // fewer than 8 dip would separate it from the countdown.
    if (timeLeft >= countdownEnd + 8 * c)
        layout.texts.push_back(time);
    return layout;
}

void PaintPill(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view)
{
    const GdiplusTextMeasurer measure(graphics);
    const PillLayout layout = LayOutPill(view, width, height, scale, measure);
    // Shifting the alpha into the top byte gives black at that opacity. The layers overlap, so the
    // shadow is darkest next to the capsule.
    for (const PillShadowLayer &layer : layout.shadow)
        FillRoundedRect(graphics, ToRect(layer.rect), layer.radius, ArgbColor{layer.alpha} << 24);

    const Gdiplus::RectF body = ToRect(layout.body);
    const HostSkyScene sky = view.Sky();
    if (view.style == WidgetStyle::Sky) {
        FillSkyGradientRoundedRect(graphics, body, layout.radius, sky);
        StrokeRoundedRect(graphics, body, layout.radius, kSkyOutline, 1.0f);
    } else {
        PaintWidgetBackground(graphics, body, layout.radius, view);
    }

    StrokeSmoothArc(graphics, layout.ringCx, layout.ringCy, layout.ringRadius, 0, 360, layout.ringPen,
                    layout.ringTrack);
    if (layout.ringSweep)
        StrokeSmoothArc(graphics, layout.ringCx, layout.ringCy, layout.ringRadius, -90.0f, *layout.ringSweep,
                        layout.ringPen, layout.accent);

    const float d = layout.discRadius;
    if (view.style == WidgetStyle::Sky) {
        // On the sky the disc is the sun or moon itself: white at the middle
        // to the scene's glow at the rim.
        const float cx = layout.ringCx;
        const float cy = layout.ringCy;
        // The coverage takes the distance to the rim, negative inside, which smooths the edge. The
        // mix runs from 0 at the centre to 1 at the rim.
        PaintShaded(
            graphics, Gdiplus::RectF(cx - d, cy - d, 2 * d, 2 * d),
            [=](float x, float y) { return CoverageOfDistance(PlaneDistance(x - cx, y - cy) - d); },
            [=, &sky](float x, float y) {
                return ArgbFromColorRef(MixColor(RGB(0xFF, 0xFF, 0xFF), sky.glow, PlaneDistance(x - cx, y - cy) / d), 255);
            });
    } else {
        FillSkyGradientDisc(graphics, layout.ringCx, layout.ringCy, d, sky);
        StrokeSmoothArc(graphics, layout.ringCx, layout.ringCy, d, 0, 360, 1.0f, kDiscOutline);
    }
    DrawWidgetTexts(graphics, layout.texts, scale);
}

PillWidget::PillWidget(WidgetCreateArgs args) : WidgetWindow(*WidgetConfigFor(kPillWidgetId), std::move(args)) {}
