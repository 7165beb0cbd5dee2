#include "ui/core/picture_node.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

QSGNode *pictureNode(const QQuickItem &item, QSGNode *node, const QImage &picture, const QRectF &source,
                     const QSizeF &size, qint64 &shown)
{
    QQuickWindow *window = item.window();
    if (picture.isNull() || size.isEmpty() || !window) {
        delete node;
        shown = 0;
        return nullptr;
    }
    auto *image = static_cast<QSGImageNode *>(node);
    if (!image) {
        image = window->createImageNode();
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
        shown = 0;
    }
    if (picture.cacheKey() != shown) {
        image->setTexture(window->createTextureFromImage(picture));
        shown = picture.cacheKey();
    }
    image->setRect(QRectF(QPointF(0, 0), size));
    image->setSourceRect(source);
    return image;
}
