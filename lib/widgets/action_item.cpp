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

void ActionItem::refreshAction()
{
    const bool connected = isSignalConnected(actionSignal());
    if (connected == m_hasAction)
        return;
    m_hasAction = connected;
    emit hasActionChanged();
}
