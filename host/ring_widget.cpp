/*
 * Lays out and paints a progress ring with a knob at its tip and centred lines of text. LayOutRing
 * turns the view into positions, colours and strings without drawing; PaintRing then draws that
 * layout over the background. Both work from the same view, whose style decides between palette
 * colours with a plain disc and sky colours with an orb.
 */
#include "ring_widget.h"

#include <cmath>
#include <numbers>

#include "engine/display_map_keys.h"
#include "host_sky.h"
#include "paint_kit.h"
#include "time_text.h"
#include "widget_paint.h"

namespace {

constexpr wchar_t kNextText[] = L"NEXT";
constexpr wchar_t kNowText[] = L"now";
constexpr wchar_t kNoTimeText[] = L"\u2014";
constexpr BYTE kSecondaryAlpha = 0xB9;
constexpr ArgbColor kTrackOnSky = 0x29FFFFFF;
constexpr BYTE kNameHaloAlpha = 34;

} // namespace

RingLayout LayOutRing(const WidgetView &view, int width, int height, float scale)
{
    const float c = scale;
    const bool solid = view.style == WidgetStyle::Solid;
    const HostPalette palette = view.Palette();
    const WidgetInk ink = InkFor(view.style, palette, kSecondaryAlpha);
    RingLayout layout;
    layout.cx = width / 2.0f;
    layout.cy = height / 2.0f;
    layout.radius = 67.5f * c;
    layout.pen = 5 * c;
    layout.track = solid ? palette.wash : kTrackOnSky;
    layout.accent = ink.accent;

    const float progress = view.Progress();
    // Negative progress leaves only the track, with neither sweep nor knob. Zero places the knob
    // at the top without a sweep.
    if (progress >= 0) {
        if (progress > 0)
            layout.sweep = progress * 360;
        // Cosine and sine start at the right, the ring at the top, hence the 90 degrees taken off;
        // y grows downwards, so larger angles run clockwise. Progress 0.25 gives angle 0 and a
        // knob at cx + radius, level with the centre.
        const double angle = (progress * 360 - 90) * std::numbers::pi / 180;
        layout.knob = SkyDisc{layout.cx + layout.radius * static_cast<float>(std::cos(angle)),
                              layout.cy + layout.radius * static_cast<float>(std::sin(angle)), solid ? 6 * c : 7 * c};
        layout.knobIsOrb = !solid;
    }

    const float cx = layout.cx;
    const float cy = layout.cy;
    layout.texts.push_back({kNextText, UiFont(9.5f * c, true), ink.secondary, cx, cy - 44 * c,
                            WidgetTextAlign::Center, 1.6f * c});
    WidgetText name{NextPrayerNameOrProduct(view), SerifFont(30 * c), ink.primary, cx, cy - 31 * c,
                    WidgetTextAlign::Center};
    if (!solid)
        name.haloAlpha = kNameHaloAlpha;
    layout.texts.push_back(std::move(name));

    const int64_t next = view.Int64(display_map::kNextPrayerTimeMillis);
    std::wstring countdown = kNoTimeText;
    if (next > 0) {
        // Whole seconds, rounded towards zero: 3725000 ms left shows 01:02:05, while 999 ms left
        // is already "now".
        const int64_t seconds = (next - view.nowMs) / 1000;
        countdown = seconds <= 0 ? std::wstring(kNowText) : FormatHms(seconds);
    }
    layout.texts.push_back({countdown, LightFont(17 * c), ink.primary, cx, cy + 5 * c, WidgetTextAlign::Center});
    // Without a next time the countdown is a dash and this line is left out, so the list holds
    // three texts instead of four.
    if (next > 0) {
        layout.texts.push_back({L"at " + view.Time(next), UiFont(10.5f * c), ink.secondary, cx, cy + 27 * c,
                                WidgetTextAlign::Center});
    }
    return layout;
}

void PaintRing(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view)
{
    const RingLayout layout = LayOutRing(view, width, height, scale);
    const HostSkyScene sky = view.Sky();
    if (view.style == WidgetStyle::Sky) {
        PaintSky(graphics, SkyBox{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, sky, scale, 0,
                 false);
    } else {
        PaintWidgetBackground(graphics,
                              Gdiplus::RectF(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, view);
    }
    // The order is the stacking: the full track first, the sweep over it, then the knob covering
    // the sweep's end, and the texts last.
    StrokeSmoothArc(graphics, layout.cx, layout.cy, layout.radius, 0, 360, layout.pen, layout.track);
    if (layout.sweep)
        StrokeSmoothArc(graphics, layout.cx, layout.cy, layout.radius, -90.0f, *layout.sweep, layout.pen,
                        layout.accent);
    if (layout.knob) {
        const SkyDisc &knob = *layout.knob;
        if (layout.knobIsOrb)
            DrawSkyOrb(graphics, knob.cx, knob.cy, knob.radius, sky);
        else
            FillSmoothDisc(graphics, knob.cx, knob.cy, knob.radius, layout.accent);
    }
    DrawWidgetTexts(graphics, layout.texts, scale);
}

RingWidget::RingWidget(WidgetCreateArgs args) : WidgetWindow(*WidgetConfigFor(kRingWidgetId), std::move(args)) {}
