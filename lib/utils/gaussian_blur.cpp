#include "utils/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GaussianBlur {

void boxWidths(double sigma, int widths[3])
{
    // n successive boxes of width w have the variance n (w² − 1) / 12; the
    // ideal width is rounded down to an odd wl and up to wl + 2, and m of
    // the passes use the smaller one so the total variance matches sigma².
    // (W. Jarosz, "Fast Image Convolutions", SIGGRAPH 2001 course notes.)
    constexpr int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0)
        --wl;
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
    const int m = int(std::lround(mIdeal));
    for (int i = 0; i < n; ++i)
        widths[i] = i < m ? wl : wu;
}

namespace {

// The rounded mean of a box: (sum + width / 2) / width, with the division
// done as a multiplication by a reciprocal, which is several times faster
// than dividing every channel of every pixel. The product's high word is
// the exact quotient for every odd width below 4096 and every sum up to 255
// times the width (the box widths are odd); wider boxes divide.
class BoxMean {
public:
    explicit BoxMean(int width)
        : m_width(quint32(width)), m_half(quint32(width / 2)),
          m_reciprocal(width < 4096 ? (quint64(1) << 32) / quint64(width) + 1 : 0)
    {
    }
    quint32 operator()(quint32 sum) const
    {
        const quint32 rounded = sum + m_half;
        return m_reciprocal ? quint32((quint64(rounded) * m_reciprocal) >> 32) : rounded / m_width;
    }

private:
    quint32 m_width;
    quint32 m_half;
    quint64 m_reciprocal;
};

// How a picture keeps its channels: four bytes in a 32-bit word (ARGB), or
// one byte (an alpha mask). Every channel is blurred alike.
struct FourChannels {
    using Pixel = quint32;
    static constexpr int kCount = 4;
    static quint32 channel(Pixel px, int c) { return (px >> (8 * c)) & 0xFFu; }
    static Pixel pack(const quint32 *values)
    {
        Pixel out = 0;
        for (int c = 0; c < kCount; ++c)
            out |= values[c] << (8 * c);
        return out;
    }
};

struct OneChannel {
    using Pixel = uchar;
    static constexpr int kCount = 1;
    static quint32 channel(Pixel px, int) { return px; }
    static Pixel pack(const quint32 *values) { return Pixel(values[0]); }
};

// One box pass along a line of `count` pixels spaced `stride` apart (in
// pixels) into the contiguous dst; r is the box's half width.
template <typename Channels>
void boxLine(const typename Channels::Pixel *src, typename Channels::Pixel *dst, int count, int stride, int r)
{
    constexpr int n = Channels::kCount;
    // Running sums per channel; the window covers [i − r, i + r] and pixels
    // outside the line add nothing.
    const BoxMean mean(2 * r + 1);
    quint32 sum[n] = {};
    const auto add = [&](typename Channels::Pixel px, int sign) {
        for (int c = 0; c < n; ++c)
            sum[c] += quint32(sign) * Channels::channel(px, c);
    };
    for (int i = 0; i < std::min(r, count); ++i)
        add(src[i * stride], 1);
    for (int i = 0; i < count; ++i) {
        const int entering = i + r;
        if (entering < count)
            add(src[entering * stride], 1);
        const int leaving = i - r - 1;
        if (leaving >= 0)
            add(src[leaving * stride], -1);
        quint32 out[n];
        for (int c = 0; c < n; ++c) {
            // Rounded to nearest, so a flat area keeps its value exactly.
            out[c] = std::min<quint32>(mean(sum[c]), 255u);
        }
        dst[i] = Channels::pack(out);
    }
}

// One box pass down every column at once, row by row, so memory is read in
// order (a column at a time would jump a whole row per pixel).
template <typename Channels>
void verticalPass(typename Channels::Pixel *pixels, int w, int h, qsizetype stride, int r,
                  std::vector<typename Channels::Pixel> &source)
{
    constexpr int n = Channels::kCount;
    const BoxMean mean(2 * r + 1);
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels + size_t(y) * size_t(stride), w, source.begin() + ptrdiff_t(y) * w);
    std::vector<quint32> sums(size_t(w) * n, 0);
    const auto addRow = [&](int y, int sign) {
        const typename Channels::Pixel *row = source.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < n; ++c)
                sums[size_t(x) * n + size_t(c)] += quint32(sign) * Channels::channel(row[x], c);
    };
    for (int y = 0; y < std::min(r, h); ++y)
        addRow(y, 1);
    for (int y = 0; y < h; ++y) {
        if (y + r < h)
            addRow(y + r, 1);
        if (y - r - 1 >= 0)
            addRow(y - r - 1, -1);
        typename Channels::Pixel *out = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            quint32 values[n];
            for (int c = 0; c < n; ++c)
                values[c] = std::min<quint32>(mean(sums[size_t(x) * n + size_t(c)]), 255u);
            out[x] = Channels::pack(values);
        }
    }
}

