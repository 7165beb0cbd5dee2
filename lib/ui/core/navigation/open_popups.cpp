/*
 * Finds the open Qt Quick Controls popup that back should act on and closes it. Popups are
 * recognised by class name and read through properties, so no private Qt header is needed.
 */
#include "ui/core/navigation/open_popups.h"

#include <QMetaObject>
#include <QVariant>
#include <QWindow>

namespace OpenPopups {

namespace {

// QQuickPopup::CloseOnEscape.
constexpr int kCloseOnEscape = 0x10;

} // namespace

QObject *top(const QWindow *window)
{
    if (!window)
        return nullptr;
    QObject *found = nullptr;
    qreal foundZ = 0;
    for (QObject *object : window->findChildren<QObject *>()) {
        if (!object->inherits("QQuickPopup") || !object->property("visible").toBool())
            continue;
        if (object->property("activeFocus").toBool())
            return object;
        const qreal z = object->property("z").toReal();
        // With z values 0, 2 and 2 the third is kept, because an equal z replaces the earlier
        // find.
        if (!found || z >= foundZ) {
            found = object;
            foundZ = z;
        }
    }
    return found;
}

void dismiss(QObject *popup)
{
    if (!popup || !(popup->property("closePolicy").toInt() & kCloseOnEscape))
        return;
    // Only dialogs have reject(); other popups are simply closed.
    if (popup->metaObject()->indexOfMethod("reject()") >= 0)
        QMetaObject::invokeMethod(popup, "reject");
    else
        QMetaObject::invokeMethod(popup, "close");
}

} // namespace OpenPopups
