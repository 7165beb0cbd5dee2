#pragma once

#include <optional>
#include <string>
#include <vector>

#include "widget_window.h"

// The wall text: large text written straight onto the wallpaper, with no
// card: the next prayer, when it comes, and the day's five times. The mouse
// passes through unless the user holds Alt over an unlocked one.

struct WallTextLayout {
    // The translucent backdrop that shows while the text can be dragged.
    std::optional<WidgetRectF> backdrop;
    float backdropRadius = 0;
    ArgbColor backdropColor = 0;
    // The name, its Arabic form, when it comes, then each column's label
    // and time; only "Miqvera" without a next prayer.
    std::vector<WidgetText> texts;
};
WallTextLayout LayOutWallText(const WidgetView &view, int width, int height, float scale,
                              const TextMeasurer &measure);

// "now" under a minute (also past), "in 1 minute", "in 5 minutes",
// "in 1 h 0 min".
std::wstring WallTextWhen(int64_t remainingMs);

void PaintWallText(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view);

class WallTextWidget final : public WidgetWindow {
public:
    explicit WallTextWidget(WidgetCreateArgs args);

protected:
    void PaintContent(Gdiplus::Graphics &graphics, int width, int height, float scale,
                      const WidgetView &view) override
    {
        PaintWallText(graphics, width, height, scale, view);
    }
    bool IsClickThrough() const override;
};
