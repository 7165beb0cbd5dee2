#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A text style: typeface, size, weight, line height and letter spacing, and
// never a colour (that comes from the theme where the text is drawn).
// AppText applies one to a Text.
struct AppTextStyle {
    Q_GADGET
    QML_VALUE_TYPE(appTextStyle)
    Q_PROPERTY(QFont font MEMBER font CONSTANT)
    // The line height as a multiple of the size; 0 leaves the typeface's own.
    Q_PROPERTY(qreal height MEMBER height CONSTANT)
    Q_PROPERTY(qreal size READ size CONSTANT)

public:
    QFont font;
    qreal height = 0;
    // The size in logical pixels when it is not a whole number (QFont keeps
    // whole pixel sizes only); 0 when the font's pixel size is exact.
    qreal fractionalSize = 0;

    qreal size() const { return fractionalSize > 0 ? fractionalSize : font.pixelSize(); }

    // Letter spacing in logical pixels; absent keeps the typeface's own.
    static AppTextStyle make(const QString &family, int weight, int size, qreal height = 0,
                             std::optional<qreal> letterSpacing = std::nullopt);

    // The same with a size in logical pixels that need not be whole (9.5,
    // or a size under a text scale).
    static AppTextStyle make(const QString &family, int weight, qreal size, qreal height = 0,
                             std::optional<qreal> letterSpacing = std::nullopt);

    // The same style at another size in logical pixels (fractions kept).
    AppTextStyle resized(qreal size) const;

    friend bool operator==(const AppTextStyle &a, const AppTextStyle &b)
    {
        return a.font == b.font && a.height == b.height && a.fractionalSize == b.fractionalSize;
    }
};
Q_DECLARE_METATYPE(AppTextStyle)
