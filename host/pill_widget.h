#pragma once

#include <array>
#include <optional>
#include <vector>

#include "widget_window.h"

// The pill: a slim capsule with a small progress ring, the next prayer's
// name, the countdown and its clock time, over a soft drop shadow. Layered.

struct PillShadowLayer {
    WidgetRectF rect;
    float radius = 0;
    BYTE alpha = 0; // black
};

struct PillLayout {
    WidgetRectF body;
    float radius = 0; // a full capsule
    std::array<PillShadowLayer, 6> shadow;
    // The mini ring around the sky disc.
    float ringCx = 0;
    float ringCy = 0;
    float ringRadius = 0;
    float ringPen = 0;
    ArgbColor ringTrack = 0;
    std::optional<float> ringSweep; // degrees clockwise from 12 o'clock
    ArgbColor accent = 0;
    float discRadius = 0;
    // The name; then the countdown and the time when there is a next time.
    // The time is left out where it would run into the countdown.
    std::vector<WidgetText> texts;
};
PillLayout LayOutPill(const WidgetView &view, int width, int height, float scale, const TextMeasurer &measure);

void PaintPill(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view);

class PillWidget final : public WidgetWindow {
public:
    explicit PillWidget(WidgetCreateArgs args);

protected:
    void PaintContent(Gdiplus::Graphics &graphics, int width, int height, float scale,
                      const WidgetView &view) override
    {
        PaintPill(graphics, width, height, scale, view);
    }
};
