#pragma once

#include <optional>
#include <string>
#include <vector>

#include "widget_window.h"

// The Hijri widget: today's Gregorian and Hijri dates, the moon's phase and
// the next Islamic event. Repaints every 30 seconds.

// Day, month and year: the data's own keys, or cut from "15 Ramadan 1446"
// when the day key is empty.
struct HijriParts {
    std::wstring day;
    std::wstring month;
    std::wstring year;
};
HijriParts HijriDateParts(const WidgetView &view);

struct HijriMoon {
    float cx = 0;
    float cy = 0;
    float radius = 0;
    double illumination = 0; // 0..1
    bool waxing = false;
    ArgbColor lit = 0;
    ArgbColor shadow = 0;
};

struct HijriChip {
    WidgetRectF rect;
    float radius = 0;
    ArgbColor fill = 0;
};

struct HijriLayout {
    // The Gregorian line, then the day, month, year line and "42% lit" and
    // the event, or the waiting sentence when there is no Hijri day.
    std::vector<WidgetText> texts;
    std::optional<HijriMoon> moon;
    std::optional<HijriChip> chip;
};
HijriLayout LayOutHijri(const WidgetView &view, int width, int height, float scale, const TextMeasurer &measure);

// The year in Arabic-Indic digits with the Hijri era sign: "١٤٤٦ هـ".
std::wstring ArabicIndicYear(std::wstring_view year);
// The event title with when it comes: " today", " tomorrow", " in 5 days".
std::wstring EventText(std::wstring_view title, long days);

void PaintHijri(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view);

class HijriWidget final : public WidgetWindow {
public:
    explicit HijriWidget(WidgetCreateArgs args);

protected:
    void PaintContent(Gdiplus::Graphics &graphics, int width, int height, float scale,
                      const WidgetView &view) override
    {
        PaintHijri(graphics, width, height, scale, view);
    }
};
