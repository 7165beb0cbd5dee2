#include "ui/core/picture_node.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

QRect opaqueBand(const QImage &picture)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied || picture.width() < 3 || picture.height() < 3)
        return {};
    const auto line = [&picture](int y) { return reinterpret_cast<const QRgb *>(picture.constScanLine(y)); };
    const int middle = picture.height() / 2;
    const QRgb *centre = line(middle);
    int left = picture.width() / 2;
    int right = left;
    if (qAlpha(centre[left]) != 255)
        return {};
    while (left > 0 && qAlpha(centre[left - 1]) == 255)
        --left;
    while (right < picture.width() - 1 && qAlpha(centre[right + 1]) == 255)
        ++right;
    const auto rowOpaque = [&](int y) {
        const QRgb *pixels = line(y);
        for (int x = left; x <= right; ++x) {
            if (qAlpha(pixels[x]) != 255)
                return false;
        }
        return true;
    };
    int top = middle;
    int bottom = middle;
    while (top > 0 && rowOpaque(top - 1))
        --top;
    while (bottom < picture.height() - 1 && rowOpaque(bottom + 1))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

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

void showOpaqueCore(const QQuickItem &item, QSGNode *node, const QImage &picture, qint64 &shown)
{
    auto *image = static_cast<QSGImageNode *>(node);
    auto *core = image ? static_cast<QSGImageNode *>(image->firstChild()) : nullptr;
    // Only where the picture is shown pixel for pixel: scaled, its band's
    // edges would be sampled apart from the picture's.
    const bool oneToOne = image && item.window() && picture.devicePixelRatio() == 1
                          && image->rect().size() == QSizeF(picture.size()) && image->sourceRect() == QRectF(picture.rect());
    if (!oneToOne) {
        delete core;
        shown = 0;
        return;
    }
    if (core && picture.cacheKey() == shown)
        return;
    // A pixel inside the band's edge: the band's picture keeps a pixel of
    // the picture around what it shows, for a filter that reads neighbours.
    const QRect band = opaqueBand(picture);
    if (band.width() < 3 || band.height() < 3) {
        delete core;
        shown = 0;
        return;
    }
    const bool added = !core;
    if (added) {
        core = item.window()->createImageNode();
        core->setOwnsTexture(true);
        core->setFiltering(image->filtering());
    }
    core->setTexture(item.window()->createTextureFromImage(picture.copy(band).convertToFormat(QImage::Format_RGB32)));
    core->setRect(QRectF(band.adjusted(1, 1, -1, -1)));
    core->setSourceRect(QRectF(1, 1, band.width() - 2, band.height() - 2));
    // Added to the scene only once it has its texture: a renderer sets up
    // a node's drawing as it is added.
    if (added)
        image->appendChildNode(core);
    shown = picture.cacheKey();
}
