#include "data/services/widgets/widget_storage.h"

std::optional<qint64> WidgetStorage::stampOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

QCoro::Task<bool> WidgetStorage::saveWidgetDataUnlessNewer(QList<std::pair<QString, QVariant>> values,
                                                           QString stampKey, qint64 stamp)
{
    QCoro::Task<QVariant> readStamp = getWidgetData(stampKey);
    const QVariant stored = co_await std::move(readStamp);
    if (const std::optional<qint64> held = stampOf(stored); held && *held > stamp)
        co_return false;
    for (const auto &[key, value] : values) {
        QCoro::Task<> write = saveWidgetData(key, value);
        co_await std::move(write);
    }
    QCoro::Task<> writeStamp = saveWidgetData(stampKey, stamp);
    co_await std::move(writeStamp);
    co_return true;
}
