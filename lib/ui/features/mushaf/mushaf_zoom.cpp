/*
 * Zooms an image page about an anchor and pans it; the scale never drops below 1, so zoomTo can
 * divide by it.
 */
#include "ui/features/mushaf/mushaf_zoom.h"

#include <QSizeF>

#include <algorithm>

void MushafZoom::zoomTo(double scale, QPointF anchor)
{
    const double clamped = std::clamp(scale, kMinScale, kMaxScale);
    // The anchor's point on the page: (anchor - offset) / old scale.
    const QPointF onPage = (anchor - m_offset) / m_scale;
    m_offset = anchor - onPage * clamped;
    m_scale = clamped;
    if (m_scale == 1.0)
        m_offset = {};
}

void MushafZoom::panBy(QPointF delta, QSizeF box)
{
    if (!zoomed())
        return;
    // At scale 2 a 400 wide box overhangs by 200 on each side, so x stays within -200 and 200.
    const double limitX = box.width() * (m_scale - 1.0) / 2.0;
    const double limitY = box.height() * (m_scale - 1.0) / 2.0;
    m_offset = QPointF(std::clamp(m_offset.x() + delta.x(), -limitX, limitX),
                       std::clamp(m_offset.y() + delta.y(), -limitY, limitY));
}

void MushafZoom::reset()
{
    m_scale = 1.0;
    m_offset = {};
}
