#pragma once

#include <QStringList>

#include <functional>
#include <stdexcept>

#include "fake_widget_storage.h"

// Widget storage in memory that also keeps the order of the writes, can see
// each write happen, and can fail from a chosen key on (a bridge that breaks
// midway).
class RecordingWidgetStorage : public FakeWidgetStorage {
public:
    QStringList writes;
    QString failFrom;
    std::function<void(const QString &key)> onWrite;

    QCoro::Task<> saveWidgetData(QString key, QVariant value) override
    {
        if (!failFrom.isEmpty() && (m_failing || key == failFrom)) {
            m_failing = true;
            throw std::runtime_error("the widget bridge went away");
        }
        writes << key;
        if (onWrite)
            onWrite(key);
        QCoro::Task<> write = FakeWidgetStorage::saveWidgetData(key, value);
        co_await std::move(write);
    }

private:
    bool m_failing = false;
};
