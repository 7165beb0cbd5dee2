#include "screens/pdf_page_readiness.h"

#include <QQuickWindow>

namespace {

enum ImageStatus { Null = 0 };

bool holdsPictureButSaysNull(const QQuickItem *item)
{
    return item->inherits("QQuickPdfPageImage") && item->property("status").toInt() == Null
        && !item->property("source").toUrl().isEmpty() && item->property("paintedWidth").toReal() > 0;
}

} // namespace

void PdfPageReadiness::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    disconnect(m_windowWatch);
    m_view = view;
    followWindow(view ? view->window() : nullptr);
    if (view)
        m_windowWatch = connect(view, &QQuickItem::windowChanged, this, &PdfPageReadiness::followWindow);
    emit viewChanged();
}

void PdfPageReadiness::followWindow(QQuickWindow *window)
{
    disconnect(m_frameWatch);
    if (!window)
        return;
    // A page taken from the cache asks for a frame to be painted: the check
    // runs then, on this thread, before the frame is synchronised.
    m_frameWatch = connect(window, &QQuickWindow::afterAnimating, this, [this] {
        if (m_view)
            settle(m_view);
    });
}

void PdfPageReadiness::settle(QQuickItem *root)
{
    // The image's own end of a load: sets Ready and tells the view.
    if (holdsPictureButSaysNull(root))
        QMetaObject::invokeMethod(root, "requestFinished");
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        settle(child);
}

#include "moc_pdf_page_readiness.cpp"
