#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRect>
#include <QtQml/qqmlregistration.h>

#include "ui/core/sky/sky_scene.h"

#include "ui/features/home/views/sky/home_sky_items.h"

// Frosted glass over the home sky: the blurred crop of the sky under the
// item, a fill over it and a thin border, painted on the CPU so every scene
// graph backend (the offscreen one too) shows it. The sky is drawn again and
// blurred only when its scene or the item's place on it changes.
class HomeFrostedSky : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeSkyBase *sky READ sky WRITE setSky NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(double sigma READ sigma WRITE setSigma NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(QColor border READ border WRITE setBorder NOTIFY changed)

public:
    explicit HomeFrostedSky(QQuickItem *parent = nullptr);

    HomeSkyBase *sky() const { return m_sky; }
    void setSky(HomeSkyBase *sky);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    double sigma() const { return m_sigma; }
    void setSigma(double sigma);
    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill);
    QColor border() const { return m_border; }
    void setBorder(const QColor &border);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    QImage skyPicture() const;

    QPointer<HomeSkyBase> m_sky;
    double m_radius = 18;
    double m_sigma = 14;
    QColor m_fill = Qt::transparent;
    QColor m_border = Qt::transparent;
    // What the cached blur was made from.
    QString m_blurKey;
    QImage m_blurred;
};
