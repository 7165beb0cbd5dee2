#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The gallery's actions: the live confirmation dialog and a toast that
// reports its answer.
class KitGalleryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // Opens a confirmation over the item's window and toasts the answer.
    Q_INVOKABLE void confirm(QQuickItem *context, bool destructive);
    Q_INVOKABLE void showToast(const QString &message);
};
