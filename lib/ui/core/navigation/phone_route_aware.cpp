#include "ui/core/navigation/phone_route_aware.h"

#include "ui/core/navigation/phone_navigator.h"

PhoneRouteAware::PhoneRouteAware(QQuickItem *parent) : QQuickItem(parent) {}

PhoneRouteAware::~PhoneRouteAware() { appRouteObserver().unsubscribe(this); }

void PhoneRouteAware::componentComplete()
{
    QQuickItem::componentComplete();
    resubscribe();
}

void PhoneRouteAware::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // A page is made before its route takes it in: the whole page tree
    // hears the scene change when it is placed.
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        resubscribe();
}

void PhoneRouteAware::resubscribe()
{
    const QString key = PhoneNavigator::routeKeyOf(this);
    if (key == m_routeKey)
        return;
    appRouteObserver().unsubscribe(this);
    m_routeKey = key;
    if (!key.isEmpty())
        appRouteObserver().subscribe(this, key);
    emit routeKeyChanged();
}

#include "moc_phone_route_aware.cpp"
