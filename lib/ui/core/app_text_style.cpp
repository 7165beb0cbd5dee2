#include "ui/core/app_text_style.h"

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
