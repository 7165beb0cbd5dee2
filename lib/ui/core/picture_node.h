#pragma once

#include <QImage>
#include <QSizeF>

class QQuickItem;
class QSGNode;

// The node of an item that shows a picture drawn ahead (on a worker): the
// picture becomes a texture of its own that shares its pixels, so that a
// frame only hands it over, where a painted item would clear, copy and
// paint a picture of its own on the UI thread. The source part of the
// picture (device pixels) is shown from the item's top left at `size`
// (logical pixels). `shown` remembers the picture the texture holds; a
// null picture or a window-less item shows nothing.
QSGNode *pictureNode(const QQuickItem &item, QSGNode *node, const QImage &picture, const QRectF &source,
                     const QSizeF &size, qint64 &shown);
