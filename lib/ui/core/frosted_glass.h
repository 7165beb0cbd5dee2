#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QRect>
#include <QtQml/qqmlregistration.h>

// Frosted glass over a painted sky: the blurred crop of the sky under the
// item's rectangle, clipped to rounded corners, with a fill and a thin
// border. The blur is done once per sky picture and rectangle, on the CPU,
// so every scene graph backend shows it. Each kind of sky says which item
// it is and hands over its picture.
class FrostedGlass : public QQuickPaintedItem {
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

    void paint(QPainter *painter) override;

    // The blurred part of the picture (device pixels) under the rectangle,
    // blurred with the pixels around it so its edges look like glass, not
    // like a cut.
    static QImage blurredCrop(const QImage &picture, const QRect &area, double sigmaPixels);

signals:
    void changed();

protected:
    // The sky item under the glass, or null.
    virtual QQuickItem *skyItem() const = 0;
    // Its picture at device pixels, drawn at least over the part the glass
    // needs (what lies outside may be left blank); a new picture has a new
    // cache key.
    virtual QImage skyPicture(const QRect &needed) = 0;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void followFrames();
    void checkPlacement();
    QRect areaOnSky();
    static QRect neededFor(const QRect &area, double sigmaPixels, const QSize &sky);

    double m_radius = 999;
    double m_sigma = 14;
    QColor m_fill = QColor::fromRgbF(1, 1, 1, 0.10);
    QColor m_border = QColor::fromRgbF(1, 1, 1, 0.22);
    QMetaObject::Connection m_frames;

    // The last blur and what it was made of.
    QImage m_blurred;
    qint64 m_pictureKey = 0;
    QRect m_area;
    double m_blurredSigma = -1;
};
