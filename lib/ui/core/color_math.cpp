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

} // namespace ColorMath
