#pragma once

#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <stdexcept>

// The key-value storage that the phone's home-screen widget bridge shares
// with the native widgets. A read answers an invalid QVariant for an absent
// key; failures reach the caller.
class WidgetStorage {
public:
    virtual ~WidgetStorage() = default;
    virtual QCoro::Task<QVariant> getWidgetData(QString key) = 0;
    virtual QCoro::Task<> saveWidgetData(QString key, QVariant value) = 0;
};

// Windows has no home-screen widget bridge: every call fails.
class UnavailableWidgetStorage : public WidgetStorage {
public:
    QCoro::Task<QVariant> getWidgetData(QString) override
    {
        throw std::runtime_error("no home-screen widget bridge on this platform");
        co_return QVariant();
    }
    QCoro::Task<> saveWidgetData(QString, QVariant) override
    {
        throw std::runtime_error("no home-screen widget bridge on this platform");
        co_return;
    }
};
