/*
 * Measures how well two colours read against each other, and picks or shifts colours until text
 * reaches kReadableContrast. The choices rest on contrast(), which ignores alpha, so textOrInkOn()
 * and textAcross() flatten translucent text with over() before measuring it. Blends go through
 * lerp() on 8-bit channels, so their results are rounded. For a gradient, diagonalShadesUnder()
 * samples the colours beneath a rectangle, and textAcross() accepts a text colour only if it
 * passes on every sample.
 */
#include "ui/core/color_math.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ColorMath {
namespace {

// sRGB transfer function, inverted (WCAG 2.x, "relative luminance").
double linearChannel(double encoded)
{
    // Near black the curve is a straight line, above it a power: 128/255 = 0.502 comes out as
    // about 0.216, far below half.
    return encoded <= 0.03928 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// The clamp matters when t lies outside 0 to 1, where the sum can leave the channel's range.
int lerpChannel(int a, int b, double t) { return std::clamp(qRound(a + (b - a) * t), 0, 255); }

} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF())
           + 0.0722 * linearChannel(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The order of the arguments does not matter. The 0.05 keeps the divisor above zero: white on
    // black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

constexpr QRgb kOpaqueWhite = 0xFFFFFFFFu;
// The dark base of the night palettes: a black that does not glare.
constexpr QRgb kInk = 0xFF0B110Fu;

} // namespace

QColor textOn(const QColor &fill)
{
    const QColor white(kOpaqueWhite);
    const QColor ink(kInk);
    if (contrast(white, fill) >= kReadableContrast)
        return white;
    if (contrast(ink, fill) >= kReadableContrast)
        return ink;
    // White fails only on fills of luminance above 1.05 / 4.5 - 0.05 = 0.183, where black reaches
    // at least 0.233 / 0.05 = 4.67.
    return QColor(0xFF000000u);
}

QColor textOrInkOn(const QColor &preferred, const QColor &fill)
{
    // Measured as blended on the fill, but returned with its own alpha, so the caller must draw it
    // on that same fill.
    return contrast(over(preferred, fill), fill) >= kReadableContrast ? preferred : textOn(fill);
}

QColor readableTint(const QColor &foreground, const QColor &background)
{
    constexpr int kSteps = 20;
    // At about 0.18 black and white contrast equally: black gives 0.23 / 0.05 = 4.6 and white 1.05
    // / 0.23 = 4.57. Either side of it, the chosen target passes.
    const QColor target = relativeLuminance(background) >= 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // Step 0 tries the foreground itself, so a colour that already reads is not shifted; step 20
    // is the target.
    for (int i = 0; i <= kSteps; ++i) {
        const QColor candidate = lerp(foreground, target, double(i) / kSteps);
        if (contrast(candidate, background) >= kReadableContrast)
            return candidate;
    }
    return target;
}

QColor over(const QColor &top, const QColor &below)
{
    const QColor x = top.toRgb();
    // The top colour goes in opaque because its alpha is already spent as the blend factor: black
    // at alpha 128 over white gives 127 in each channel.
    QColor result = lerp(below.toRgb(), QColor(x.red(), x.green(), x.blue()), x.alphaF());
    result.setAlpha(255);
    return result;
}

namespace {

// Enough points along a stretch of gradient for the dark ink, whose worst
// shade may lie between its ends (a blend of red and green is darker than
// either), and for white, whose worst is always at an end.
constexpr int kShadeSteps = 16;

} // namespace

GradientText textAcross(const QColor &from, const QColor &to, double softOpacity)
{
    QList<QColor> shades;
    for (int i = 0; i <= kShadeSteps; ++i)
        shades.append(lerp(from, to, double(i) / kShadeSteps));
    return textAcross(shades, softOpacity);
}

GradientText textAcross(const QList<QColor> &shades, double softOpacity)
{
    const QColor white(kOpaqueWhite);
    const QColor ink(kInk);
    // The scrim lies between shade and text, so it is blended in first. With no shades everything
    // passes, and the result is white without a scrim.
    const auto readsOnAll = [&](const QColor &text, const QColor &scrim) {
        for (const QColor &shade : shades) {
            const QColor fill = over(scrim, shade);
            if (contrast(over(text, fill), fill) < kReadableContrast)
                return false;
        }
        return true;
    };
    GradientText result{white, white, QColor(0, 0, 0, 0)};
    if (!readsOnAll(white, result.scrim)) {
        if (readsOnAll(ink, result.scrim)) {
            result.text = ink;
        } else {
            // Black at full strength lets white read on anything, so the
            // search ends.
            for (int alpha = 1; alpha <= 255 && !readsOnAll(white, result.scrim); ++alpha)
                result.scrim = QColor(0, 0, 0, alpha);
        }
    }
    // Tested last, since the soft text has to read over the scrim settled above.
    const QColor soft = withOpacity(result.text, softOpacity);
    result.softText = readsOnAll(soft, result.scrim) ? soft : result.text;
    return result;
}

