/*
 * Declares the glass item whose backdrop comes from a living sky canvas set as a property.
 */
#pragma once

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "ui/core/frosted_glass.h"

class LivingSkyCanvas;

// Frosted glass over the desktop's living sky.
class FrostedSky : public FrostedGlass {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LivingSkyCanvas *sky READ sky WRITE setSky NOTIFY changed)

public:
    explicit FrostedSky(QQuickItem *parent = nullptr);

    LivingSkyCanvas *sky() const { return m_sky; }
    void setSky(LivingSkyCanvas *sky);

protected:
    QQuickItem *skyItem() const override;
    SkySource skySource(const QRect &needed) override;

private:
    // Not owned: it turns null when the sky is destroyed, and skySource() then answers with an
    // empty source.
    QPointer<LivingSkyCanvas> m_sky;
};
