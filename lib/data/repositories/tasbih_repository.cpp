/*
 * Manages the tasbih items, their categories, which items are enabled and what was completed
 * today, on top of a storage object that does the reading and writing. Public methods take one
 * lock for their whole read-change-write sequence, and the underscore coroutines do the work for
 * callers that already hold it. On first use the built-in defaults are written to the store and
 * returned. Completions are kept as text entries per day, and entries made after a prayer carry
 * that prayer's name, so the same item can be completed again after the next one.
 */
#include "data/repositories/tasbih_repository.h"

#include "data/repositories/prayer_window_repository.h"
#include "data/services/diagnostics/analytics_service.h"
#include "utils/service_locator.h"

namespace {

// Joins an item id and a prayer name in a completion entry. An id must not contain this text
// itself, or the entry would split into more than two parts and no longer match.
const QString kPrayerSeparator = QStringLiteral("_prayer_");
// Stands in when there is no current prayer; such an entry matches again only while the prayer is
// still unknown.
const QString kUnknownPrayer = QStringLiteral("Unknown");

// One phrase shared by several default items, so that its spelling and translation are kept in one
// place.
struct Recitation {
    const char *name;
    const char *arabic;
    const char *english;
};
const Recitation kGlorification{"SubhanAllah", "سبحان الله", "Glory be to Allah"};
const Recitation kPraise{"Alhamdulillah", "الحمد لله", "Praise be to Allah"};
const Recitation kMagnification{"Allahu Akbar", "الله أكبر", "Allah is the Greatest"};
const Recitation kOneness{"La ilaha illallah", "لا إله إلا الله", "There is no god but Allah"};

struct DefaultItem {
    const char *id;
    // A reference, so the phrases above must be namespace-level objects that live as long as the
    // table.
    const Recitation &recitation;
    const char *categoryId;
    qint64 targetCount;
    // Counts from 1 again within each category.
    qint64 order;
    const char *description;
};
// The single source for both the default items and the default enabled ids. Stored enabled lists
// and completion entries refer to items by these ids, so a renamed id loses its link to them. The
// four after-prayer counts add up to 33 + 33 + 33 + 1 = 100.
const DefaultItem kDefaultItems[] = {
    {"subhanallah_after_salah", kGlorification, "after_salah", 33, 1, "Recite 33 times after each prayer"},
    {"alhamdulillah_after_salah", kPraise, "after_salah", 33, 2, "Recite 33 times after each prayer"},
    {"allahu_akbar_after_salah", kMagnification, "after_salah", 33, 3, "Recite 33 times after each prayer"},
    {"la_ilaha_illallah_after_salah", kOneness, "after_salah", 1, 4, "Recite once after completing the above"},
    {"subhanallah_daily", kGlorification, "daily", 100, 1, "Daily remembrance"},
    {"alhamdulillah_daily", kPraise, "daily", 100, 2, "Daily remembrance"},
    {"allahu_akbar_daily", kMagnification, "daily", 100, 3, "Daily remembrance"},
    {"subhanallah_morning", kGlorification, "morning", 33, 1, "Morning dhikr"},
    {"alhamdulillah_morning", kPraise, "morning", 33, 2, "Morning dhikr"},
    {"allahu_akbar_morning", kMagnification, "morning", 33, 3, "Morning dhikr"},
    {"subhanallah_evening", kGlorification, "evening", 33, 1, "Evening dhikr"},
    {"alhamdulillah_evening", kPraise, "evening", 33, 2, "Evening dhikr"},
    {"allahu_akbar_evening", kMagnification, "evening", 33, 3, "Evening dhikr"},
};

// Works for record types with a toMap method; fromMaps is its counterpart and needs a static
// fromMap. Both keep the order of the list.
template <typename Record>
QList<OrderedVariantMap> toMaps(const QList<Record> &records)
{
    QList<OrderedVariantMap> maps;
    maps.reserve(records.size());
    for (const Record &record : records)
        maps.append(record.toMap());
    return maps;
}

template <typename Record>
QList<Record> fromMaps(const QList<OrderedVariantMap> &maps)
{
    QList<Record> records;
    records.reserve(maps.size());
    for (const OrderedVariantMap &map : maps)
        records.append(Record::fromMap(map));
    return records;
}

} // namespace

// Shares ownership of the storage but only refers to the clock, which must outlive the repository.
TasbihRepository::TasbihRepository(std::shared_ptr<TasbihLocalStorage> storage, const Clock &clock)
    : m_storage(std::move(storage)), m_clock(clock)
{
}

QList<TasbihCategory> TasbihRepository::defaultCategories()
{
    // The ids must match the categoryId values of the default items; "custom" starts without
    // items.
    return {
        {"after_salah", "After Salah", "Dhikr to recite after prayer", "mosque", 1},
        {"daily", "Daily Dhikr", "Regular daily remembrance", "schedule", 2},
        {"morning", "Morning", "Morning dhikr and supplications", "wb_sunny", 3},
        {"evening", "Evening", "Evening dhikr and supplications", "nights_stay", 4},
        {"custom", "Custom", "Your personal dhikr", "add_circle", 5},
    };
}

