#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_text_style.h"

// What a widget preview draws, as QML types: WidgetPreviewDesign.Split, ...
// (QML needs enumerators that start with a capital).

namespace WidgetPreviewDesign {
Q_NAMESPACE
QML_ELEMENT
// None draws nothing: a key without a preview.
enum Value { None, Split, Bar, Ring, Large, LargeB, HijriDate, DailyDua, Names, SmallLock, LockHorizontal, LockVertical };
Q_ENUM_NS(Value)
} // namespace WidgetPreviewDesign

namespace WidgetPreviewBackground {
Q_NAMESPACE
QML_ELEMENT
// Dusk, violet and content are diagonal gradients; the night sky adds a moon
// and stars; the lock backdrop stands for a phone's wallpaper.
enum Value { None, Dusk, NightSky, Violet, Content, Lock };
Q_ENUM_NS(Value)
} // namespace WidgetPreviewBackground

// The split design's three arrangements, by its display mode.
namespace SplitPreviewLayout {
Q_NAMESPACE
QML_ELEMENT
enum Value { SideBySide, CountdownOnly, TimeOnly };
Q_ENUM_NS(Value)
} // namespace SplitPreviewLayout

// One text of a preview: its words, typeface and colour, and whether the
// preview draws it with the options as they are.
struct PreviewText {
    Q_GADGET
    QML_VALUE_TYPE(previewText)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(AppTextStyle style MEMBER style CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(bool visible MEMBER visible CONSTANT)

public:
    QString text;
    AppTextStyle style;
    QColor color;
    bool visible = true;

    bool operator==(const PreviewText &) const = default;
};

// One prayer in a row of five, or one row of a list: its name and time, the
// background that marks it (transparent for none) and, where the design has
// them, its progress dot (0 across for none; the ring and glow transparent
// for none).
struct PreviewCell {
    Q_GADGET
    QML_VALUE_TYPE(previewCell)
    Q_PROPERTY(PreviewText name MEMBER name CONSTANT)
    Q_PROPERTY(PreviewText time MEMBER time CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(qreal dotDiameter MEMBER dotDiameter CONSTANT)
    Q_PROPERTY(QColor dotFill MEMBER dotFill CONSTANT)
    Q_PROPERTY(QColor dotRing MEMBER dotRing CONSTANT)
    Q_PROPERTY(QColor dotGlow MEMBER dotGlow CONSTANT)

public:
    PreviewText name;
    PreviewText time;
    QColor background = Qt::transparent;
    qreal dotDiameter = 0;
    QColor dotFill = Qt::transparent;
    QColor dotRing = Qt::transparent;
    QColor dotGlow = Qt::transparent;

    bool operator==(const PreviewCell &) const = default;
};
