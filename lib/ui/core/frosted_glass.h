#pragma once

#include <QColor>
#include <QFuture>
#include <QImage>
#include <QQuickItem>
#include <QRect>
#include <QtQml/qqmlregistration.h>

#include "ui/core/before_next_sync.h"
#include "utils/picture_ahead.h"

// Frosted glass over a painted sky: the blurred crop of the sky under the
// item's rectangle, clipped to rounded corners, with a fill and a thin
// border. The blur is done once per sky picture and rectangle, on the CPU,
// so every scene graph backend shows it, and the glass is drawn from it on
// a worker, begun as soon as a frame's layout has settled, so the frame's
// sync only hands the picture over. Each kind of sky says which item it is
// and hands over its picture.
class FrostedGlass : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(double sigma READ sigma WRITE setSigma NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(QColor border READ border WRITE setBorder NOTIFY changed)

public:
    explicit FrostedGlass(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double sigma() const { return m_sigma; }
    void setSigma(double sigma);
    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill);
    QColor border() const { return m_border; }
    void setBorder(const QColor &border);

    // The blurred part of the picture (device pixels) under the rectangle,
    // blurred with the pixels around it so its edges look like glass, not
    // like a cut.
    static QImage blurredCrop(const QImage &picture, const QRect &area, double sigmaPixels);

signals:
    void changed();

protected:
    // The sky's picture at device pixels, drawn at least over the part the
    // glass needs (what lies outside may be left blank).
    struct SkySource {
        // Changes whenever the picture does.
        quint64 key = 0;
        // Drawn, or being drawn, on a worker; none for no sky.
        QFuture<QImage> picture;
    };

    // The sky item under the glass, or null.
    virtual QQuickItem *skyItem() const = 0;
    virtual SkySource skySource(const QRect &needed) = 0;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    // The sky or the look changed: a new picture, begun before the next sync.
    void refresh();

private:
    // What the blurred crop is made of.
    struct Inputs {
        quint64 skyKey = 0;
        QRect area;
        double sigmaPixels = 0;
        QFuture<QImage> sky;

        bool operator==(const Inputs &other) const
        {
            return skyKey == other.skyKey && area == other.area && sigmaPixels == other.sigmaPixels;
        }
    };

    // What the glass as shown is drawn from: its blurred crop (none without
    // a sky) and its look, at the size a painted item of its size has.
    struct Glass {
        Inputs blur;
        QFuture<QImage> blurred;
        QSizeF box;
        QSize size;
        QSize pixels;
        double radius = 0;
        QColor fill;
        QColor border;

        bool operator==(const Glass &other) const
        {
            return blur == other.blur && blurred.isValid() == other.blurred.isValid() && box == other.box &&
                   size == other.size && pixels == other.pixels && radius == other.radius && fill == other.fill &&
                   border == other.border;
        }
    };

    void followFrames();
    void checkPlacement();
    void prepare();
    QRect areaOnSky();
    Inputs inputs();
    Glass glass();
    static QImage draw(const Glass &glass);
    static QRect neededFor(const QRect &area, double sigmaPixels, const QSize &sky);

    double m_radius = 999;
    double m_sigma = 14;
    QColor m_fill = QColor::fromRgbF(1, 1, 1, 0.10);
    QColor m_border = QColor::fromRgbF(1, 1, 1, 0.22);
    QMetaObject::Connection m_frames;

    PictureAhead<Inputs> m_blurred{[](const Inputs &in) {
        return blurredCrop(in.sky.isValid() ? in.sky.result() : QImage(), in.area, in.sigmaPixels);
    }};
    PictureAhead<Glass> m_glass{&FrostedGlass::draw};
    // The picture the node shows, and the one its opaque core was cut from.
    qint64 m_shown = 0;
    qint64 m_coreShown = 0;
    // Where the glass stood on the sky when its picture was last asked for.
    QRect m_area;
    BeforeNextSync m_drawAhead{this, [this]() { prepare(); }};
};
