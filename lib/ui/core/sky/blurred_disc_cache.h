#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

#include <map>
#include <tuple>

class QPainter;

// Blurred discs (the glow around a sky's sun or moon) kept as pictures, each
// blurred once per colour, radius, blur and resolution: a blur costs far more
// than drawing its picture, and a sky repaints the same glow many times.
// Shared by every sky that draws glows; it holds at most kCapacity pictures
// and starts afresh when full (a colour transition makes a new colour per
// frame, so it must not grow without bound).
class BlurredDiscCache {
public:
    static constexpr int kCapacity = 96;

    // The process's cache, for the UI thread.
    static BlurredDiscCache &shared();

    // Draws the disc of that colour and radius at centre, blurred by sigma
    // (logical pixels) at the painter's resolution.
    void draw(QPainter &painter, QPointF centre, const QColor &color, double radius, double sigma);
    // The picture draw lays down: its logical size is the disc's bounds
    // padded by three sigmas on every side.
    const QImage &image(const QColor &color, double radius, double sigma, qreal scale);

    int count() const { return int(m_images.size()); }
    // Pictures made since the process started (each a blur).
    int blurs() const { return m_blurs; }

private:
    using Key = std::tuple<QRgb, double, double, qreal>;
    std::map<Key, QImage> m_images;
    int m_blurs = 0;
};
