#pragma once

#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "ui/core/frosted_glass.h"
#include "ui/core/sky/sky_scene.h"
#include "ui/features/home/views/sky/home_sky_items.h"

// Frosted glass over the phone home's sky (immersive or calm). The part of
// the sky under the glass is drawn again for it only when its scene, size or
// background changes, or the glass moves off the part drawn.
class HomeFrostedSky : public FrostedGlass {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeSkyBase *sky READ sky WRITE setSky NOTIFY changed)

public:
    explicit HomeFrostedSky(QQuickItem *parent = nullptr);

    HomeSkyBase *sky() const { return m_sky; }
    void setSky(HomeSkyBase *sky);

protected:
    QQuickItem *skyItem() const override;
    QImage skyPicture(const QRect &needed) override;

private:
    QPointer<HomeSkyBase> m_sky;
    QImage m_picture;
    SkyScene m_pictureScene;
    QColor m_pictureBackground;
    QRect m_pictureDrawn;
};
