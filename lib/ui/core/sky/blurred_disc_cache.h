#pragma once

#include <QColor>
#include <QImage>
#include <QMutex>
#include <QPointF>

#include <map>
#include <tuple>

class QPainter;

// Blurred discs (the glow around a sky's sun or moon) kept as pictures, each
// blurred once per colour, radius, blur and resolution: a blur costs far more
// than drawing its picture, and a sky repaints the same glow many times.
// Shared by every sky that draws glows; it holds at most kCapacity pictures
// and starts afresh when full (a colour transition makes a new colour per
// frame, so it must not grow without bound). Skies drawn ahead on a worker
// share it with the UI thread: a disc another thread is blurring is waited
// for, not blurred twice.
class BlurredDiscCache {
public:
    static constexpr int kCapacity = 96;

    // The process's cache.
    static BlurredDiscCache &shared();

    // Draws the disc of that colour and radius at centre, blurred by sigma
    // (logical pixels) at the painter's resolution.
    void draw(QPainter &painter, QPointF centre, const QColor &color, double radius, double sigma);
    // The picture draw lays down: its logical size is the disc's bounds
    // padded by three sigmas on every side.
    QImage image(const QColor &color, double radius, double sigma, qreal scale);

    int count() const;
    // Pictures made since the process started (each a blur).
    int blurs() const;

private:
    using Key = std::tuple<QRgb, double, double, qreal>;
    mutable QMutex m_lock;
    std::map<Key, QImage> m_images;
    int m_blurs = 0;
};
