#include "widget_window.h"

#include "paint_kit.h"
#include "widget_paint.h"
#include "win32_handles.h"

// How a widget puts its picture on the screen: layered widgets hand a whole
// frame to the window manager, the others paint on WM_PAINT.

void WidgetWindow::Repaint()
{
    if (!IsVisible())
        return;
    if (m_config.layered)
        Render();
    else
        InvalidateRect(m_popup, nullptr, FALSE);
}

void WidgetWindow::Render()
{
    RECT client{};
    GetClientRect(m_popup, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    RenderLayered(width, height);
}

void WidgetWindow::RenderLayered(int width, int height)
{
    // Without GDI+ there is no frame to show.
    if (!EnsureGdiplus())
        return;
    WidgetSurface surface(width, height);
    if (!surface.ok())
        return;
    PaintContent(surface.graphics(), width, height, static_cast<float>(m_effectiveDpi) / 96.0f, View());
    surface.Flush();
    POINT source{0, 0};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // No destination point: the popup stays where it is.
    UpdateLayeredWindow(m_popup, nullptr, nullptr, &size, surface.dc(), &source, 0, &blend, ULW_ALPHA);
}

void WidgetWindow::PaintNonLayered()
{
    const PaintScope paint(m_popup);
    RECT client{};
    GetClientRect(m_popup, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0 || !EnsureGdiplus())
        return;
    // Drawn off screen and copied in one block, never erased first, so the
    // repaint every second does not flicker.
    if (PaintsWithGdi()) {
        const UniqueMemoryDc buffer(CreateCompatibleDC(paint.dc()));
        const UniqueBitmap bitmap(CreateCompatibleBitmap(paint.dc(), width, height));
        if (!buffer || !bitmap)
            return;
        const SelectScope selected(buffer.get(), bitmap.get());
        PaintGdi(buffer.get(), width, height, View());
        BitBlt(paint.dc(), 0, 0, width, height, buffer.get(), 0, 0, SRCCOPY);
        return;
    }
    // Pixels the painter leaves alone stay transparent black, through which
    // the backdrop shows while glass is in effect.
    WidgetSurface surface(width, height, paint.dc());
    if (!surface.ok())
        return;
    PaintContent(surface.graphics(), width, height, static_cast<float>(m_effectiveDpi) / 96.0f, View());
    surface.Flush();
    BitBlt(paint.dc(), 0, 0, width, height, surface.dc(), 0, 0, SRCCOPY);
}