QList<QColor> diagonalShadesUnder(const QList<QColor> &stops, const QSizeF &size, const QRectF &rect)
{
    if (stops.isEmpty())
        return {};
    // The squared diagonal: dividing the dot product by it gives 0 at the top-left corner and 1 at
    // the bottom-right. In a 200 by 100 box the top-right corner lies at 40000 / 50000 = 0.8.
    const double length = size.width() * size.width() + size.height() * size.height();
    const auto along = [&](const QPointF &at) {
        return length > 0 ? std::clamp((at.x() * size.width() + at.y() * size.height()) / length, 0.0, 1.0) : 0.0;
    };
    const QColor first = stops.first();
    const QColor last = stops.last();
    const int n = int(stops.size());
    const QColor middle = n % 2 == 1 ? stops.at(n / 2) : lerp(stops.at(n / 2 - 1), stops.at(n / 2), 0.5);
    const auto shadeAt = [&](double t) {
        return t <= 0.5 ? lerp(first, middle, t * 2) : lerp(middle, last, (t - 0.5) * 2);
    };
    const double from = along(rect.topLeft());
    const double to = along(rect.bottomRight());
    QList<QColor> shades;
    for (int i = 0; i <= kShadeSteps; ++i)
        shades.append(shadeAt(from + (to - from) * i / kShadeSteps));
    // The even samples can step over the middle stop: from 0.2 to 0.7 they are 0.03125 apart and
    // none falls on 0.5.
    if (from < 0.5 && to > 0.5)
        shades.append(middle);
    return shades;
}

QColor lerp(const QColor &a, const QColor &b, double t)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return QColor(lerpChannel(x.red(), y.red(), t), lerpChannel(x.green(), y.green(), t),
                  lerpChannel(x.blue(), y.blue(), t), lerpChannel(x.alpha(), y.alpha(), t));
}

QColor withOpacity(const QColor &color, double opacity)
{
    QColor result = color.toRgb();
    // Replaces the alpha the colour had rather than multiplying it; 0.06 becomes 15 of 255.
    result.setAlpha(std::clamp(qRound(opacity * 255.0), 0, 255));
    return result;
}

Hsl toHsl(const QColor &color)
{
    const double r = color.red() / 255.0;
    const double g = color.green() / 255.0;
    const double b = color.blue() / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    Hsl hsl;
    hsl.alpha = color.alpha() / 255.0;
    hsl.lightness = (max + min) / 2;
    // A grey keeps hue and saturation at 0; returning here also avoids dividing by a zero delta.
    if (delta == 0)
        return hsl;
    hsl.saturation = delta / (1 - std::abs(2 * hsl.lightness - 1));
    double hue = 0;
    if (max == r)
        hue = std::fmod((g - b) / delta, 6.0);
    else if (max == g)
        hue = (b - r) / delta + 2;
    else
        hue = (r - g) / delta + 4;
    // A red leaning to blue comes out negative: (255, 0, 128) gives about -30, turned into 330.
    hsl.hue = hue * 60 < 0 ? hue * 60 + 360 : hue * 60;
    return hsl;
}

QColor fromHsl(const Hsl &hsl)
{
    // Chroma is the spread between the strongest and weakest channel, x the channel between them,
    // and m lifts all three to the lightness. Hue 30 at saturation 1 and lightness 0.5 has chroma
    // 1, x 0.5 and m 0: (255, 128, 0).
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double h = std::fmod(hsl.hue, 360.0) / 60;
    const double x = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0;
    double g = 0;
    double b = 0;
    if (h < 1)
        r = chroma, g = x;
    else if (h < 2)
        r = x, g = chroma;
    else if (h < 3)
        g = chroma, b = x;
    else if (h < 4)
        g = x, b = chroma;
    else if (h < 5)
        r = x, b = chroma;
    else
        r = chroma, b = x;
    const double m = hsl.lightness - chroma / 2;
    const auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return QColor(channel(r + m), channel(g + m), channel(b + m), channel(hsl.alpha));
}

} // namespace ColorMath
