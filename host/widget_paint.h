#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gdiplus_headers.h"
#include "widget_rules.h"
#include "win32_handles.h"

// The widgets' GDI+ edge: the surface a frame is drawn on, text drawing and
// measuring, and the card behind the glass and solid styles.

// A 32-bit top-down bitmap in a memory context with a GDI+ graphics on the
// same pixels, premultiplied ARGB, cleared to fully transparent, smoothed.
// Layered windows take it as it is; the others copy it in one block.
class WidgetSurface {
public:
    // `compatibleWith` null: the screen.
    WidgetSurface(int width, int height, HDC compatibleWith = nullptr);
    ~WidgetSurface();
    WidgetSurface(const WidgetSurface &) = delete;
    WidgetSurface &operator=(const WidgetSurface &) = delete;

    // False when the bitmap or the graphics could not be made: the frame is
    // skipped.
    bool ok() const { return m_graphics != nullptr; }
    Gdiplus::Graphics &graphics() { return *m_graphics; }
    HDC dc() const { return m_dc.get(); }
    // Finishes GDI+ and GDI drawing, so the pixels are complete.
    void Flush();
    // Premultiplied 0xAARRGGBB values, rows from the top.
    std::span<const uint32_t> pixels() const;

private:
    int m_width;
    int m_height;
    UniqueMemoryDc m_dc;
    UniqueBitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;
    void *m_bits = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> m_image;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};

// Widths and ascents as the paint kit measures them on a graphics.
class GdiplusTextMeasurer final : public TextMeasurer {
public:
    explicit GdiplusTextMeasurer(Gdiplus::Graphics &graphics) : m_graphics(graphics) {}
    float Width(std::wstring_view text, const WidgetFont &font, float tracking) const override;
    float Ascent(const WidgetFont &font) const override;

private:
    Gdiplus::Graphics &m_graphics;
};

// Draws each text, with its halo where it has one; `scale` sizes the halo.
void DrawWidgetTexts(Gdiplus::Graphics &graphics, std::span<const WidgetText> texts, float scale);

// The style's card over a rounded rectangle (radius 0: square corners).
void PaintWidgetBackground(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius,
                           const WidgetView &view);

inline Gdiplus::Color GdiplusColor(ArgbColor color) { return Gdiplus::Color(color); }
