#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "ui/core/before_next_sync.h"
#include "utils/picture_ahead.h"

// A soft shadow under a rounded box, blurred on the CPU (the software scene
// graph draws no shader effects) once per look and size, for every shadow
// alike (a row of cards shares one), and not at all while hidden. The item
// is the box grown by `margin` on every side, so the blur has room to fade
// out. Like a box shadow it is left out under the box itself. The picture,
// as the item shows it, is begun on a worker as soon as the look is known,
// and a frame only hands it over.
class BlurredShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double radius MEMBER m_radius WRITE setRadius NOTIFY changed)
    // The blur distance; the Gaussian's sigma is about 0.58 of it.
    Q_PROPERTY(double blur MEMBER m_blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(double offsetY MEMBER m_offsetY WRITE setOffsetY NOTIFY changed)
    // Grows (or, negative, shrinks) the shape before the blur.
    Q_PROPERTY(double spread MEMBER m_spread WRITE setSpread NOTIFY changed)
    Q_PROPERTY(double margin MEMBER m_margin WRITE setMargin NOTIFY changed)

public:
    explicit BlurredShadow(QQuickItem *parent = nullptr);

    void setColor(const QColor &color);
    void setRadius(double radius);
    void setBlur(double blur);
    void setOffsetY(double offsetY);
    void setSpread(double spread);
    void setMargin(double margin);

    // What a shadow's picture is made of.
    struct Look {
        double width, height, ratio;
        quint64 color;
        double radius, blur, offsetY, spread, margin;

        bool operator==(const Look &) const = default;
    };
    static QImage render(const Look &look);

signals:
    void changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    void inputChanged();
    void drawAhead();
    Look look() const;
    QSize pixels() const;
    static QImage draw(const Look &look);
    // The picture drawn into one the size a painted item of the look's size
    // has, as such an item showed it.
    static QImage shown(const Look &look);

    QColor m_color = QColor::fromRgbF(0, 0, 0, 0.2);
    double m_radius = 16;
    double m_blur = 30;
    double m_offsetY = 0;
    double m_spread = 0;
    double m_margin = 40;
    PictureAhead<Look> m_picture{&BlurredShadow::draw};
    // The picture the node shows.
    qint64 m_shown = 0;
    BeforeNextSync m_drawAhead{this, [this]() { drawAhead(); }};
};
