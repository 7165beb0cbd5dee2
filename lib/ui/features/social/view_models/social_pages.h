#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>

#include "ui/core/navigation/phone_navigator.h"

// Opens a page of the phone navigator and, once it has closed, runs reload
// when the opener is still there: the buddy list, the family list and the
// dashboard show what the page changed.
inline QCoro::Task<> pushThenReload(QPointer<QObject> opener, QString route, QVariantMap args,
                                    std::function<QCoro::Task<>()> reload)
{
    QCoro::Task<PhoneNavigator::Result> pushing = PhoneNavigator::instance().push(route, args);
    co_await std::move(pushing);
    if (!opener)
        co_return;
    QCoro::Task<> loading = reload();
    co_await std::move(loading);
}
