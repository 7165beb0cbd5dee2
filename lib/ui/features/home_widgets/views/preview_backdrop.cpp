/*
 * Paints a preview's backdrop from seven properties that share one change signal. A setter that
 * really changes something emits the signal and asks for a repaint; paint() then clips to the
 * rounded corners, fills the chosen background, lays the ghost word over it and, for the lock
 * backdrop, strokes a border last.
 */
#include "ui/features/home_widgets/views/preview_backdrop.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <initializer_list>

#include "ui/features/home_widgets/view_models/widget_preview_parts.h"

namespace {

QLinearGradient diagonal(const QRectF &box, std::initializer_list<QRgb> colours)
{
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    const qreal last = qreal(colours.size() - 1);
    qreal index = 0;
    for (const QRgb colour : colours)
        gradient.setColorAt(index++ / last, QColor::fromRgba(colour));
    return gradient;
}

// Offsets from the item's top left corner, not scaled to its size: a wider card shows the same
// stars at the left.
struct Star {
    qreal left, top, diameter, opacity;
};

// Placed by hand so the sky looks scattered, not random, and the same every time.
constexpr Star kStars[] = {
    {16, 8, 2, 0.70}, {52, 18, 1.5, 0.40}, {96, 6, 2, 0.55}, {140, 16, 1.5, 0.35}, {170, 26, 2, 0.50},
};

constexpr qreal kMoonDiameter = 30;
constexpr qreal kMoonTop = 2;
// The gap between the moon's disc and the item's right edge, so the moon moves with the width
// while the stars stay.
constexpr qreal kMoonRight = 22;

} // namespace

PreviewBackdrop::PreviewBackdrop(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

template <typename T>
void PreviewBackdrop::set(T &field, const T &value)
{
    // An equal value stops here, so a binding that is evaluated again without a change costs no
    // repaint.
    if (field == value)
        return;
    field = value;
    emit backdropChanged();
    update();
}

void PreviewBackdrop::setBackground(int background) { set(m_background, background); }
void PreviewBackdrop::setRadius(qreal radius) { set(m_radius, radius); }
void PreviewBackdrop::setGhostText(const QString &text) { set(m_ghostText, text); }
void PreviewBackdrop::setGhostFont(const QFont &font) { set(m_ghostFont, font); }
void PreviewBackdrop::setGhostColor(const QColor &color) { set(m_ghostColor, color); }
void PreviewBackdrop::setGhostAtBottom(bool atBottom) { set(m_ghostAtBottom, atBottom); }
void PreviewBackdrop::setGhostOffset(const QPointF &offset) { set(m_ghostOffset, offset); }

// On an item 220 wide with offset x 6, a word 60 wide starts at 166 and ends at 226. At the top,
// offset y 12 puts the box at -12.
QRectF PreviewBackdrop::ghostBox() const
{
    const QFontMetricsF metrics(m_ghostFont);
    const qreal boxWidth = metrics.horizontalAdvance(m_ghostText);
    const qreal boxHeight = metrics.ascent() + metrics.descent();
    const qreal top = m_ghostAtBottom ? height() + m_ghostOffset.y() - boxHeight : -m_ghostOffset.y();
    return QRectF(width() + m_ghostOffset.x() - boxWidth, top, boxWidth, boxHeight);
}

void PreviewBackdrop::paint(QPainter *painter)
{
    using namespace WidgetPreviewBackground;
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty() || m_background == None)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(box, m_radius, m_radius);
    painter->setClipPath(rounded);
    // The moon and stars are filled ellipses and would get outlines from a pen.
    painter->setPen(Qt::NoPen);

    switch (m_background) {
    case Dusk:
        painter->fillRect(box, diagonal(box, {0xFF0A0F2E, 0xFF232A63, 0xFF6E4A86}));
        break;
    case Violet:
        painter->fillRect(box, diagonal(box, {0xFF1A1F45, 0xFF3B3172, 0xFF5B4B8A}));
        break;
    case Content:
        painter->fillRect(box, diagonal(box, {0xFF10131C, 0xFF1F2A44, 0xFF3D4A6B}));
        break;
    case Lock:
        painter->fillRect(box, diagonal(box, {0xFF37474F, 0xFF263238}));
        break;
    case NightSky:
        paintNightSky(painter);
        break;
    // The property is a plain int, so an unknown value can arrive; it gets no fill, but the ghost
    // is still drawn.
    default:
        break;
    }

    if (!m_ghostText.isEmpty() && m_ghostColor.alpha() > 0) {
        painter->setFont(m_ghostFont);
        painter->setPen(m_ghostColor);
        painter->drawText(ghostBox(), Qt::AlignRight | Qt::AlignTop, m_ghostText);
    }

    if (m_background == Lock) {
        painter->setClipping(false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor::fromRgba(0xFF757575), 1));
        // Half a pixel in, the stroke of width 1 lies wholly inside the item; the radius shrinks
        // by the same half to keep the curve parallel to the corners.
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_radius - 0.5, m_radius - 0.5);
    }
}

// Relies on paint() having set the clip and removed the pen.
void PreviewBackdrop::paintNightSky(QPainter *painter) const
{
    const QRectF box(0, 0, width(), height());
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    const QRgb stops[] = {0xFF04060D, 0xFF0A0F26, 0xFF141C3E, 0xFF1F2A52};
    for (int index = 0; index < 4; ++index)
        fill.setColorAt(index / 3.0, QColor::fromRgba(stops[index]));
    painter->fillRect(box, fill);

    // On an item 220 wide the centre is at x = 220 - 22 - 15 = 183 and y = 2 + 15 = 17.
    const QPointF moon(width() - kMoonRight - kMoonDiameter / 2, kMoonTop + kMoonDiameter / 2);
    QRadialGradient glow(moon, kMoonDiameter / 2);
    QColor light = QColor::fromRgba(0xFFE8ECF8);
    light.setAlphaF(0.55f);
    glow.setColorAt(0, light);
    // The glow reaches zero opacity exactly at the disc's rim, so no edge shows.
    light.setAlphaF(0);
    glow.setColorAt(1, light);
    painter->setBrush(glow);
    painter->drawEllipse(moon, kMoonDiameter / 2, kMoonDiameter / 2);

    for (const Star &star : kStars) {
        painter->setBrush(QColor::fromRgbF(1, 1, 1, float(star.opacity)));
        painter->drawEllipse(QRectF(star.left, star.top, star.diameter, star.diameter));
    }
}

#include "moc_preview_backdrop.cpp"
