/*
 * Turns shapes given as functions of a point into antialiased pixels and draws them as images.
 * PaintCoverage wraps a single colour and hands over to PaintShaded, which works in tiles: it
 * skips empty ones, lets a brush fill whole ones, and builds a CoveragePicture for the rest.
 * PaintSampled instead averages several points in each pixel of one picture. Discs, arcs and lines
 * supply a signed distance to their edge, which CoverageOfDistance turns into a share of the
 * pixel. Colours are premultiplied before they are stored, and a picture must be filled before
 * DrawOn.
 */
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
    // The share scales the alpha, and the alpha scales the colours. An opaque red at share 0.25
    // becomes blue 0, green 0, red 0.25, alpha 0.25, in the order SetPremultiplied expects.
    const float alpha = static_cast<float>((color >> 24) & 0xFF) / 255.0f * share;
    return {static_cast<float>(color & 0xFF) / 255.0f * alpha, static_cast<float>((color >> 8) & 0xFF) / 255.0f * alpha,
            static_cast<float>((color >> 16) & 0xFF) / 255.0f * alpha, alpha};
}

// Clamps first, so sums that drift slightly past 1 cannot wrap round in the byte; 0.5 becomes 128.
BYTE CoverageByte(float fraction) { return static_cast<BYTE>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255.0f)); }

// Pixel centres (PixelOffsetModeHalf) of a picture's column or row.
float PixelCentreOf(int origin, int index) { return static_cast<float>(origin + index) + 0.5f; }

} // namespace

CoveragePicture::CoveragePicture(const Gdiplus::RectF &bounds, bool withPixels)
{
    // Written as a negated test so that a NaN size is refused too. On each early return the box
    // stays 0 x 0 and nothing gets drawn.
    if (!(bounds.Width > 0 && bounds.Height > 0) || !std::isfinite(bounds.X) || !std::isfinite(bounds.Y))
        return;
    // Pixel centres are sampled, so a pixel the bounds only touch at its edge
    // has nothing in it.
    const float left = std::floor(bounds.X);
    const float top = std::floor(bounds.Y);
    // Rounding outwards loses no edge: a pixel centre beyond the box is at least half a pixel
    // outside the bounds, where coverage is 0. X = 10.3 with width 5 gives columns 10 to 15, six
    // in all.
    const float right = std::ceil(bounds.X + bounds.Width);
    const float bottom = std::ceil(bounds.Y + bounds.Height);
    // Within this reach the casts to int fit, and a float still holds a pixel centre's .5 exactly.
    constexpr float kReach = 1e6f;
    if (std::abs(left) > kReach || std::abs(top) > kReach)
        return;
    m_left = static_cast<int>(left);
    m_top = static_cast<int>(top);
    // The limit is applied before the cast, so even an infinite width ends as kMaxSide.
    m_width = static_cast<int>(std::min(right - left, static_cast<float>(kMaxSide)));
    m_height = static_cast<int>(std::min(bottom - top, static_cast<float>(kMaxSide)));
    // New pixels are zero, which is fully transparent.
    if (withPixels)
        m_pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
}

void CoveragePicture::SetPremultiplied(int column, int row, const std::array<float, 4> &channels)
{
    // The test is against the box and not against m_pixels, so only a picture made with pixels may
    // be written to.
    if (column < 0 || row < 0 || column >= m_width || row >= m_height)
        return;
    const BYTE alpha = CoverageByte(channels[3]);
    // Premultiplied channels never exceed their alpha.
    const auto channel = [alpha](float value) { return uint32_t{std::min(CoverageByte(value), alpha)}; };
    // Overwrites the pixel without blending, so a colour made of several samples has to be summed
    // beforehand, as PaintSampled does.
    m_pixels[static_cast<size_t>(row) * m_width + column] =
        (uint32_t{alpha} << 24) | (channel(channels[2]) << 16) | (channel(channels[1]) << 8) | channel(channels[0]);
}

void CoveragePicture::Set(int column, int row, ArgbColor color, float share)
{
    // A share of 0 or less leaves the pixel as it was.
    if (share > 0)
        SetPremultiplied(column, row, PremultipliedShare(color, std::min(share, 1.0f)));
}

