#pragma once

#include <QStringList>
#include <QVariantMap>

#include <stdexcept>

#include "data/services/widgets/widget_storage.h"

// Widget storage in memory: the values as written, the redraw requests in
// order, and writes that fail on demand (reads and redraws still answer).
class FakeWidgetStorage : public WidgetStorage {
public:
    QVariantMap values;
    QStringList redraws;
    bool failWrites = false;

    QCoro::Task<QVariant> getWidgetData(QString key) override
    {
        const QVariant value = values.value(key);
        co_return value;
    }
    QCoro::Task<> saveWidgetData(QString key, QVariant value) override
    {
        if (failWrites)
            throw std::runtime_error("the widget storage is read-only");
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<> clearWidgetData() override
    {
        if (failWrites)
            throw std::runtime_error("the widget storage is read-only");
        values.clear();
        co_return;
    }
    QCoro::Task<> requestRedraw(QString providerName) override
    {
        redraws << providerName;
        co_return;
    }
};
