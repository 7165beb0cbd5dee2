#pragma once

#include <QColor>
#include <QFuture>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

#include "home_sky.h"
#include "ui/core/before_next_sync.h"
#include "utils/picture_ahead.h"

// What both home skies take from the screen: the view model's sky state, the
// transition's progress t (the view animates it from 0 to 1 over 650 ms on
// every transitionStarted) and whether today lies in a rest period.
class HomeSkyBase : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int skyState READ skyState WRITE setSkyState NOTIFY inputChanged)
    Q_PROPERTY(double t READ t WRITE setT NOTIFY inputChanged)
    Q_PROPERTY(bool resting READ resting WRITE setResting NOTIFY inputChanged)

public:
    explicit HomeSkyBase(QQuickItem *parent = nullptr);

    int skyState() const { return int(m_transition.state()); }
    void setSkyState(int state);
    double t() const { return m_t; }
    void setT(double t);
    bool resting() const { return m_resting; }
    void setResting(bool resting);
    // The scene of the moment: the transition's blend, softened when resting.
    SkyScene scene() const;

signals:
    void inputChanged();
    // The state changed: the view restarts t from 0.
    void transitionStarted();

protected:
    // Asks for a repaint when what is drawn changed.
    virtual void sceneChanged() { update(); }
    // Only the presentation's sky is shown; the other one is drawn only
    // once it comes into view.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) final;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    // The node of a shown sky.
    virtual QSGNode *shownNode(QSGNode *node, UpdatePaintNodeData *data)
    {
        return QQuickPaintedItem::updatePaintNode(node, data);
    }

private:
    HomeSkyTransition m_transition;
    double m_t = 1;
    bool m_resting = false;
    bool m_paintWhenShown = false;
};

// The immersive sky: gradient, stars and the orb at the live sun progress.
// Its picture is drawn on a worker, begun once a frame's layout has settled,
// so that the frame's sync only takes it.
class HomeSkyItem : public HomeSkyBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double sunProgress READ sunProgress WRITE setSunProgress NOTIFY inputChanged)

public:
    explicit HomeSkyItem(QQuickItem *parent = nullptr);

    double sunProgress() const { return m_sunProgress; }
    void setSunProgress(double progress);
    SkyScene drawnScene() const { return HomeSky::copyWith(scene(), m_sunProgress); }

    void paint(QPainter *painter) override;
    // How often the sky was drawn: a tick of the clock must not redraw it.
    int paintCount() const { return m_paintCount; }
    static void paintSky(QPainter &painter, const SkyScene &scene, QSizeF size);
    // The sky at that size; with a part, drawn over that part alone (the
    // rest left clear), as a glass that shows a corner of it needs.
    static QImage render(const SkyScene &scene, QSize size, const QRect &part = {});
    // The picture of the sky as it is now, in device pixels, begun on a
    // worker unless it is kept or under way, and a key that changes
    // whenever the picture does.
    std::pair<quint64, QFuture<QImage>> pictureAhead();

protected:
    void sceneChanged() override;
    QSGNode *shownNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // What the picture is drawn from: the scene, at the item's size in
    // logical pixels, for the window's pixel ratio.
    struct Picture {
        SkyScene scene;
        QSizeF size;
        qreal ratio = 1;

        bool operator==(const Picture &) const = default;
    };
    Picture pictureFor(const SkyScene &scene) const;
    static QImage draw(const Picture &picture);
    void prepare();

    double m_sunProgress = 0.46;
    SkyScene m_painted;
    bool m_hasPainted = false;
    int m_paintCount = 0;
    PictureAhead<Picture> m_picture{&HomeSkyItem::draw};
    BeforeNextSync m_drawAhead{this, [this]() { prepare(); }};
    qint64 m_shownKey = 0;
};

// The calm sky: the three-colour gradient, no stars, no orb.
class CalmSkyItem : public HomeSkyBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY inputChanged)

public:
    explicit CalmSkyItem(QQuickItem *parent = nullptr);

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);

    void paint(QPainter *painter) override;
    static void paintSky(QPainter &painter, const SkyScene &scene, const QColor &background, QSizeF size);
    static QImage render(const SkyScene &scene, const QColor &background, QSize size, const QRect &part = {});

protected:
    void sceneChanged() override { update(); }

private:
    QColor m_background = QColor(0xFFFFFFFFu);
};