void CoveragePicture::DrawOn(Gdiplus::Graphics &graphics)
{
    if (m_pixels.empty())
        return;
    // The bitmap uses m_pixels in place, so the vector must not be resized or freed while the
    // image exists. A row is width x 4 bytes with no padding.
    Gdiplus::Bitmap image(m_width, m_height, m_width * 4, PixelFormat32bppPARGB,
                          reinterpret_cast<BYTE *>(m_pixels.data()));
    // Pixel for pixel: no resampling may soften or shift the picture.
    const Gdiplus::InterpolationMode interpolation = graphics.GetInterpolationMode();
    const Gdiplus::PixelOffsetMode offset = graphics.GetPixelOffsetMode();
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.DrawImage(&image, Gdiplus::Rect(m_left, m_top, m_width, m_height), 0, 0, m_width, m_height,
                       Gdiplus::UnitPixel);
    // The Graphics belongs to the caller, so both modes are put back.
    graphics.SetPixelOffsetMode(offset);
    graphics.SetInterpolationMode(interpolation);
}

void PaintCoverage(Gdiplus::Graphics &graphics, const Gdiplus::RectF &bounds, ArgbColor color,
                   const std::function<float(float x, float y)> &coverageAt, ShapeOutline outline)
{
    // The brush has the same colour as the edge pixels, alpha included, so filled tiles and image
    // tiles blend alike.
    const Gdiplus::SolidBrush interior{Gdiplus::Color(color)};
    PaintShaded(graphics, bounds, coverageAt, [color](float, float) { return color; }, &interior, outline);
}

void PaintShaded(Gdiplus::Graphics &graphics, const Gdiplus::RectF &bounds,
                 const std::function<float(float x, float y)> &coverageAt,
                 const std::function<ArgbColor(float x, float y)> &colourAt, const Gdiplus::Brush *interior,
                 ShapeOutline outline)
{
    // Uses the offset mode DrawOn uses, so filled tiles and image tiles share one pixel grid. It
    // needs a brush; both calls below are reached only when interior is set.
    const auto fillWhole = [&graphics, interior](int left, int top, int width, int height) {
        const Gdiplus::PixelOffsetMode offset = graphics.GetPixelOffsetMode();
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.FillRectangle(interior, Gdiplus::Rect(left, top, width, height));
        graphics.SetPixelOffsetMode(offset);
    };
    // In tiles: the empty ones are skipped and the wholly covered ones
    // filled by GDI+, so a big shape costs images only along its edges.
    const CoveragePicture whole(bounds, false);
    // One buffer serves all tiles. Rows are kCoverageTile apart even in a narrower tile, and each
    // tile writes the entries it later reads.
    std::array<float, kCoverageTile * kCoverageTile> shares{};
    for (int tileTop = 0; tileTop < whole.height(); tileTop += kCoverageTile) {
        for (int tileLeft = 0; tileLeft < whole.width(); tileLeft += kCoverageTile) {
            // The last tile takes what is left: a width of 70 is split into 32, 32 and 6.
            const int width = std::min(kCoverageTile, whole.width() - tileLeft);
            const int height = std::min(kCoverageTile, whole.height() - tileTop);
            const int left = whole.left() + tileLeft;
            const int top = whole.top() + tileTop;
            // Full coverage at the four corner centres means they lie at least half a pixel
            // inside. In a convex shape the centres between them do too, so four tests stand in
            // for up to 1024.
            if (interior && outline == ShapeOutline::Convex &&
                coverageAt(PixelCentreOf(left, 0), PixelCentreOf(top, 0)) >= 1 &&
                coverageAt(PixelCentreOf(left, width - 1), PixelCentreOf(top, 0)) >= 1 &&
                coverageAt(PixelCentreOf(left, 0), PixelCentreOf(top, height - 1)) >= 1 &&
                coverageAt(PixelCentreOf(left, width - 1), PixelCentreOf(top, height - 1)) >= 1) {
                fillWhole(left, top, width, height);
                continue;
            }
            // Failing the corner test proves nothing about the tile, so its pixel centres are all
            // measured. Without a brush a full tile still goes on to become an image.
            bool empty = true;
            bool full = true;
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    const float share = coverageAt(PixelCentreOf(left, column), PixelCentreOf(top, row));
                    shares[static_cast<size_t>(row) * kCoverageTile + column] = share;
                    empty = empty && share <= 0;
                    full = full && share >= 1;
                }
            }
            if (empty)
                continue;
            if (full && interior) {
                fillWhole(left, top, width, height);
                continue;
            }
            // The bounds are whole numbers, so rounding leaves them unchanged and the picture's
            // columns and rows match those of the tile.
            CoveragePicture tile(Gdiplus::RectF(static_cast<float>(left), static_cast<float>(top),
                                                static_cast<float>(width), static_cast<float>(height)));
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    // Reads the stored share, so coverage is worked out once in this scan and
                    // colourAt is asked only where something shows.
                    const float share = shares[static_cast<size_t>(row) * kCoverageTile + column];
                    if (share > 0)
                        tile.Set(column, row, colourAt(PixelCentreOf(left, column), PixelCentreOf(top, row)), share);
                }
            }
            tile.DrawOn(graphics);
        }
    }
}

