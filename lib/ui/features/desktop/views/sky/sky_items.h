#pragma once

#include <QFuture>
#include <QQuickPaintedItem>
#include <QVariant>
#include <optional>
#include <QtQml/qqmlregistration.h>

#include "sky_picture_cache.h"
#include "ui/core/before_next_sync.h"

// The picture of LivingSky: the scene's gradient and its painter, clipped to
// rounded corners, painted once per change of input and shown from a cache
// on every other frame. The picture is shown as it is, not painted again
// into a picture of the item's own: a frame that brings a new one only
// hands it over.
class LivingSkyCanvas : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SkyScene scene READ scene WRITE setScene NOTIFY changed)
    Q_PROPERTY(double reservedWidth READ reservedWidth WRITE setReservedWidth NOTIFY changed)
    // A point (x, y from −1 to 1) or null for the scene's own position.
    Q_PROPERTY(QVariant orbAlignment READ orbAlignment WRITE setOrbAlignment NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    // Rectangles (in the item's coordinates) of the text laid over the sky,
    // which the sun or moon keeps off.
    Q_PROPERTY(QVariantList keepClear READ keepClear WRITE setKeepClear NOTIFY keepClearChanged)
    // Where the sun or moon's disc is drawn.
    Q_PROPERTY(QRectF orbRect READ orbRect NOTIFY changed)

public:
    explicit LivingSkyCanvas(QQuickItem *parent = nullptr);

    SkyScene scene() const { return m_painter.scene; }
    void setScene(const SkyScene &scene);
    double reservedWidth() const { return m_painter.orbReserve; }
    void setReservedWidth(double width);
    QVariant orbAlignment() const;
    void setOrbAlignment(const QVariant &alignment);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QVariantList keepClear() const;
    void setKeepClear(const QVariantList &rects);
    QRectF orbRect() const;

    // The same as it will be for the present inputs (drawn on a worker if it
    // is not yet), and a number that changes whenever those inputs do.
    struct Upcoming {
        quint64 serial = 0;
        QFuture<QImage> picture;
    };
    Upcoming upcomingPicture();

signals:
    void changed();
    void keepClearChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    void inputChanged();
    QSizeF sizeF() const { return QSizeF(width(), height()); }
    LivingSkyInputs pictureInputs() const;

    LivingSkyPainter m_painter;
    double m_radius = 28;
    LivingSkyPicture m_picture;
    // The picture is begun on a worker once a frame's layout has settled,
    // before that frame is synced.
    BeforeNextSync m_drawAhead{this, [this]() { m_picture.future(pictureInputs()); }};
    // The picture the node shows.
    qint64 m_shown = 0;
    bool m_shownOnce = false;
};

// The plain full-window sky of the start-up wait.
class SkyLayerCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SkyLayer)
    Q_PROPERTY(SkyScene scene READ scene WRITE setScene NOTIFY changed)

public:
    explicit SkyLayerCanvas(QQuickItem *parent = nullptr);

    SkyScene scene() const { return m_painter.scene; }
    void setScene(const SkyScene &scene);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    SkyPainter m_painter;
    SkyLayerPicture m_picture;
};
