#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "utils/route_observer.h"

// Put on a phone page, it tells the page when the page above it was popped
// and it shows again. It listens under the key of the stack entry that holds
// it, found each time it moves in the item tree.
class PhoneRouteAware : public QQuickItem, public RouteAware {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routeKey READ routeKey NOTIFY routeKeyChanged)

public:
    explicit PhoneRouteAware(QQuickItem *parent = nullptr);
    ~PhoneRouteAware() override;

    QString routeKey() const { return m_routeKey; }
    void didPopNext() override { emit shownAgain(); }

signals:
    void shownAgain();
    void routeKeyChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void resubscribe();

    QString m_routeKey;
};
