/*
 * Works out hasAction from two conditions, the item being enabled and its action signal having a
 * handler. Completion, connecting, disconnecting and enabling lead to refreshAction, which signals
 * only a real change.
 */
#include "widgets/action_item.h"

void ActionItem::componentComplete()
{
    QQuickItem::componentComplete();
    refreshAction();
}

void ActionItem::connectNotify(const QMetaMethod &signal)
{
    if (signal == actionSignal())
        refreshAction();
}

void ActionItem::disconnectNotify(const QMetaMethod &signal)
{
    if (signal == actionSignal())
        refreshAction();
}

void ActionItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemEnabledHasChanged)
        refreshAction();
}

void ActionItem::refreshAction()
{
    const bool active = isEnabled() && isSignalConnected(actionSignal());
    // A second handler on the same signal ends here.
    if (active == m_hasAction)
        return;
    m_hasAction = active;
    emit hasActionChanged();
}

#include "moc_action_item.cpp"
