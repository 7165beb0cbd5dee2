#include "ui/core/color_math.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ColorMath {
namespace {

// sRGB transfer function, inverted (WCAG 2.x, "relative luminance").
double linearChannel(double encoded)
{
    return encoded <= 0.03928 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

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
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textOn(const QColor &fill)
{
    static const QColor white(0xFFFFFFFFu);
    // The dark base of the night palettes: a black that does not glare.
    static const QColor ink(0xFF0B110Fu);
    if (contrast(white, fill) >= kReadableContrast)
        return white;
    if (contrast(ink, fill) >= kReadableContrast)
        return ink;
    return QColor(0xFF000000u);
}

QColor textOrInkOn(const QColor &preferred, const QColor &fill)
{
    return contrast(over(preferred, fill), fill) >= kReadableContrast ? preferred : textOn(fill);
}

QColor over(const QColor &top, const QColor &below)
{
    const QColor x = top.toRgb();
    QColor result = lerp(below.toRgb(), QColor(x.red(), x.green(), x.blue()), x.alphaF());
    result.setAlpha(255);
    return result;
}

GradientText textAcross(const QColor &from, const QColor &to, double softOpacity)
{
    static const QColor white(0xFFFFFFFFu);
    static const QColor ink(0xFF0B110Fu);
    const auto readsOnBoth = [&](const QColor &text, const QColor &scrim) {
        for (const QColor &end : {from, to}) {
            const QColor fill = over(scrim, end);
            if (contrast(over(text, fill), fill) < kReadableContrast)
                return false;
        }
        return true;
    };
    GradientText result{white, white, QColor(0, 0, 0, 0)};
    if (!readsOnBoth(white, result.scrim)) {
        if (readsOnBoth(ink, result.scrim)) {
            result.text = ink;
        } else {
            // Black at full strength lets white read on anything, so the
            // search ends.
            for (int alpha = 1; alpha <= 255 && !readsOnBoth(white, result.scrim); ++alpha)
                result.scrim = QColor(0, 0, 0, alpha);
        }
    }
    const QColor soft = withOpacity(result.text, softOpacity);
    result.softText = readsOnBoth(soft, result.scrim) ? soft : result.text;
    return result;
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
    hsl.hue = hue * 60 < 0 ? hue * 60 + 360 : hue * 60;
    return hsl;
}

QColor fromHsl(const Hsl &hsl)
{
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
