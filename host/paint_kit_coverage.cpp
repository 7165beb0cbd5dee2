#include "paint_kit.h"

#include <algorithm>
#include <cmath>

// The paint kit's antialiasing: shapes whose edges are worked out pixel by
// pixel here, so they come out smooth whatever GDI+ does with its own
// smoothing mode.

namespace {

// The colour's channels as fractions, premultiplied by its alpha and a share.
std::array<float, 4> PremultipliedShare(ArgbColor color, float share)
{
    const float alpha = static_cast<float>((color >> 24) & 0xFF) / 255.0f * share;
    return {static_cast<float>(color & 0xFF) / 255.0f * alpha, static_cast<float>((color >> 8) & 0xFF) / 255.0f * alpha,
            static_cast<float>((color >> 16) & 0xFF) / 255.0f * alpha, alpha};
}

BYTE CoverageByte(float fraction) { return static_cast<BYTE>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255.0f)); }

// Pixel centres (PixelOffsetModeHalf) of a picture's column or row.
float PixelCentreOf(int origin, int index) { return static_cast<float>(origin + index) + 0.5f; }

} // namespace

CoveragePicture::CoveragePicture(const Gdiplus::RectF &bounds)
{
    if (!(bounds.Width > 0 && bounds.Height > 0) || !std::isfinite(bounds.X) || !std::isfinite(bounds.Y))
        return;
    // A pixel beyond each side, for the half-covered pixels of an edge on a
    // pixel boundary.
    const float left = std::floor(bounds.X) - 1;
    const float top = std::floor(bounds.Y) - 1;
    const float right = std::ceil(bounds.X + bounds.Width) + 1;
    const float bottom = std::ceil(bounds.Y + bounds.Height) + 1;
    constexpr float kReach = 1e6f;
    if (std::abs(left) > kReach || std::abs(top) > kReach)
        return;
    m_left = static_cast<int>(left);
    m_top = static_cast<int>(top);
    m_width = static_cast<int>(std::min(right - left, static_cast<float>(kMaxSide)));
    m_height = static_cast<int>(std::min(bottom - top, static_cast<float>(kMaxSide)));
    m_premultiplied.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), {0, 0, 0, 0});
}

void CoveragePicture::Add(int column, int row, ArgbColor color, float share)
{
    if (column < 0 || row < 0 || column >= m_width || row >= m_height || share <= 0)
        return;
    std::array<float, 4> &pixel = m_premultiplied[static_cast<size_t>(row) * m_width + column];
    const std::array<float, 4> added = PremultipliedShare(color, std::min(share, 1.0f));
    for (size_t i = 0; i < 4; ++i)
        pixel[i] += added[i];
}

void CoveragePicture::DrawOn(Gdiplus::Graphics &graphics) const
{
    if (m_premultiplied.empty())
        return;
    std::vector<uint32_t> pixels(m_premultiplied.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const std::array<float, 4> &p = m_premultiplied[i];
        const BYTE alpha = CoverageByte(p[3]);
        // Premultiplied channels never exceed their alpha.
        const auto channel = [alpha](float value) { return std::min(CoverageByte(value), alpha); };
        pixels[i] = (uint32_t{alpha} << 24) | (uint32_t{channel(p[2])} << 16) | (uint32_t{channel(p[1])} << 8) |
                    uint32_t{channel(p[0])};
    }
    Gdiplus::Bitmap image(m_width, m_height, m_width * 4, PixelFormat32bppPARGB,
                          reinterpret_cast<BYTE *>(pixels.data()));
    // Pixel for pixel: no resampling may soften or shift the picture.
    const Gdiplus::InterpolationMode interpolation = graphics.GetInterpolationMode();
    const Gdiplus::PixelOffsetMode offset = graphics.GetPixelOffsetMode();
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.DrawImage(&image, Gdiplus::Rect(m_left, m_top, m_width, m_height), 0, 0, m_width, m_height,
                       Gdiplus::UnitPixel);
    graphics.SetPixelOffsetMode(offset);
    graphics.SetInterpolationMode(interpolation);
}

void PaintCoverage(Gdiplus::Graphics &graphics, const Gdiplus::RectF &bounds, ArgbColor color,
                   const std::function<float(float x, float y)> &coverageAt)
{
    CoveragePicture picture(bounds);
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column)
            picture.Add(column, row, color,
                        coverageAt(PixelCentreOf(picture.left(), column), PixelCentreOf(picture.top(), row)));
    }
    picture.DrawOn(graphics);
}

void PaintSampled(Gdiplus::Graphics &graphics, const Gdiplus::RectF &bounds,
                  const std::function<ArgbColor(float x, float y)> &colourAt)
{
    CoveragePicture picture(bounds);
    constexpr float kStep = 1.0f / kSamplesPerSide;
    constexpr float kShare = kStep * kStep;
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            const auto x0 = static_cast<float>(picture.left() + column);
            const auto y0 = static_cast<float>(picture.top() + row);
            for (int sy = 0; sy < kSamplesPerSide; ++sy) {
                for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                    const ArgbColor color = colourAt(x0 + (sx + 0.5f) * kStep, y0 + (sy + 0.5f) * kStep);
                    if (color >> 24)
                        picture.Add(column, row, color, kShare);
                }
            }
        }
    }
    picture.DrawOn(graphics);
}

float RoundedRectDistance(const Gdiplus::RectF &rect, float radius, float x, float y)
{
    const float r = std::max(RoundedCornerDiameter(rect, radius), 0.0f) / 2;
    const float qx = std::abs(x - (rect.X + rect.Width / 2)) - (rect.Width / 2 - r);
    const float qy = std::abs(y - (rect.Y + rect.Height / 2)) - (rect.Height / 2 - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}
