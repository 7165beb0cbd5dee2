/*
 * Gives a control its keyboard behaviour. A key press is offered first to moveInGroup(), then
 * tested as an activation key, and otherwise left to QQuickItem. Both keys and outside callers go
 * through activate(), which alone emits activated. The Tab stop follows m_actionEnabled and is set
 * again when that flag changes or the focus leaves.
 */
#include "desktop_pressable_base.h"

#include <QKeyEvent>

#include "widgets/key_activation.h"

DesktopPressableBase::DesktopPressableBase(QQuickItem *parent) : QQuickItem(parent)
{
    setActiveFocusOnTab(true);
}

void DesktopPressableBase::setActionEnabled(bool enabled)
{
    if (enabled == m_actionEnabled)
        return;
    m_actionEnabled = enabled;
    // A control that cannot act is passed over by Tab.
    setTabStop(*this, enabled);
    emit actionEnabledChanged();
}

void DesktopPressableBase::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    setTabStop(*this, m_actionEnabled);
}

void DesktopPressableBase::setArrowGroup(QQuickItem *group)
{
    if (group == m_arrowGroup)
        return;
    m_arrowGroup = group;
    emit arrowGroupChanged();
}

bool DesktopPressableBase::moveInGroup(const QKeyEvent &event)
{
    // The keypad modifier is let through because keypad arrows, and on macOS the ordinary ones,
    // carry it.
    if (!m_arrowGroup || (event.modifiers() & ~Qt::KeypadModifier))
        return false;
    const bool vertical = !m_arrowsAcross;
    bool forward = false;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        // Refuses the other axis: in a vertical group Left compares false with true and is passed
        // on.
        if ((event.key() == Qt::Key_Up) != vertical)
            return false;
        forward = false;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if ((event.key() == Qt::Key_Down) != vertical)
            return false;
        forward = true;
        break;
    default:
        return false;
    }
    QQuickItem *next = nextItemInFocusChain(forward);
    // The chain wraps around the window; the list's ends stop the arrows.
    if (next && next != this && m_arrowGroup->isAncestorOf(next))
        next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // An arrow at the list's end is still consumed, so it goes no further.
    return true;
}

void DesktopPressableBase::activate()
{
    if (m_actionEnabled && isEnabled())
        emit activated();
}

void DesktopPressableBase::keyPressEvent(QKeyEvent *event)
{
    if (moveInGroup(*event)) {
        event->accept();
        return;
    }
    if (!activatesControl(*event)) {
        QQuickItem::keyPressEvent(event);
        return;
    }
    activate();
    event->accept();
}

#include "moc_desktop_pressable_base.cpp"