QList<TasbihItem> TasbihRepository::defaultItems()
{
    QList<TasbihItem> items;
    for (const DefaultItem &entry : kDefaultItems) {
        TasbihItem item;
        item.id = QString::fromUtf8(entry.id);
        // The table holds UTF-8 bytes, so the Arabic text has to be decoded as such.
        item.name = QString::fromUtf8(entry.recitation.name);
        item.arabicText = QString::fromUtf8(entry.recitation.arabic);
        item.englishText = QString::fromUtf8(entry.recitation.english);
        item.categoryId = QString::fromUtf8(entry.categoryId);
        item.targetCount = entry.targetCount;
        item.order = entry.order;
        item.description = QString::fromUtf8(entry.description);
        items.append(item);
    }
    return items;
}

// Built from the same table as the items, so each default item starts enabled.
QStringList TasbihRepository::defaultEnabledItemIds()
{
    QStringList ids;
    for (const DefaultItem &entry : kDefaultItems)
        ids.append(QString::fromUtf8(entry.id));
    return ids;
}

// Locks and delegates; methods that already hold the lock call the underscore form, so that none
// asks for the lock twice.
QCoro::Task<> TasbihRepository::initializeDefaultData()
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    co_await _initializeDefaultData();
}

// Expects the lock to be held. The three keys are tested separately and only absent ones are
// filled, so a list the user has emptied stays empty.
QCoro::Task<> TasbihRepository::_initializeDefaultData()
{
    // Each awaited value is held in a variable: GCC 12 destroys a task awaited
    // inside a condition before it resumes its awaiter.
    const std::optional<QList<OrderedVariantMap>> categories = co_await m_storage->readCategories();
    if (!categories)
        co_await m_storage->writeCategories(toMaps(defaultCategories()));
    const std::optional<QList<OrderedVariantMap>> items = co_await m_storage->readItems();
    if (!items)
        co_await m_storage->writeItems(toMaps(defaultItems()));
    const std::optional<QStringList> enabled = co_await m_storage->readEnabledItemIds();
    if (!enabled)
        co_await m_storage->writeEnabledItemIds(defaultEnabledItemIds());
}

QCoro::Task<QList<TasbihCategory>> TasbihRepository::getCategories()
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    const std::optional<QList<OrderedVariantMap>> stored = co_await m_storage->readCategories();
    if (stored)
        co_return fromMaps<TasbihCategory>(*stored);
    // The first read of categories also fills in the items and enabled ids if they are absent.
    co_await _initializeDefaultData();
    co_return defaultCategories();
}

QCoro::Task<QList<TasbihItem>> TasbihRepository::getItems()
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    QList<TasbihItem> items = co_await _getItems();
    co_return items;
}

QCoro::Task<QList<TasbihItem>> TasbihRepository::_getItems()
{
    const std::optional<QList<OrderedVariantMap>> stored = co_await m_storage->readItems();
    if (stored)
        co_return fromMaps<TasbihItem>(*stored);
    co_await _initializeDefaultData();
    // Returns the same defaults that were just written, which spares a second read.
    co_return defaultItems();
}

QCoro::Task<QStringList> TasbihRepository::getEnabledItemIds()
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    QStringList ids = co_await _getEnabledItemIds();
    co_return ids;
}

QCoro::Task<QStringList> TasbihRepository::_getEnabledItemIds()
{
    const std::optional<QStringList> stored = co_await m_storage->readEnabledItemIds();
    // Unlike the items, an absent list gives no ids and is not filled in here.
    co_return stored.value_or(QStringList());
}

QCoro::Task<QList<TasbihItem>> TasbihRepository::getEnabledItems()
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    QList<TasbihItem> items = co_await _getEnabledItems();
    co_return items;
}

QCoro::Task<QList<TasbihItem>> TasbihRepository::_getEnabledItems()
{
    // The items must be read first: on an empty store that read also writes the default enabled
    // ids. In the opposite order the ids would come back empty and no item would be enabled.
    const QList<TasbihItem> items = co_await _getItems();
    const QStringList enabledIds = co_await _getEnabledItemIds();
    const QSet<QString> enabled(enabledIds.begin(), enabledIds.end());
    QList<TasbihItem> result;
    // The result follows the order of the items and not of the enabled ids; an enabled id without
    // an item is ignored.
    for (const TasbihItem &item : items) {
        if (enabled.contains(item.id))
            result.append(item);
    }
    co_return result;
}

QCoro::Task<> TasbihRepository::saveItems(QList<TasbihItem> items)
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    co_await _saveItems(std::move(items));
}

QCoro::Task<> TasbihRepository::_saveItems(QList<TasbihItem> items)
{
    co_await m_storage->writeItems(toMaps(items));
}

