/*
 * Gives widgets a bitmap in memory to paint on, and the shared ways to measure and draw their
 * texts and card background. WidgetSurface ties a device context, a pixel block and GDI+ objects
 * together over the same memory; Flush belongs between drawing and reading the pixels. The
 * measurer and DrawWidgetTexts pass the same font family, size and weight to the paint kit, so
 * measured positions fit what is drawn.
 */
#include "widget_paint.h"

#include "paint_kit.h"

namespace {

INT StyleOf(const WidgetFont &font) { return font.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular; }

// Converts by number, so both enumerations must keep their values in step; reordering one alone
// would misalign texts without a compile error.
TextAlign KitAlign(WidgetTextAlign align) { return static_cast<TextAlign>(static_cast<int>(align)); }

} // namespace

WidgetSurface::WidgetSurface(int width, int height, HDC compatibleWith)
    : m_width(width), m_height(height), m_dc(CreateCompatibleDC(compatibleWith))
{
    // Each early return leaves m_graphics null, because it is assigned only as the last step. A
    // surface with graphics is therefore complete.
    if (!m_dc || width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_bitmap.reset(CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
    if (!m_bitmap || !m_bits)
        return;
    // The former bitmap is kept because a bitmap cannot be deleted while a device context has it
    // selected; the destructor puts the old one back first.
    m_previous = SelectObject(m_dc.get(), m_bitmap.get());
    // GDI+ on the DIB's own pixels: a graphics on the device context would
    // drop the alpha that layered windows need.
    m_image = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                                static_cast<BYTE *>(m_bits));
    if (m_image->GetLastStatus() != Gdiplus::Ok)
        return;
    auto graphics = std::make_unique<Gdiplus::Graphics>(m_image.get());
    if (graphics->GetLastStatus() != Gdiplus::Ok)
        return;
    // Starts fully transparent, so unpainted areas let the desktop show through.
    graphics->Clear(Gdiplus::Color(0, 0, 0, 0));
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    m_graphics = std::move(graphics);
}

WidgetSurface::~WidgetSurface()
{
    // The graphics and the GDI+ bitmap go before the pixels they draw on.
    m_graphics.reset();
    m_image.reset();
    if (m_previous)
        SelectObject(m_dc.get(), m_previous);
}

void WidgetSurface::Flush()
{
    // GDI+ may hold back drawing and GDI batches its calls, so both are finished before the pixels
    // are read.
    if (m_graphics)
        m_graphics->Flush(Gdiplus::FlushIntentionSync);
    GdiFlush();
}

std::span<const uint32_t> WidgetSurface::pixels() const
{
    // Empty without a bitmap. Otherwise the span points into the surface's own memory, top row
    // first, and is valid only as long as the surface.
    if (!m_bits)
        return {};
    return std::span<const uint32_t>(static_cast<const uint32_t *>(m_bits),
                                     static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
}

float GdiplusTextMeasurer::Width(std::wstring_view text, const WidgetFont &font, float tracking) const
{
    return MeasureTrackedText(m_graphics, text, font.family.c_str(), font.emPx, StyleOf(font), tracking);
}

float GdiplusTextMeasurer::Ascent(const WidgetFont &font) const
{
    return FontAscent(font.family.c_str(), font.emPx, font.bold);
}

void DrawWidgetTexts(Gdiplus::Graphics &graphics, std::span<const WidgetText> texts, float scale)
{
    for (const WidgetText &text : texts) {
        // The presence of a halo alpha decides, not its value: 0 still takes this path. Tracking
        // applies only to texts without a halo.
        if (text.haloAlpha) {
            DrawHaloText(graphics, text.text, text.font.family.c_str(), text.font.emPx, text.font.bold, text.color,
                         text.x, text.y, scale, KitAlign(text.align), *text.haloAlpha, text.haloGrey);
        } else {
            DrawTrackedText(graphics, text.text, text.font.family.c_str(), text.font.emPx, StyleOf(text.font),
                            text.color, text.x, text.y, KitAlign(text.align), text.tracking);
        }
    }
}

void PaintWidgetBackground(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius,
                           const WidgetView &view)
{
    const WidgetCardLook look = CardLook(view.style, view.glassActive, view.layered, view.Palette());
    FillRoundedRect(graphics, rect, radius, look.fill);
    // The outline is optional and goes over the fill, so that the fill does not cover its inner
    // half.
    if (look.stroke)
        StrokeRoundedRect(graphics, rect, radius, *look.stroke, 1.0f);
}
