/*
 * Turns dip sizes into pixels, decides whether a saved rectangle may be restored, and packs
 * rectangles into bytes and back. Nothing here keeps state. Decoding checks only the length, so a
 * decoded rectangle can be inverted or far off screen until RestorableWindowRect has bounded and
 * tested it.
 */
#include "window_geometry.h"

#include <algorithm>

namespace {

int ScaleTruncated(int dip, double scale) { return static_cast<int>(dip * scale); }

void PutInt32(uint8_t *out, LONG value)
{
    // Shifting the unsigned form gives the same bytes for negative edges: -2 is stored as FE FF FF
    // FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

LONG GetInt32(const uint8_t *in)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<LONG>(static_cast<int32_t>(bits));
}

} // namespace

RECT ScaledWindowRect(DipPoint origin, DipSize size, UINT dpi)
{
    const double scale = dpi / 96.0;
    const int left = ScaleTruncated(origin.x, scale);
    const int top = ScaleTruncated(origin.y, scale);
    // The size is scaled apart from the origin, so the extent does not depend on position: at 120
    // DPI, x 11 and width 101 give 13 and 13 + 126 = 139, not 140.
    return RECT{left, top, left + ScaleTruncated(size.width, scale), top + ScaleTruncated(size.height, scale)};
}

POINT MinimumTrackSize(UINT dpi)
{
    const int dpiValue = static_cast<int>(dpi);
    // MulDiv rounds to nearest instead of truncating; 940 x 700 becomes 1175 x 875 at 120 DPI.
    return POINT{
        MulDiv(kMainWindowMinimumSize.width, dpiValue, 96), MulDiv(kMainWindowMinimumSize.height, dpiValue, 96)};
}

RECT TitleStrip(const RECT &saved, UINT dpi)
{
    RECT strip = saved;
    strip.bottom = saved.top + MulDiv(kTitleStripHeightDip, static_cast<int>(dpi), 96);
    return strip;
}

std::optional<RECT> RestorableWindowRect(const RECT &saved, UINT dpi, SIZE virtualScreen,
                                         const WorkAreaLookup &workAreaOf)
{
    // 64-bit differences: the values come from the registry and may be
    // anything, and a wrapped subtraction must not pass the size test. A
    // bounded side is no longer than the saved one, so the bounded edges stay
    // within the 32-bit range.
    const int64_t width = std::min<int64_t>(int64_t{saved.right} - saved.left, virtualScreen.cx);
    const int64_t height = std::min<int64_t>(int64_t{saved.bottom} - saved.top, virtualScreen.cy);
    if (width < kMinimumRestoredExtentPx || height < kMinimumRestoredExtentPx)
        return std::nullopt;
    // The top left corner stays and only the far edges move in. An inverted rectangle has a
    // negative side and was already refused above.
    const RECT bounded{saved.left, saved.top, static_cast<LONG>(saved.left + width),
                       static_cast<LONG>(saved.top + height)};
    const RECT strip = TitleStrip(bounded, dpi);
    const std::optional<RECT> workArea = workAreaOf(strip);
    if (!workArea)
        return std::nullopt;
    RECT visible{};
    if (!IntersectRect(&visible, &strip, &*workArea))
        return std::nullopt;
    // With a 32 pixel strip at 96 DPI, a top edge 10 pixels above the work area leaves 22 and is
    // refused.
    if (visible.right - visible.left < MulDiv(kMinimumVisibleTitleWidthDip, static_cast<int>(dpi), 96) ||
        visible.bottom - visible.top != strip.bottom - strip.top)
        return std::nullopt;
    return bounded;
}

std::array<uint8_t, 16> EncodeWindowRect(const RECT &rect)
{
    std::array<uint8_t, 16> bytes{};
    PutInt32(&bytes[0], rect.left);
    PutInt32(&bytes[4], rect.top);
    PutInt32(&bytes[8], rect.right);
    PutInt32(&bytes[12], rect.bottom);
    return bytes;
}

std::optional<RECT> DecodeWindowRect(std::span<const uint8_t> bytes)
{
    if (bytes.size() != 16)
        return std::nullopt;
    return RECT{GetInt32(&bytes[0]), GetInt32(&bytes[4]), GetInt32(&bytes[8]), GetInt32(&bytes[12])};
}
