#pragma once

#include <QPointF>

// The image page's pan and zoom and the rules that hand swipes to the
// reader's pager or keep them for the page: zoomed above 1.05, the page
// pans and the pager stays still.
class MushafZoom {
public:
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 4.0;
    static constexpr double kZoomedAbove = 1.05;

    double scale() const { return m_scale; }
    QPointF offset() const { return m_offset; }
    bool zoomed() const { return m_scale > kZoomedAbove; }
    bool isIdentity() const { return m_scale == 1.0 && m_offset.isNull(); }

    // The scale kept within the limits; the offset follows so that the point
    // under `anchor` (relative to the centre of the box) stays put.
    void zoomTo(double scale, QPointF anchor = {});
    // Panning only while zoomed; the page never leaves its box.
    void panBy(QPointF delta, QSizeF box);
    void reset();

    // What the reader's swipe flag becomes: false as soon as two fingers
    // touch, true again when a gesture ends unzoomed; otherwise unchanged.
    static bool swipeAtStart(bool swipe, int pointers) { return pointers >= 2 ? false : swipe; }
    bool swipeAtEnd(bool swipe) const { return zoomed() ? swipe : true; }

private:
    double m_scale = 1.0;
    QPointF m_offset;
};
