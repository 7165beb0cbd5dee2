#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <QCoroTask>

#include "utils/ordered_variant_map.h"

// The tasbih's data keys in the preferences store: the items and categories
// as JSON arrays of objects (key order kept), the enabled item ids, and one
// list of completion entries per local day. Holds nothing itself and repairs
// nothing: a stored value of the wrong shape fails the read, and a store that
// cannot write fails the write.
class TasbihLocalStorage {
public:
    virtual ~TasbihLocalStorage() = default;

    // None when the key is absent.
    virtual QCoro::Task<std::optional<QList<OrderedVariantMap>>> readItems();
    virtual QCoro::Task<> writeItems(QList<OrderedVariantMap> items);
    virtual QCoro::Task<std::optional<QList<OrderedVariantMap>>> readCategories();
    virtual QCoro::Task<> writeCategories(QList<OrderedVariantMap> categories);
    // None when the key is absent; an empty list when it holds no list.
    virtual QCoro::Task<std::optional<QStringList>> readEnabledItemIds();
    virtual QCoro::Task<> writeEnabledItemIds(QStringList ids);
    // The entries of the local day of `day`; empty when none are stored.
    virtual QCoro::Task<QStringList> readDailyCompletedIds(QDateTime day);
    virtual QCoro::Task<> writeDailyCompletedIds(QDateTime day, QStringList ids);

    // "tasbih_completed_2025-03-05" for any moment of that local day.
    static QString dailyCompletedKey(const QDateTime &day);
};
