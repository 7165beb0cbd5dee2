#pragma once

#include <QKeyEvent>
#include <QQuickItem>

// Whether a key press works the focused control as a click does: Return,
// Enter or Space, alone (Ctrl and Alt belong to shortcuts) and not repeated,
// so holding Space down does not flip a switch over and over.
inline bool activatesControl(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return false;
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

// Makes a control a stop of the Tab order while it can act, and passes it
// over while it cannot. Qt refuses to take the stop from the item that holds
// the focus (a button that starts loading under the user's Return), so that
// one keeps it until it loses the focus: call this again from focusOutEvent.
inline void setTabStop(QQuickItem &item, bool canAct)
{
    if (!canAct && item.hasActiveFocus())
        return;
    item.setActiveFocusOnTab(canAct);
}