// The image's mean over blocks of factor × factor pixels; pixels past its
// edges count as transparent, as they do for the blur.
std::vector<quint32> shrunk(const quint32 *pixels, int w, int h, int stride, int factor, int sw, int sh)
{
    std::vector<quint32> sums(size_t(sw) * 4, 0);
    std::vector<quint32> small(size_t(sw) * size_t(sh));
    const BoxMean mean(factor * factor);
    for (int sy = 0; sy < sh; ++sy) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = sy * factor; y < std::min(h, (sy + 1) * factor); ++y) {
            const quint32 *row = pixels + size_t(y) * size_t(stride);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    sums[size_t(x / factor) * 4 + size_t(c)] += (row[x] >> (8 * c)) & 0xFFu;
        }
        for (int sx = 0; sx < sw; ++sx) {
            quint32 value = 0;
            for (int c = 0; c < 4; ++c)
                value |= std::min<quint32>(mean(sums[size_t(sx) * 4 + size_t(c)]), 255u) << (8 * c);
            small[size_t(sy) * size_t(sw) + size_t(sx)] = value;
        }
    }
    return small;
}

// Samples the small picture back at full size, linearly between the block
// centres, and on past the outermost centres to the picture's edges (held
// at the edge block, the edges would stay as bright as the blocks a few
// pixels in, where the blur of what lies past the edge darkens them).
void grown(const std::vector<quint32> &small, int sw, int sh, int factor, quint32 *pixels, int w, int h, int stride)
{
    // Where each full-size column falls between two block centres, with its
    // weight towards the second in 1/256ths (below 0 or above 256 past the
    // outermost centres).
    struct Tap {
        int first, second, weight;
    };
    const auto taps = [factor](int count, int blocks) {
        std::vector<Tap> result(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double at = (i + 0.5) / factor - 0.5;
            const int first = blocks < 2 ? 0 : std::clamp(int(std::floor(at)), 0, blocks - 2);
            const int second = std::min(first + 1, blocks - 1);
            const double fraction = blocks < 2 ? 0.0 : at - first;
            result[size_t(i)] = {first, second, int(std::lround(fraction * 256))};
        }
        return result;
    };
    const std::vector<Tap> across = taps(w, sw);
    const std::vector<Tap> down = taps(h, sh);
    // Each channel of a and b mixed by weight/256 towards b, rounded, kept
    // a premultiplied colour (no channel above the alpha).
    const auto mix = [](quint32 a, quint32 b, int weight) {
        int channels[4];
        for (int c = 0; c < 4; ++c) {
            const int ca = int((a >> (8 * c)) & 0xFFu);
            const int cb = int((b >> (8 * c)) & 0xFFu);
            channels[c] = std::clamp((ca * (256 - weight) + cb * weight + 128) >> 8, 0, 255);
        }
        quint32 out = quint32(channels[3]) << 24;
        for (int c = 0; c < 3; ++c)
            out |= quint32(std::min(channels[c], channels[3])) << (8 * c);
        return out;
    };
    std::vector<quint32> column(static_cast<size_t>(sw));
    for (int y = 0; y < h; ++y) {
        const Tap &row = down[size_t(y)];
        const quint32 *upper = small.data() + size_t(row.first) * size_t(sw);
        const quint32 *lower = small.data() + size_t(row.second) * size_t(sw);
        for (int sx = 0; sx < sw; ++sx)
            column[size_t(sx)] = mix(upper[sx], lower[sx], row.weight);
        quint32 *out = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            const Tap &tap = across[size_t(x)];
            out[x] = mix(column[size_t(tap.first)], column[size_t(tap.second)], tap.weight);
        }
    }
}

