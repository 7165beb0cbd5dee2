#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Keeps a PDF view's page images' status true to what they show.
//
// Qt Quick's PDF page image leaves its status at Null when its page comes
// straight from the image cache (a page delegate made again for a page already
// drawn at that size): the page is painted, but everything the view shows
// only over a Ready page (its links, the selection, the search marks) stays
// hidden, and the view's page status says nothing was drawn. Before each frame
// the view's page images that hold a picture but still say Null are finished
// as the image would have finished a picture it had loaded itself.
class PdfPageReadiness : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    using QObject::QObject;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

signals:
    void viewChanged();

private:
    // The page images under the item that hold a picture yet say Null, finished.
    static void settle(QQuickItem *root);
    void followWindow(QQuickWindow *window);

    QPointer<QQuickItem> m_view;
    QMetaObject::Connection m_windowWatch;
    QMetaObject::Connection m_frameWatch;
};
