/*
 * Keeps the focused item of a Flickable in view through a chain of two connections: the
 * Flickable's window changes lead to followWindow(), and that window's focus changes lead to
 * reveal(). reveal() measures the item in content coordinates and lets revealedY() compute the new
 * position.
 */
#include "focus_reveal.h"

#include <QQuickWindow>
#include <algorithm>

void FocusReveal::setFlickable(QQuickItem *flickable)
{
    if (flickable == m_flickable)
        return;
    disconnect(m_windowConnection);
    m_flickable = flickable;
    if (m_flickable)
        m_windowConnection = connect(m_flickable, &QQuickItem::windowChanged, this, &FocusReveal::followWindow);
    // The signal tells only of later changes, so the present window is taken up at once.
    followWindow();
    emit flickableChanged();
}

void FocusReveal::followWindow()
{
    disconnect(m_focusConnection);
    QQuickWindow *window = m_flickable ? m_flickable->window() : nullptr;
    if (window)
        m_focusConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusReveal::reveal);
}

qreal FocusReveal::revealedY(qreal current, qreal top, qreal bottom, qreal viewHeight, qreal contentHeight,
                             qreal margin)
{
    qreal y = current;
    // A view of 400 at 0, with an item from 500 to 540 and a margin of 24, moves to 540 + 24 - 400
    // = 164.
    if (bottom + margin > y + viewHeight)
        y = bottom + margin - viewHeight;
    // The top wins over the bottom for an item taller than the view.
    if (top - margin < y)
        y = top - margin;
    return std::clamp(y, 0.0, std::max(0.0, contentHeight - viewHeight));
}

void FocusReveal::reveal()
{
    if (!m_flickable || !m_flickable->window())
        return;
    QQuickItem *focused = m_flickable->window()->activeFocusItem();
    const auto *content = m_flickable->property("contentItem").value<QQuickItem *>();
    if (!focused || !content || !content->isAncestorOf(focused) || !m_flickable->isVisible())
        return;
    const QRectF shown = focused->mapRectToItem(content, focused->boundingRect());
    const qreal current = m_flickable->property("contentY").toReal();
    const qreal target = revealedY(current, shown.top(), shown.bottom(), m_flickable->height(),
                                   m_flickable->property("contentHeight").toReal(), m_margin);
    // One is added because qFuzzyCompare does not work against zero, the position of an unscrolled
    // page.
    if (!qFuzzyCompare(target + 1, current + 1))
        m_flickable->setProperty("contentY", target);
}

#include "moc_focus_reveal.cpp"
