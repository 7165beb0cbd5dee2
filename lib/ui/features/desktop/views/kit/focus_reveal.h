#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Scrolls a page so that the control the keyboard moved to is seen whole:
// placed beside a Flickable, it follows the window's focus and, when the
// focused item lies in the Flickable's content, scrolls by the least amount
// that shows it with `margin` around (its top first when it is taller than
// the view). A pointer user moves no focus, so it never scrolls for them.
class FocusReveal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(qreal margin MEMBER m_margin NOTIFY marginChanged)

public:
    using QObject::QObject;

    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);

    // The content position that shows the span [top, bottom) of the content
    // in a view of `viewHeight` with `margin` around it, moving least from
    // `current`, kept within [0, contentHeight - viewHeight].
    static qreal revealedY(qreal current, qreal top, qreal bottom, qreal viewHeight, qreal contentHeight, qreal margin);

signals:
    void flickableChanged();
    void marginChanged();

private:
    void followWindow();
    void reveal();

    QPointer<QQuickItem> m_flickable;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
    qreal m_margin = 24;
};
