/*
 * Builds the text's outline once and repaints it with a moving gradient and a vertical shift. The
 * text, family and size setters rebuild the outline through relayout(), while setFlow() only asks
 * for a repaint, so an animation of the flow does not lay the text out again. paint() takes the
 * offset and the colours of the moment from calligraphyFrameAt().
 */
#include "ui/features/account/views/calligraphy_flow.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The room kept above and below the text for its rise and fall.
constexpr double kSway = 3;

} // namespace

CalligraphyFrame calligraphyFrameAt(double t)
{
    CalligraphyFrame frame;
    // At t = 0.25 the offset is 3, the lowest point; at 0.75 it is -3, the highest.
    frame.offsetY = kSway * std::sin(2 * std::numbers::pi * t);
    // A gradient accepts positions from 0 to 1 only, so a t outside that range is held at the
    // edge.
    frame.stops = {0.0, std::clamp(t, 0.0, 1.0), 1.0};
    const QColor white(255, 255, 255, qRound(0.9 * 255));
    frame.colors = {white, QColor(0xFF, 0xD7, 0x00), white};
    return frame;
}

CalligraphyItem::CalligraphyItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CalligraphyItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    relayout();
    emit textChanged();
}

void CalligraphyItem::setFontFamily(const QString &family)
{
    if (m_family == family)
        return;
    m_family = family;
    relayout();
    emit textChanged();
}

void CalligraphyItem::setPixelSize(qreal size)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (m_pixelSize == size || !(size > 0))
        return;
    m_pixelSize = size;
    relayout();
    emit textChanged();
}

void CalligraphyItem::setFlow(qreal flow)
{
    if (m_flow == flow)
        return;
    m_flow = flow;
    emit flowChanged();
    update();
}

void CalligraphyItem::relayout()
{
    QFont font(m_family);
    // A size such as 0.3 rounds to 0, which QFont does not accept, hence the floor of one pixel.
    font.setPixelSize(std::max(1, qRound(m_pixelSize)));
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, m_text);
    const QRectF bounds = path.boundingRect();
    // The outline starts at the item's top left, with room for the sway.
    m_path = path.translated(-bounds.left(), -bounds.top() + kSway);
    setImplicitSize(bounds.width(), bounds.height() + 2 * kSway);
    update();
}

void CalligraphyItem::paint(QPainter *painter)
{
    if (m_path.isEmpty())
        return;
    const CalligraphyFrame frame = calligraphyFrameAt(m_flow);
    const QRectF bounds = m_path.boundingRect();
    QLinearGradient gradient(bounds.left(), 0, bounds.right(), 0);
    // Where two stops share a position the later colour replaces the earlier, so at t = 0 the left
    // edge is gold.
    for (size_t i = 0; i < frame.stops.size(); ++i)
        gradient.setColorAt(frame.stops[i], frame.colors[i]);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(0, frame.offsetY);
    painter->fillPath(m_path, gradient);
}

#include "moc_calligraphy_flow.cpp"
