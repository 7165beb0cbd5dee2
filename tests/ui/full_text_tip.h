#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Presses on the text as long as a long press takes, then answers the text
// of its attached tooltip once that shows; empty when none shows.
inline QString fullTextShownOnLongPress(QQuickItem *text)
{
    const QPoint at = text->mapToScene(QPointF(text->width() / 2, text->height() / 2)).toPoint();
    QTest::mousePress(text->window(), Qt::LeftButton, {}, at);
    QTest::qWait(1000);
    QTest::mouseRelease(text->window(), Qt::LeftButton, {}, at);
    QObject *tip = nullptr;
    for (QObject *child : text->children())
        if (child->inherits("QQuickToolTipAttached"))
            tip = child;
    if (!tip || !QTest::qWaitFor([tip] { return tip->property("visible").toBool(); }, 2000))
        return {};
    return tip->property("text").toString();
}
