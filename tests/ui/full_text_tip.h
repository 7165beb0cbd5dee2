#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Presses on the text as long as a long press takes, then answers the text
// of its attached tooltip once that shows; empty when none shows.
inline QString fullTextShownOnLongPress(QQuickItem *text)
{
    const QPoint at = text->mapToScene(QPointF(text->width() / 2, text->height() / 2)).toPoint();
    // The tip is attached to the text when the long press shows it.
    const auto attachedTip = [text]() -> QObject * {
        for (QObject *child : text->children()) {
            if (child->inherits("QQuickToolTipAttached"))
                return child;
        }
        return nullptr;
    };
    const auto tipShown = [&attachedTip] {
        QObject *tip = attachedTip();
        return tip && tip->property("visible").toBool();
    };
    QTest::mousePress(text->window(), Qt::LeftButton, {}, at);
    // Held until the long press has shown the tip, however long a busy machine takes.
    const bool shownWhileHeld = QTest::qWaitFor(tipShown, 5000);
    QTest::mouseRelease(text->window(), Qt::LeftButton, {}, at);
    if (!shownWhileHeld || !QTest::qWaitFor(tipShown, 2000))
        return {};
    QObject *tip = attachedTip();
    return tip->property("text").toString();
}
