#pragma once

#include <optional>
#include <vector>

#include "widget_window.h"

// The ring: a square card with a large progress ring around "NEXT", the
// prayer's name, the countdown and the time; the sun or moon rides on the
// ring's tip.

struct RingLayout {
    float cx = 0;
    float cy = 0;
    float radius = 0;
    float pen = 0;
    ArgbColor track = 0;
    ArgbColor accent = 0;
    std::optional<float> sweep; // degrees clockwise from 12 o'clock
    // The knob on the tip, whenever a window is under way.
    std::optional<SkyDisc> knob;
    bool knobIsOrb = false; // the sky's sun or moon; else a disc in the accent
    std::vector<WidgetText> texts; // "NEXT", name, countdown, time
};
RingLayout LayOutRing(const WidgetView &view, int width, int height, float scale);

void PaintRing(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view);

class RingWidget final : public WidgetWindow {
public:
    explicit RingWidget(WidgetCreateArgs args);

protected:
    void PaintContent(Gdiplus::Graphics &graphics, int width, int height, float scale,
                      const WidgetView &view) override
    {
        PaintRing(graphics, width, height, scale, view);
    }
};