QCoro::Task<> TasbihRepository::saveCategories(QList<TasbihCategory> categories)
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    co_await m_storage->writeCategories(toMaps(categories));
}

QCoro::Task<> TasbihRepository::saveEnabledItemIds(QStringList ids)
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    co_await m_storage->writeEnabledItemIds(std::move(ids));
}

QCoro::Task<> TasbihRepository::addItem(TasbihItem item)
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    // On an empty store this read brings in the 13 defaults, so the new item is added after them.
    // Adding does not enable it; that takes a change to the enabled ids.
    QList<TasbihItem> items = co_await _getItems();
    items.append(std::move(item));
    co_await _saveItems(std::move(items));
}

// Replaces the first item with the same id and keeps its position; an unknown id changes nothing
// and writes nothing.
QCoro::Task<> TasbihRepository::updateItem(TasbihItem item)
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    QList<TasbihItem> items = co_await _getItems();
    for (TasbihItem &stored : items) {
        if (stored.id == item.id) {
            stored = std::move(item);
            co_await _saveItems(std::move(items));
            // The loop must end here, because the list it runs over has been moved away.
            co_return;
        }
    }
}

QCoro::Task<> TasbihRepository::deleteItem(QString id)
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    QList<TasbihItem> items = co_await _getItems();
    items.removeIf([&id](const TasbihItem &item) { return item.id == id; });
    // The items are saved before the enabled ids: if the second write fails, an id without an item
    // remains, which _getEnabledItems skips. Completion entries already recorded are not touched.
    co_await _saveItems(std::move(items));
    QStringList enabled = co_await _getEnabledItemIds();
    enabled.removeOne(id);
    co_await m_storage->writeEnabledItemIds(std::move(enabled));
}

QCoro::Task<> TasbihRepository::toggleItemEnabled(QString id)
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    QStringList enabled = co_await _getEnabledItemIds();
    // removeOne returns false when the id was not in the list, which means it was disabled and is
    // now to be added.
    if (!enabled.removeOne(id))
        enabled.append(id);
    co_await m_storage->writeEnabledItemIds(std::move(enabled));
}

QString TasbihRepository::_currentPrayerName()
{
    return sl.get<PrayerWindowRepository>()->getCurrentPrayerName().value_or(kUnknownPrayer);
}

QCoro::Task<> TasbihRepository::markTasbihCompletedToday(QString id, bool isAfterSalah)
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    // Taken once, so that the read and the write use the same day's key even if midnight passes
    // between them.
    const QDateTime now = m_clock.now();
    QStringList entries = co_await m_storage->readDailyCompletedIds(now);
    // During Fajr, "subhanallah_after_salah" becomes "subhanallah_after_salah_prayer_Fajr", while
    // other items are recorded by id alone and so once a day.
    const QString entry = isAfterSalah ? id + kPrayerSeparator + _currentPrayerName() : id;
    // A repeated completion leaves before the write, so it is neither stored nor logged twice.
    if (entries.contains(entry))
        co_return;
    entries.append(entry);
    co_await m_storage->writeDailyCompletedIds(now, std::move(entries));
    // Reached only after the write has succeeded; a failed write throws before it.
    AnalyticsService::logTasbihCompleted(isAfterSalah);
}

// Plain entries hold for the whole day, prayer entries only while their prayer is current. During
// Dhuhr, "subhanallah_daily" is returned but "subhanallah_after_salah_prayer_Fajr" is not, so that
// item can be completed again.
QCoro::Task<QSet<QString>> TasbihRepository::getTodayCompletedTasbihIds()
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    const QStringList entries = co_await m_storage->readDailyCompletedIds(m_clock.now());
    const QString prayer = _currentPrayerName();
    QSet<QString> done;
    for (const QString &entry : entries) {
        if (!entry.contains(kPrayerSeparator)) {
            done.insert(entry);
            continue;
        }
        const QStringList parts = entry.split(kPrayerSeparator);
        if (parts.size() == 2 && parts[1] == prayer)
            done.insert(parts[0]);
    }
    co_return done;
}

QCoro::Task<DailyDhikrProgress> TasbihRepository::getDailyDhikrProgress()
{
    AsyncLock::Guard guard = co_await m_lock.lock();
    const QList<TasbihItem> enabled = co_await _getEnabledItems();
    if (enabled.isEmpty())
        co_return DailyDhikrProgress{};
    qint64 total = 0;
    // An after-prayer item can be completed once for each of the five prayers, other items once a
    // day. With all defaults enabled that makes 4 × 5 + 9 × 1 = 29.
    for (const TasbihItem &item : enabled)
        total += item.categoryId == QLatin1String(kAfterSalah) ? 5 : 1;
    const QStringList entries = co_await m_storage->readDailyCompletedIds(m_clock.now());
    // Entries are counted without checking that their item is still enabled, so disabling an item
    // can leave more entries than the total; the minimum keeps progress from passing it.
    co_return DailyDhikrProgress{std::min<qint64>(entries.size(), total), total};
}
