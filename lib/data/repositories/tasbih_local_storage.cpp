/*
 * Translates the tasbih data between typed lists and the shared preferences, with separate keys
 * for items, categories, enabled ids and each day's completions. Items and categories pass through
 * ordered JSON text, while the id lists are stored as string lists. An absent key is reported
 * apart from a malformed value, because callers may fill in defaults for the first but must not
 * overwrite the second.
 */
#include "data/repositories/tasbih_local_storage.h"

#include <stdexcept>

#include "utils/ordered_json.h"
#include "utils/shared_stores.h"

namespace {

// These keys name data already stored on devices; under a changed key the old data would read as
// absent.
const QString kItems = QStringLiteral("tasbih_items");
const QString kCategories = QStringLiteral("tasbih_categories");
const QString kEnabled = QStringLiteral("tasbih_enabled_items");

// The JSON reader keeps key order and reads whole numbers exactly up to the
// 64-bit limit (QJsonDocument would round them through a double).
std::optional<QList<OrderedVariantMap>> readObjects(const QString &key)
{
    // An invalid variant means the key is absent and gives no value; anything stored in another
    // shape throws.
    const QVariant stored = sharedPreferences().get(key);
    if (!stored.isValid())
        return std::nullopt;
    if (stored.metaType().id() != QMetaType::QString)
        throw std::runtime_error(key.toStdString() + " is not a text");
    const std::optional<QVariant> document = ordered_json::readDocument(stored.toString());
    if (!document || document->metaType().id() != QMetaType::QVariantList)
        throw std::runtime_error(key.toStdString() + " is not a JSON array");
    QList<OrderedVariantMap> objects;
    for (const QVariant &element : document->toList()) {
        // One element that is not an object fails the whole read; skipping it would drop it for
        // good at the next save.
        if (element.metaType() != QMetaType::fromType<OrderedVariantMap>())
            throw std::runtime_error(key.toStdString() + " holds an element that is not an object");
        objects.append(element.value<OrderedVariantMap>());
    }
    return objects;
}

void writeObjects(const QString &key, const QList<OrderedVariantMap> &objects)
{
    QVariantList list;
    list.reserve(objects.size());
    for (const OrderedVariantMap &object : objects)
        list.append(QVariant::fromValue(object));
    // The store reports failure through its return value; throwing makes it reach whoever awaits
    // the write.
    if (!sharedPreferences().setString(key, ordered_json::writeValue(list)))
        throw std::runtime_error(key.toStdString() + " could not be saved");
}

void writeList(const QString &key, const QStringList &list)
{
    if (!sharedPreferences().setStringList(key, list))
        throw std::runtime_error(key.toStdString() + " could not be saved");
}

} // namespace

QCoro::Task<std::optional<QList<OrderedVariantMap>>> TasbihLocalStorage::readItems() { co_return readObjects(kItems); }

QCoro::Task<> TasbihLocalStorage::writeItems(QList<OrderedVariantMap> items)
{
    writeObjects(kItems, items);
    // Makes this function a coroutine, so an exception from the write is kept in the task and
    // rethrown when it is awaited.
    co_return;
}

QCoro::Task<std::optional<QList<OrderedVariantMap>>> TasbihLocalStorage::readCategories()
{
    co_return readObjects(kCategories);
}

QCoro::Task<> TasbihLocalStorage::writeCategories(QList<OrderedVariantMap> categories)
{
    writeObjects(kCategories, categories);
    co_return;
}

QCoro::Task<std::optional<QStringList>> TasbihLocalStorage::readEnabledItemIds()
{
    const Preferences &preferences = sharedPreferences();
    // Tests the key first so that a saved empty list, with everything switched off, is not
    // mistaken for one never saved.
    if (!preferences.containsKey(kEnabled))
        co_return std::nullopt;
    co_return preferences.getStringList(kEnabled).value_or(QStringList());
}

QCoro::Task<> TasbihLocalStorage::writeEnabledItemIds(QStringList ids)
{
    writeList(kEnabled, ids);
    co_return;
}

QCoro::Task<QStringList> TasbihLocalStorage::readDailyCompletedIds(QDateTime day)
{
    co_return sharedPreferences().getStringList(dailyCompletedKey(day)).value_or(QStringList());
}

QCoro::Task<> TasbihLocalStorage::writeDailyCompletedIds(QDateTime day, QStringList ids)
{
    writeList(dailyCompletedKey(day), ids);
    co_return;
}

QString TasbihLocalStorage::dailyCompletedKey(const QDateTime &day)
{
    // The local date decides the key: 23:30 UTC on 4 March is stored under 5 March on a device two
    // hours ahead. Zero padding gives month and day a fixed width.
    const QDate date = day.toLocalTime().date();
    return QStringLiteral("tasbih_completed_%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
