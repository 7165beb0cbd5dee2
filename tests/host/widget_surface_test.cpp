/*
 * Fills half of a small off-screen surface with half-transparent white, then flushes and reads the
 * raw pixels, so that both the premultiplied colour values and the zeroed background are checked
 * on one frame.
 */
#include "widget_paint.h"

#include <gtest/gtest.h>

#include "paint_kit.h"

TEST(WidgetSurface, ALayeredFrameIsPremultipliedAndClearWhereNothingWasDrawn)
{
    EnsureGdiplus();
    WidgetSurface surface(8, 4);
    ASSERT_TRUE(surface.ok());
    // Half-transparent white over the left half only.
    const Gdiplus::SolidBrush half(Gdiplus::Color(0x80, 0xFF, 0xFF, 0xFF));
    surface.graphics().SetSmoothingMode(Gdiplus::SmoothingModeNone);
    surface.graphics().FillRectangle(&half, 0, 0, 4, 4);
    surface.Flush();
    const auto pixels = surface.pixels();
    ASSERT_EQ(pixels.size(), 32u);
    EXPECT_EQ(pixels[1 * 8 + 1], 0x80808080u) << "A = R = G = B = 0x80";
    EXPECT_EQ(pixels[1 * 8 + 6], 0u) << "untouched pixels are fully clear";
}
