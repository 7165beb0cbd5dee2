#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include <QCoroTask>

#include "data/repositories/tasbih_local_storage.h"
#include "domain/models/tasbih_models.h"
#include "utils/async_lock.h"
#include "utils/clock.h"

// The rules of the tasbih data: the defaults a new installation starts with,
// which items are enabled, the management screen's edits, and which dhikr
// were completed on which day: an after-salah dhikr once per prayer, the
// others once per day. Nothing is kept in memory; every operation reads the
// store and writes whole lists back.
//
// Every operation runs under one first-in-first-out lock, so two
// read-modify-writes of one stored list (two quick taps on a switch, an edit
// during a completion) never lose an update. Failures of the store or of the
// prayer lookup reach the caller.
class TasbihRepository {
public:
    explicit TasbihRepository(std::shared_ptr<TasbihLocalStorage> storage,
                              const Clock &clock = SystemClock::instance());
    virtual ~TasbihRepository() = default;

    static QList<TasbihCategory> defaultCategories();
    static QList<TasbihItem> defaultItems();
    static QStringList defaultEnabledItemIds();

    // Writes each of the categories, the items and the enabled ids that is
    // absent; a stored piece, even an empty one, stays as it is.
    QCoro::Task<> initializeDefaultData();
    // The stored records in stored order; the defaults (written first) when
    // none are stored.
    QCoro::Task<QList<TasbihCategory>> getCategories();
    QCoro::Task<QList<TasbihItem>> getItems();
    // Empty when the key is absent; writes no defaults.
    QCoro::Task<QStringList> getEnabledItemIds();
    // The enabled items in the order of the item list.
    QCoro::Task<QList<TasbihItem>> getEnabledItems();
    QCoro::Task<> saveItems(QList<TasbihItem> items);
    QCoro::Task<> saveCategories(QList<TasbihCategory> categories);
    QCoro::Task<> saveEnabledItemIds(QStringList ids);
    // Appends; the enabled ids are not touched.
    QCoro::Task<> addItem(TasbihItem item);
    // Replaces the first item of the same id in its place; nothing without one.
    QCoro::Task<> updateItem(TasbihItem item);
    // Removes every item of the id and the first occurrence of the id from the
    // enabled ids; the days' entries stay.
    QCoro::Task<> deleteItem(QString id);
    // Removes the id's first occurrence from the enabled ids, else appends it.
    QCoro::Task<> toggleItemEnabled(QString id);
    // Adds today's entry (the id, or for an after-salah item the id +
    // "_prayer_" + the current prayer or "Unknown") unless it is there, and
    // then reports the completion.
    QCoro::Task<> markTasbihCompletedToday(QString id, bool isAfterSalah);
    // The ids done today: every plain entry, and the after-salah entries of
    // the prayer current now.
    QCoro::Task<QSet<QString>> getTodayCompletedTasbihIds();
    // Today's entries (of any prayer or item) out of 5 per enabled
    // after-salah item and 1 per other enabled item, capped at the total.
    QCoro::Task<DailyDhikrProgress> getDailyDhikrProgress();

    static constexpr const char *kAfterSalah = "after_salah";

private:
    QCoro::Task<> _initializeDefaultData();
    QCoro::Task<QList<TasbihItem>> _getItems();
    QCoro::Task<QStringList> _getEnabledItemIds();
    QCoro::Task<QList<TasbihItem>> _getEnabledItems();
    QCoro::Task<> _saveItems(QList<TasbihItem> items);
    // "Unknown" when no prayer is current; looked up in the locator.
    static QString _currentPrayerName();

    std::shared_ptr<TasbihLocalStorage> m_storage;
    const Clock &m_clock;
    AsyncLock m_lock;
};
