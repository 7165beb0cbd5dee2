/*
 * Gives C++ and QML short ways to theme colours and colour arithmetic. Each ThemeColors getter
 * resolves the palette at the given object through ThemeScope on every call and takes one field
 * from it, so no colour is kept here. AppColors holds no state either: it hands its arguments to
 * ColorMath and packs the looks for text on gradients into maps that QML can read.
 */
#include "ui/core/theme_colors.h"

#include "ui/core/color_math.h"
#include "ui/core/theme_scope.h"
#include "utils/qml_singleton.h"

QColor ThemeColors::getPrimary(QObject *context) { return ThemeScope::colorsAt(context).primary; }

QColor ThemeColors::getPrimaryWithOpacity(QObject *context)
{
    return ColorMath::withOpacity(getPrimary(context), 0.1);
}

QColor ThemeColors::getBackground(QObject *context) { return ThemeScope::colorsAt(context).background; }
QColor ThemeColors::getBackgroundCard(QObject *context) { return ThemeScope::colorsAt(context).backgroundCard; }
QColor ThemeColors::getTextPrimary(QObject *context) { return ThemeScope::colorsAt(context).textPrimary; }
QColor ThemeColors::getTextSecondary(QObject *context) { return ThemeScope::colorsAt(context).textSecondary; }
QColor ThemeColors::getTextTertiary(QObject *context) { return ThemeScope::colorsAt(context).textTertiary; }
QColor ThemeColors::getError(QObject *context) { return ThemeScope::colorsAt(context).error; }

QColor AppColors::withOpacity(const QColor &color, double opacity) { return ColorMath::withOpacity(color, opacity); }

QColor AppColors::textOn(const QColor &fill) { return ColorMath::textOn(fill); }

QColor AppColors::textOrInkOn(const QColor &preferred, const QColor &fill)
{
    return ColorMath::textOrInkOn(preferred, fill);
}

QColor AppColors::readableTint(const QColor &tint, const QColor &fill)
{
    return ColorMath::readableTint(tint, fill);
}

QColor AppColors::over(const QColor &top, const QColor &below) { return ColorMath::over(top, below); }

namespace {

QVariantMap lookMap(const ColorMath::GradientText &look)
{
    // QML finds these entries by their key, so a renamed key still builds but reads as undefined
    // there.
    return {{QStringLiteral("text"), look.text},
            {QStringLiteral("softText"), look.softText},
            {QStringLiteral("scrim"), look.scrim}};
}

} // namespace

QVariantMap AppColors::textAcross(const QColor &from, const QColor &to, double softOpacity)
{
    return lookMap(ColorMath::textAcross(from, to, softOpacity));
}

QVariantMap AppColors::textOnDiagonal(const QVariantList &stops, const QSizeF &size, const QRectF &rect,
                                      double softOpacity, const QColor &between)
{
    QList<QColor> colors;
    for (const QVariant &stop : stops)
        colors.append(stop.value<QColor>());
    QList<QColor> shades = ColorMath::diagonalShadesUnder(colors, size, rect);
    // Laid on before the look is chosen, since the words are read against the covered shades. The
    // default has alpha 0.
    for (QColor &shade : shades)
        shade = ColorMath::over(between, shade);
    return lookMap(ColorMath::textAcross(shades, softOpacity));
}

AppColors *AppColors::create(QQmlEngine *, QJSEngine *)
{
    static AppColors colors;
    return exposeToQml(colors);
}

#include "moc_theme_colors.cpp"
