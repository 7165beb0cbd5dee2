#pragma once

#include <QImage>
#include <QRect>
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

// Over a picture node shown at the picture's own pixel size, the widest band
// through the picture's middle that is fully opaque, as an opaque node of its
// own (the picture's pixels in a format without alpha): a renderer that
// repaints only what changed paints nothing under an opaque node, so what
// changes over the band (a countdown's digit on frosted glass) no longer
// repaints all that the picture covers. It shows the picture's own pixels, so
// nothing looks different. `shown` remembers the picture the band was cut
// from.
void showOpaqueCore(const QQuickItem &item, QSGNode *node, const QImage &picture, qint64 &shown);
// The rows and columns of the widest fully opaque band through the middle
// of a premultiplied picture; empty when its middle is not opaque.
QRect opaqueBand(const QImage &picture);
