/*
 * Draws a curved string of beads and a single-bead thumbnail, and offers both as Qt Quick items.
 * The setters each name one altered field and leave the rest to change(). The apply() methods drop
 * a state that would draw the same; otherwise they store it, signal and request a repaint, in
 * which paint() hands the stored state to the free drawing functions. The beads themselves come
 * from BeadMaterial's cached sprites.
 */
#include "ui/features/tasbih/views/beads/bead_painters.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/features/tasbih/views/beads/bead_string_geometry.h"

// Leaves out the secondary, highlight and string colours; RealTasbihPainter::apply() compares
// those itself.
bool beadStringNeedsRepaint(const BeadStringState &before, const BeadStringState &after)
{
    return before.count != after.count || before.progress != after.progress ||
           before.isAnimating != after.isAnimating || before.look.primary != after.look.primary ||
           before.look.beadType != after.look.beadType;
}

void paintBeadString(QPainter &painter, QSizeF size, const BeadStringState &state)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // The negated form also turns away NaN sizes.
    if (!(w > 0 && h > 0))
        return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const BeadStringGeometry::Curve curve = BeadStringGeometry::curve(w, h);
    QPainterPath string(curve.start);
    string.quadTo(curve.control, curve.end);
    QPen pen(state.stringColor, 3.0);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The string goes down before the beads so that they cover it.
    painter.drawPath(string);

    // Resting beads come from one picture, the swelling bead from one drawn
    // at its largest and scaled down.
    const qreal r = BeadStringGeometry::beadRadius(w);
    // Only two sprite radii occur for a given width, so a swelling bead doesn't add a picture to
    // the cache on each frame: with r = 20, beads of radius 21 and 24 both scale down the picture
    // drawn at 25.
    for (const BeadStringGeometry::Bead &bead : BeadStringGeometry::beads(w, h, state.progress, state.isAnimating))
        BeadMaterial::drawSprite(painter, bead.centre, bead.radius, state.look, bead.radius > r ? 1.25 * r : r,
                                 bead.opacity);
    painter.restore();
}

void paintBeadThumbnail(QPainter &painter, QSizeF size, const BeadLook &look)
{
    if (!(size.width() > 0 && size.height() > 0))
        return;
    // Lifting the centre leaves more room below for the shadow: a 50 by 50 thumbnail has its
    // centre at (25, 23.5) and a radius of 21.5, so 2 remain above the bead and 5 below.
    const QPointF centre(size.width() / 2, size.height() / 2 - 0.03 * size.height());
    const qreal radius = 0.86 * size.width() / 2;
    BeadMaterial::drawSprite(painter, centre, radius, look, radius, 1);
}

RealTasbihPainter::RealTasbihPainter(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void RealTasbihPainter::apply(const BeadStringState &next)
{
    // The item keeps its texture until asked for a new one, so a colour that
    // changes alone (the string's on a theme switch) must ask as well.
    const bool repaint = beadStringNeedsRepaint(m_state, next) || m_state.look != next.look ||
                         m_state.stringColor != next.stringColor;
    if (!repaint)
        return;
    // Stored before the signal, so handlers run against the new state. update() only schedules a
    // paint, so several changes within one frame end in a single repaint.
    m_state = next;
    ++m_repaintRequests;
    emit stateChanged();
    update();
}

void RealTasbihPainter::setCount(qint64 count)
{
    change([&](BeadStringState &next) { next.count = count; });
}

void RealTasbihPainter::setProgress(qreal progress)
{
    change([&](BeadStringState &next) { next.progress = progress; });
}

void RealTasbihPainter::setIsAnimating(bool animating)
{
    change([&](BeadStringState &next) { next.isAnimating = animating; });
}

void RealTasbihPainter::setPrimary(const QColor &colour)
{
    change([&](BeadStringState &next) { next.look.primary = colour; });
}

void RealTasbihPainter::setSecondary(const QColor &colour)
{
    change([&](BeadStringState &next) { next.look.secondary = colour; });
}

void RealTasbihPainter::setHighlight(const QColor &colour)
{
    change([&](BeadStringState &next) { next.look.highlight = colour; });
}

void RealTasbihPainter::setStringColor(const QColor &colour)
{
    change([&](BeadStringState &next) { next.stringColor = colour; });
}

void RealTasbihPainter::setBeadType(const QString &type)
{
    change([&](BeadStringState &next) { next.look.beadType = type; });
}

// Qt Quick may call this on its render thread, but holds the GUI thread meanwhile, so m_state can
// be read without a lock.
void RealTasbihPainter::paint(QPainter *painter) { paintBeadString(*painter, size(), m_state); }

BeadThumbnailPainter::BeadThumbnailPainter(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void BeadThumbnailPainter::apply(const BeadLook &next)
{
    // Plain equality is enough here, because apart from the item's size a thumbnail depends on
    // nothing but its look.
    if (next == m_look)
        return;
    m_look = next;
    emit lookChanged();
    update();
}

void BeadThumbnailPainter::setBeadType(const QString &type)
{
    change([&](BeadLook &next) { next.beadType = type; });
}

void BeadThumbnailPainter::setPrimary(const QColor &colour)
{
    change([&](BeadLook &next) { next.primary = colour; });
}

void BeadThumbnailPainter::setSecondary(const QColor &colour)
{
    change([&](BeadLook &next) { next.secondary = colour; });
}

void BeadThumbnailPainter::setHighlight(const QColor &colour)
{
    change([&](BeadLook &next) { next.highlight = colour; });
}

void BeadThumbnailPainter::paint(QPainter *painter) { paintBeadThumbnail(*painter, size(), m_look); }

#include "moc_bead_painters.cpp"