void PaintSampled(Gdiplus::Graphics &graphics, const Gdiplus::RectF &bounds,
                  const std::function<ArgbColor(float x, float y)> &colourAt)
{
    // One picture covers the whole bounds, without tiles, so the cost grows with the area of the
    // box.
    CoveragePicture picture(bounds);
    constexpr float kStep = 1.0f / kSamplesPerSide;
    constexpr float kShare = kStep * kStep;
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            const auto x0 = static_cast<float>(picture.left() + column);
            const auto y0 = static_cast<float>(picture.top() + row);
            std::array<float, 4> sum{};
            for (int sy = 0; sy < kSamplesPerSide; ++sy) {
                for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction.
                    const ArgbColor color = colourAt(x0 + (sx + 0.5f) * kStep, y0 + (sy + 0.5f) * kStep);
                    if (!(color >> 24))
                        continue;
                    // Each sample weighs 1/16. Because the channels are premultiplied, transparent
                    // samples add nothing: 8 opaque samples of 16 give alpha 0.5 without darkening
                    // the colour.
                    const std::array<float, 4> sample = PremultipliedShare(color, kShare);
                    for (size_t i = 0; i < 4; ++i)
                        sum[i] += sample[i];
                }
            }
            if (sum[3] > 0)
                picture.SetPremultiplied(column, row, sum);
        }
    }
    picture.DrawOn(graphics);
}

