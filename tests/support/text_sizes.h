#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QScreen>

#include <cmath>
#include <utility>

// The size a text item asks its font for, in logical pixels (fractional
// sizes are kept as point sizes at the screen's rounded logical DPI).
inline double textPixelSize(const QQuickItem *text)
{
    const QFont font = text->property("font").value<QFont>();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const double dpi = std::round(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    return font.pointSizeF() * dpi / 72;
}

// Every text item below the root, through the visual tree, with its size.
inline QList<std::pair<QPointer<QQuickItem>, double>> textSizesBelow(QQuickItem *root)
{
    QList<std::pair<QPointer<QQuickItem>, double>> result;
    const auto walk = [&result](const auto &self, QQuickItem *item) -> void {
        if (item->inherits("QQuickText"))
            result.append({QPointer<QQuickItem>(item), textPixelSize(item)});
        for (QQuickItem *child : item->childItems())
            self(self, child);
    };
    walk(walk, root);
    return result;
}
