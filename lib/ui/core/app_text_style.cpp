#include "ui/core/app_text_style.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// The dots per inch the text engine turns point sizes into pixels with: the
// primary screen's logical DPI, rounded, as fonts are resolved for items.
qreal textDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? std::round(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

AppTextStyle AppTextStyle::make(const QString &family, int weight, int size, qreal height,
                                std::optional<qreal> letterSpacing)
{
    AppTextStyle style;
    style.font.setFamilies({family});
    style.font.setWeight(QFont::Weight(weight));
    style.font.setPixelSize(size);
    if (letterSpacing)
        style.font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    style.height = height;
    return style;
}

AppTextStyle AppTextStyle::make(const QString &family, int weight, qreal size, qreal height,
                                std::optional<qreal> letterSpacing)
{
    return make(family, weight, 1, height, letterSpacing).resized(size);
}

AppTextStyle AppTextStyle::resized(qreal size) const
{
    AppTextStyle style = *this;
    if (size == std::round(size)) {
        style.font.setPixelSize(int(std::round(size)));
        style.fractionalSize = 0;
        return style;
    }
    // A point size carries fractions through to the pixel size the text
    // engine draws at.
    style.font.setPointSizeF(size * 72.0 / textDpi());
    style.fractionalSize = size;
    return style;
}

#include "moc_app_text_style.cpp"
