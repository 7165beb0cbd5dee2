#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

// Keyboard use of a desktop view: keys pressed into the window, and what the
// keyboard focus is on and whether the user sees it.
namespace keyboard_focus {

// The item the keys now go to.
inline QQuickItem *focused(QQuickWindow *window)
{
    return window ? window->activeFocusItem() : nullptr;
}

// The item or the nearest of its ancestors with an objectName: the kit puts
// a control's keyboard part inside the named control.
inline QString nameOf(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            return item->objectName();
    }
    return QString();
}

// Whether the focus ring of the focused control is drawn: a visible ring
// placed inside it by the kit.
inline bool ringShown(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    // A bare text input has its ring on the box around it.
    for (QQuickItem *owner : {item, item->parentItem()}) {
        for (QQuickItem *child : owner ? owner->childItems() : QList<QQuickItem *>{}) {
            if (child->objectName() == QLatin1String("focusRing") && child->isVisible())
                return true;
        }
    }
    return false;
}

// What a screen reader says the focused item is.
inline QString spokenName(QQuickItem *item)
{
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

// Whether the item is seen whole: inside the window and inside every
// clipping item around it (a scrolled page shows only part of its content).
inline bool inView(QQuickItem *item)
{
    if (!item || !item->window())
        return false;
    const QRectF shown = item->mapRectToScene(item->boundingRect());
    const QRectF window(QPointF(0, 0), QSizeF(item->window()->size()));
    if (!window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
        return false;
    for (QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip() && !above->mapRectToScene(above->boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
            return false;
    }
    return true;
}

inline void pressKey(QQuickWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window, key, modifiers);
    QTest::qWait(5);
}

// One stop of the Tab order and how the user finds it there.
struct TabStop {
    QPointer<QQuickItem> item;
    QString name;
    QString spoken;
    bool ring = false;
    bool seen = false;
};

// Presses Tab until the focus comes back to the first stop (or after
// `limit` presses) and tells each stop on the way.
inline QList<TabStop> tabAround(QQuickWindow *window, int limit = 200)
{
    QList<TabStop> stops;
    for (int i = 0; i < limit; ++i) {
        pressKey(window, Qt::Key_Tab);
        QQuickItem *item = focused(window);
        if (!stops.isEmpty() && item == stops.constFirst().item)
            break;
        stops.append({item, nameOf(item), spokenName(item), ringShown(item), inView(item)});
    }
    return stops;
}

} // namespace keyboard_focus
