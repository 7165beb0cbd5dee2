#pragma once

#include <QMetaMethod>
#include <QQuickItem>

// An item whose action is a signal that may have no handler: the kit's
// blocks are enabled by the screen declaring the handler (onPressed,
// onChanged, onTap, onRetry) and disabled without one, as a button without
// an action is. hasAction follows handlers connected and disconnected later,
// and a screen may also switch an item off with `enabled: false` (a page that
// is busy with a service call, say) while its handler stays declared.
class ActionItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool hasAction READ hasAction NOTIFY hasActionChanged)

public:
    using QQuickItem::QQuickItem;

    bool hasAction() const { return m_hasAction; }

signals:
    void hasActionChanged();

protected:
    // The signal whose handler is the item's action.
    virtual QMetaMethod actionSignal() const = 0;

    void componentComplete() override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void refreshAction();

    bool m_hasAction = false;
};