// The three box passes over w × h pixels, in place.
template <typename Channels>
void boxBlur(typename Channels::Pixel *pixels, int w, int h, qsizetype stride, double sigma)
{
    int widths[3];
    boxWidths(sigma, widths);
    std::vector<typename Channels::Pixel> line(static_cast<size_t>(w));
    std::vector<typename Channels::Pixel> source(size_t(w) * size_t(h));
    for (const int boxWidth : widths) {
        const int r = (boxWidth - 1) / 2;
        if (r == 0)
            continue;
        for (int y = 0; y < h; ++y) {
            typename Channels::Pixel *row = pixels + size_t(y) * size_t(stride);
            boxLine<Channels>(row, line.data(), w, 1, r);
            std::copy(line.begin(), line.begin() + w, row);
        }
        verticalPass<Channels>(pixels, w, h, stride, r, source);
    }
}

} // namespace

int shrinkFactor(double sigma)
{
    // At least about four of the small picture's pixels to a sigma: a
    // quarter or a sixteenth of the work, and no difference the eye can tell.
    if (sigma >= 16)
        return 4;
    if (sigma >= 8)
        return 2;
    return 1;
}

double sigmaWhenShrunk(double sigma, int factor)
{
    if (factor <= 1)
        return sigma;
    const double own = (factor * factor - 1) / 12.0 + factor * factor / 6.0;
    return std::sqrt(std::max(sigma * sigma - own, 1.0)) / factor;
}

QSize shrunkSize(QSize size, int factor)
{
    return {(size.width() + factor - 1) / factor, (size.height() + factor - 1) / factor};
}

QImage grownBack(const QImage &small, int factor, QSize size)
{
    if (factor <= 1)
        return small;
    return small.scaled(small.size() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .copy(QRect(QPoint(0, 0), size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void blur(QImage &image, double sigma)
{
    if (!(sigma > 0) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    const int w = image.width();
    const int h = image.height();
    const int stride = int(image.bytesPerLine() / 4);
    auto *pixels = reinterpret_cast<quint32 *>(image.bits());
    const int factor = std::min({shrinkFactor(sigma), w, h});
    if (factor <= 1) {
        boxBlur<FourChannels>(pixels, w, h, stride, sigma);
        return;
    }
    const int sw = (w + factor - 1) / factor;
    const int sh = (h + factor - 1) / factor;
    std::vector<quint32> small = shrunk(pixels, w, h, stride, factor, sw, sh);
    boxBlur<FourChannels>(small.data(), sw, sh, sw, sigmaWhenShrunk(sigma, factor));
    grown(small, sw, sh, factor, pixels, w, h, stride);
}

void blurMask(QImage &mask, double sigma)
{
    if (!(sigma > 0) || mask.isNull())
        return;
    if (mask.format() != QImage::Format_Alpha8)
        mask = mask.convertToFormat(QImage::Format_Alpha8);
    boxBlur<OneChannel>(mask.bits(), mask.width(), mask.height(), mask.bytesPerLine(), sigma);
}

} // namespace GaussianBlur
