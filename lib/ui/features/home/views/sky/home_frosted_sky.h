#pragma once

#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "ui/core/frosted_glass.h"
#include "ui/core/sky/sky_scene.h"
#include "ui/features/home/views/sky/home_sky_items.h"
#include "utils/picture_ahead.h"

// Frosted glass over the phone home's sky (immersive or calm). Over the
// immersive sky it crops the sky's own picture; over the calm one, the part
// of the sky under the glass is drawn again for it (on a worker, with its
// blur) only when its scene, size or background changes, or the glass moves
// off the part drawn.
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
    SkySource skySource(const QRect &needed) override;

private:
    // What the part of the calm sky is drawn from.
    struct Part {
        SkyScene scene;
        QColor background;
        QSize size;
        QRect drawn;

        bool operator==(const Part &) const = default;
    };
    static QImage draw(const Part &part);

    QPointer<HomeSkyBase> m_sky;
    PictureAhead<Part> m_part{&HomeFrostedSky::draw};
    std::optional<Part> m_partInputs;
};
