#pragma once

#include "widgets/action_item.h"

// The rules of AppListTile: a tile reacts to taps only with an onTap handler.
class AppListTileBase : public ActionItem {
    Q_OBJECT
    QML_ELEMENT

public:
    using ActionItem::ActionItem;

    Q_INVOKABLE void activate()
    {
        if (hasAction())
            emit tap();
    }

signals:
    void tap();

protected:
    QMetaMethod actionSignal() const override { return QMetaMethod::fromSignal(&AppListTileBase::tap); }
};