float RoundedRectDistance(const Gdiplus::RectF &rect, float radius, float x, float y)
{
    // A negative radius is treated as 0, which gives square corners.
    const float r = std::max(RoundedCornerDiameter(rect, radius), 0.0f) / 2;
    // Symmetry folds the point into one quarter, measured from the centre of that corner's arc. In
    // a 40 x 20 box at the origin with radius 5, the point (40, 10) gives qx = 5 and qy = -5.
    const float qx = std::abs(x - (rect.X + rect.Width / 2)) - (rect.Width / 2 - r);
    const float qy = std::abs(y - (rect.Y + rect.Height / 2)) - (rect.Height / 2 - r);
    const float outside = PlaneDistance(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The first term counts beyond the arc centres and the second inside them. For (40, 10) this
    // is 5 + 0 - 5 = 0, on the edge; for the centre (20, 10) it is 0 - 5 - 5 = -10.
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

void FillSmoothDisc(Gdiplus::Graphics &graphics, float cx, float cy, float radius, ArgbColor color)
{
    PaintCoverage(
        graphics, Gdiplus::RectF(cx - radius, cy - radius, 2 * radius, 2 * radius), color,
        [=](float x, float y) { return CoverageOfDistance(PlaneDistance(x - cx, y - cy) - radius); },
        ShapeOutline::Convex);
}

float ArcDistance(float cx, float cy, float radius, float startDegrees, float sweepDegrees, float x, float y)
{
    const float dx = x - cx;
    const float dy = y - cy;
    const float fromLine = std::abs(PlaneDistance(dx, dy) - radius);
    // A whole circle has no ends, so the angle does not matter.
    if (std::abs(sweepDegrees) >= 360)
        return fromLine;
    // A negative sweep is the same arc walked the other way.
    const float start = sweepDegrees < 0 ? startDegrees + sweepDegrees : startDegrees;
    // Start 90 with sweep -60 becomes start 30 with sweep 60.
    const float sweep = std::abs(sweepDegrees);
    constexpr float kDegrees = 180.0f / 3.14159265f;
    const float angle = std::atan2(dy, dx) * kDegrees; // clockwise: y points down
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again to land in 0
    // to 360. With start 270, an angle of -45 gives -315 and then 45, inside a sweep of 90.
    const float along = std::fmod(std::fmod(angle - start, 360.0f) + 360.0f, 360.0f);
    if (along <= sweep)
        return fromLine;
    // Past the sweep the nearest point of the arc is one of its ends. Measuring from that point is
    // what rounds the caps.
    const auto endDistance = [&](float degrees) {
        const float radians = degrees / kDegrees;
        return PlaneDistance(x - (cx + radius * std::cos(radians)), y - (cy + radius * std::sin(radians)));
    };
    return std::min(endDistance(start), endDistance(start + sweep));
}

void StrokeSmoothArc(Gdiplus::Graphics &graphics, float cx, float cy, float radius, float startDegrees,
                     float sweepDegrees, float penWidth, ArgbColor color)
{
    // The box encloses the whole circle plus half the pen, even for a short arc; tiles the arc
    // does not reach come out empty and are skipped.
    const float reach = radius + penWidth / 2;
    const float half = penWidth / 2;
    PaintCoverage(graphics, Gdiplus::RectF(cx - reach, cy - reach, 2 * reach, 2 * reach), color,
                  [=](float x, float y) {
                      // The arc is never nearer than its whole circle.
                      if (std::abs(PlaneDistance(x - cx, y - cy) - radius) - half >= 0.5f)
                          return 0.0f;
                      // Reached only for pixels near the circle, which saves the angle work for
                      // the others.
                      const float distance = ArcDistance(cx, cy, radius, startDegrees, sweepDegrees, x, y);
                      // A pen of 0.4 through a pixel's centre would give 0.7 by distance; the cap
                      // holds it at 0.4.
                      return std::min(CoverageOfDistance(distance - half), std::min(penWidth, 1.0f));
                  });
}

void StrokeSmoothLines(Gdiplus::Graphics &graphics, std::span<const Gdiplus::PointF> points, float penWidth,
                       ArgbColor color)
{
    // The first point is read unconditionally below, so an empty list must stop here.
    if (points.empty())
        return;
    float left = points[0].X, top = points[0].Y, right = left, bottom = top;
    for (const Gdiplus::PointF &p : points) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    const float half = penWidth / 2;
    const auto segmentDistance = [](const Gdiplus::PointF &a, const Gdiplus::PointF &b, float x, float y) {
        const float vx = b.X - a.X, vy = b.Y - a.Y;
        const float length = vx * vx + vy * vy;
        // length is the squared length, so t is the share of the way from a to b. Clamping it
        // gives round caps and joins: from (0, 0) to (10, 0), the point (13, 4) gets t = 1 and
        // distance 5. Two equal points act as a single one.
        const float t = length > 0 ? std::clamp(((x - a.X) * vx + (y - a.Y) * vy) / length, 0.0f, 1.0f) : 0.0f;
        return PlaneDistance(x - (a.X + t * vx), y - (a.Y + t * vy));
    };
    PaintCoverage(graphics, Gdiplus::RectF(left - half, top - half, right - left + penWidth, bottom - top + penWidth),
                  color, [&](float x, float y) {
                      // Starting from the first point makes a list of one paint a dot.
                      float nearest = PlaneDistance(x - points[0].X, y - points[0].Y);
                      for (size_t i = 1; i < points.size(); ++i)
                          nearest = std::min(nearest, segmentDistance(points[i - 1], points[i], x, y));
                      // Coverage comes from the nearest segment alone, so a translucent colour
                      // does not get darker where segments meet or cross.
                      return std::min(CoverageOfDistance(nearest - half), std::min(penWidth, 1.0f));
                  });
}
