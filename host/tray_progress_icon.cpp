/*
 * Decides what the notification icon shows, for how long that holds, and paints it.
 * ChooseTrayProgress turns three times into a ring share and a minute count, which the caller
 * passes on to DrawTrayProgressIcon, while NextIconRefreshDelay tells when that count goes stale.
 * Both take the time left from MillisUntil, so they agree on when no prayer lies ahead. The
 * drawing goes into a bitmap in memory that then becomes the icon, with its sizes taken from the
 * icon's width.
 */
#include "tray_progress_icon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "paint_kit.h"
#include "time_text.h"

namespace {

constexpr int64_t kMsPerMinute = 60000;

// These fractions are multiplied by the icon's width in pixels; only the minimum pen width is
// itself in pixels.
constexpr float kPenWidthFraction = 0.13f;
constexpr float kMinimumPenWidth = 1.5f;
constexpr float kInsetFraction = 0.04f;
constexpr float kDotRadiusFraction = 0.16f;
constexpr float kOneDigitEmFraction = 0.5f;
constexpr float kTwoDigitEmFraction = 0.42f;
// Below this the arc would be a lone round cap.
constexpr float kMinimumSweepDegrees = 0.5f;
constexpr wchar_t kDigitFace[] = L"Segoe UI";

} // namespace

std::optional<TrayProgress> ChooseTrayProgress(int64_t nowMs, int64_t nextMs, int64_t windowStartMs,
                                               bool highContrast)
{
    const std::optional<int64_t> remaining = MillisUntil(nowMs, nextMs);
    if (highContrast || !remaining)
        return std::nullopt;
    TrayProgress shown;
    // A start above 0 and not after now or next keeps both differences from overflowing and the
    // divisor above 0. With the start 30 minutes ago and the prayer 90 minutes ahead, the share is
    // 30 / 120 = 0.25.
    if (windowStartMs > 0 && windowStartMs < nextMs && nowMs >= windowStartMs)
        shown.progress = static_cast<float>(nowMs - windowStartMs) / static_cast<float>(nextMs - windowStartMs);
    // Rounded down: 59,999 ms left gives 0 minutes, and exactly 60 minutes already gives -1.
    // Comparing before the cast keeps huge values out of the int.
    const int64_t minutes = *remaining / kMsPerMinute;
    shown.minutes = minutes < 60 ? static_cast<int>(minutes) : -1;
    return shown;
}

std::optional<UINT> NextIconRefreshDelay(int64_t nowMs, int64_t nextMs)
{
    const std::optional<int64_t> remaining = MillisUntil(nowMs, nextMs);
    if (!remaining)
        return std::nullopt;
    // One past the moment the whole minutes left drop by one.
    return static_cast<UINT>(*remaining % kMsPerMinute + 1);
}

TrayRingGeometry TrayRingGeometryFor(int size)
{
    const auto w = static_cast<float>(size);
    // The minimum takes over below 12 pixels. At 16 the pen is 2.08, the inset 0.64 + 1.04 = 1.68
    // and the diameter 12.64. The inset includes half the pen because a stroke spreads to both
    // sides of its circle.
    const float pen = std::max(kPenWidthFraction * w, kMinimumPenWidth);
    const float inset = kInsetFraction * w + pen / 2;
    return TrayRingGeometry{pen, inset, w - 2 * inset};
}

TrayIconColors TrayIconColorsFor(bool lightTaskbar)
{
    // Values are alpha, red, green, blue, in the order track, progress, digits, dot. The track is
    // translucent black on a light taskbar and translucent white on a dark one.
    if (lightTaskbar)
        return TrayIconColors{0x50000000, 0xFF8A6528, 0xFF1A1A1A, 0xFF8A6528};
    return TrayIconColors{0x64FFFFFF, kGold, 0xFFFFFFFF, 0xFFFFF3D6};
}

UniqueIcon DrawTrayProgressIcon(int size, float progress, int minutes, bool lightTaskbar)
{
    // Without GDI+ the caller shows the plain icon.
    if (!EnsureGdiplus() || size <= 0)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *pixels = nullptr;
    UniqueBitmap color(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!color || !pixels)
        return nullptr;
    // The canvas below draws straight into these pixels, so what is not painted stays fully
    // transparent.
    std::fill_n(static_cast<uint32_t *>(pixels), size * size, 0u);

    {
        // Straight alpha: Windows premultiplies an icon's colour bitmap itself
        // when it draws the icon, so premultiplied pixels would be darkened
        // twice (the translucent track and every soft edge).
        Gdiplus::Bitmap canvas(size, size, size * 4, PixelFormat32bppARGB, static_cast<BYTE *>(pixels));
        Gdiplus::Graphics graphics(&canvas);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        // Pixel centres at +0.5, so the ring sits in the middle of the icon.
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);

        const TrayIconColors colors = TrayIconColorsFor(lightTaskbar);
        const TrayRingGeometry ring = TrayRingGeometryFor(size);
        const float centre = ring.inset + ring.diameter / 2;
        StrokeSmoothArc(graphics, centre, centre, ring.diameter / 2, 0, 360, ring.penWidth, colors.track);

        // A share of 0.25 becomes 90 degrees, an arc from 12 to 3 o'clock. The clamp keeps a share
        // outside 0..1 from winding past the full circle.
        const float sweep = std::clamp(progress, 0.0f, 1.0f) * 360.0f;
        // From 12 o'clock, clockwise.
        if (sweep > kMinimumSweepDegrees)
            StrokeSmoothArc(graphics, centre, centre, ring.diameter / 2, -90.0f, sweep, ring.penWidth, colors.progress);

        const auto w = static_cast<float>(size);
        if (minutes >= 0) {
            const std::wstring digits = std::to_wstring(minutes);
            // Two digits get a smaller font so that they fit inside the ring: at 16 pixels 6.72
            // instead of 8.
            const float em = (digits.size() == 1 ? kOneDigitEmFraction : kTwoDigitEmFraction) * w;
            const KitFont font(kDigitFace, em, Gdiplus::FontStyleBold);
            if (font.get()) {
                graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
                Gdiplus::RectF bounds;
                // Measured with the same format as the drawing below; a different one could add
                // other margins and push the digits off centre.
                graphics.MeasureString(digits.c_str(), static_cast<INT>(digits.size()), font.get(),
                                       Gdiplus::PointF(0, 0), TypographicFormat(), &bounds);
                const Gdiplus::SolidBrush brush{Gdiplus::Color(colors.digits)};
                graphics.DrawString(digits.c_str(), static_cast<INT>(digits.size()), font.get(),
                                    Gdiplus::PointF((w - bounds.Width) / 2, (w - bounds.Height) / 2),
                                    TypographicFormat(), &brush);
            }
        } else {
            FillSmoothDisc(graphics, w / 2, w / 2, kDotRadiusFraction * w, colors.dot);
        }
    }

    // An all-zero mask: the colour bitmap's alpha alone decides what shows.
    const int maskStride = (size + 15) / 16 * 2;
    // Each mask row is padded to 16 bits, as CreateBitmap expects: 20 pixels need 2.5 bytes and
    // take 4.
    const std::vector<BYTE> maskBits(static_cast<size_t>(maskStride) * size, 0);
    const UniqueBitmap mask(CreateBitmap(size, size, 1, 1, maskBits.data()));
    if (!mask)
        return nullptr;
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmMask = mask.get();
    icon.hbmColor = color.get();
    // The system copies both bitmaps, so they can be released on return. If it fails, the result
    // is null.
    return UniqueIcon(CreateIconIndirect(&icon));
}
