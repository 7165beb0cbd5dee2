/*
 * Builds each desktop text style from a typeface, a weight and a size multiplied by the current
 * scale. DesktopTextScale holds the one shared DesktopStyles value, and a new scale changes it
 * before changed() is emitted, so bindings read the new sizes.
 */
#include "ui/core/desktop_type.h"

#include <cmath>

#include "ui/core/app_fonts.h"
#include "ui/core/app_typography.h"
#include "utils/qml_singleton.h"

AppTextStyle DesktopStyles::sans(double size, int weight, double height) const
{
    return AppTextStyle::make(AppFonts::inter(), weight, scaled(size), height);
}

AppTextStyle DesktopStyles::serif(double size, double height) const
{
    const double s = scaled(size);
    // Spacing is an absolute length, so it is taken from the scaled size: 20 at scale 1.5 gives 30
    // and -0.45.
    return AppTextStyle::make(AppFonts::instrumentSerif(), 400, s, height, -0.015 * s);
}

AppTextStyle DesktopStyles::bodySmall() const
{
    // The application's body small with the Inter typeface at weight 400.
    const AppTextStyle &base = AppTypography::bodySmall();
    // Stays unset when the base has no spacing or a percentage, which must not be scaled as
    // pixels.
    std::optional<qreal> spacing;
    if (base.font.letterSpacingType() == QFont::AbsoluteSpacing && base.font.letterSpacing() != 0)
        spacing = base.font.letterSpacing() * scale;
    return AppTextStyle::make(AppFonts::inter(), kDefaultWeight, scaled(base.size()), base.height, spacing);
}

AppTextStyle DesktopStyles::eyebrow(double size) const
{
    const double s = scaled(size);
    return AppTextStyle::make(AppFonts::inter(), 600, s, 0, 0.16 * s);
}

AppTextStyle DesktopStyles::numeral(double size, int weight) const
{
    const double s = scaled(size);
    return AppTextStyle::make(AppFonts::interNumeral(), weight, s, 1.1, -0.03 * s);
}

AppTextStyle DesktopStyles::arabic(double size) const
{
    return AppTextStyle::make(AppFonts::reemKufi(), 700, scaled(size), 1.35);
}

AppTextStyle DesktopStyles::arabicDate(double size) const
{
    return AppTextStyle::make(AppFonts::amiri(), 400, scaled(size), 1.3);
}

DesktopTextScale &DesktopTextScale::instance()
{
    static DesktopTextScale scale;
    return scale;
}

void DesktopTextScale::setTextScale(double scale)
{
    // An unchanged scale returns too, sparing every bound style a needless evaluation.
    if (!std::isfinite(scale) || scale <= 0 || scale == m_styles.scale)
        return;
    m_styles.scale = scale;
    emit changed();
}

DesktopTextScale *DesktopTextScale::create(QQmlEngine *, QJSEngine *) { return exposeToQml(instance()); }

#include "moc_desktop_type.cpp"
