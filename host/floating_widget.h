#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widget_window.h"

// The next-prayer widget: the next prayer in Latin and Arabic script, the
// countdown to it, its clock time and the share of the current prayer
// window gone. Its sky style is a full sky drawn with classic GDI text; its
// glass and solid styles are a card with GDI+ text.

// The texts both styles show.
struct NextPrayerTexts {
    std::wstring label;     // "NEXT PRAYER"
    std::wstring name;      // or "Miqvera"
    std::wstring arabic;    // empty: not drawn
    std::wstring countdown; // hh:mm:ss, "Updating…" or "—"
    std::wstring timeLine;  // "at 17:42"; empty when there is no next time
};
NextPrayerTexts NextPrayerWidgetTexts(const WidgetView &view);

// A GDI text in its rectangle.
struct GdiWidgetText {
    std::wstring text;
    std::wstring face;
    int pixelHeight = 0;
    int weight = FW_NORMAL;
    COLORREF color = 0;
    RECT rect{};
    UINT format = DT_SINGLELINE;
    int characterExtra = 0; // extra pixels between characters
};

// The sky style at a DPI. The Arabic name follows the name, so the layout
// asks for the name's width in its font.
struct FloatingSkyLayout {
    std::vector<GdiWidgetText> texts; // label, name, Arabic name, countdown, time line
    std::optional<WidgetBar> progress;
};
using GdiTextWidth = std::function<int(const GdiWidgetText &text)>;
FloatingSkyLayout LayOutFloatingSky(const WidgetView &view, int width, int height, int dpi,
                                    const GdiTextWidth &measure);

// The glass and solid styles at a scale.
struct FloatingCardLayout {
    WidgetRectF orb;                 // the current sky in a small disc
    std::vector<WidgetText> texts;   // label, name, Arabic name, countdown, time line
    std::optional<WidgetBar> progress;
};
FloatingCardLayout LayOutFloatingCard(const WidgetView &view, int width, int height, float scale,
                                      const TextMeasurer &measure);

void PaintFloatingSky(HDC dc, int width, int height, int dpi, const WidgetView &view);
void PaintFloatingCard(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view);

class FloatingWidget final : public WidgetWindow {
public:
    explicit FloatingWidget(WidgetCreateArgs args);

protected:
    bool PaintsWithGdi() const override { return style() == WidgetStyle::Sky; }
    void PaintGdi(HDC dc, int width, int height, const WidgetView &view) override;
    void PaintContent(Gdiplus::Graphics &graphics, int width, int height, float scale,
                      const WidgetView &view) override;
};
