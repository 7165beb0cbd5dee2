/*
 * Turns the rest periods into one JSON text in the preferences and back, the whole list at a time.
 * Reading is strict and throws on anything malformed, which leaves it to the caller whether to go
 * on without periods or to stop.
 */
#include "data/repositories/cycle_local_storage.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "utils/ordered_json.h"
#include "utils/shared_stores.h"

namespace {
const QString kKey = QStringLiteral("menstrual_cycles");
}

QCoro::Task<QList<QVariantMap>> CycleLocalStorage::readCycles()
{
    QList<QVariantMap> cycles;
    const std::optional<QString> text = sharedPreferences().getString(kKey);
    if (!text)
        co_return cycles;
    // Text that does not parse gives a null document, which is no array either, so the one test
    // below catches both cases. Only an absent key counts as an empty list.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray())
        throw std::runtime_error("the stored rest periods are not a JSON array");
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        // One bad element fails the whole read: a shortened list could later be written back and
        // lose periods.
        if (!element.isObject())
            throw std::runtime_error("a stored rest period is not a JSON object");
        cycles.append(element.toObject().toVariantMap());
    }
    co_return cycles;
}

QCoro::Task<> CycleLocalStorage::writeCycles(QList<OrderedVariantMap> cycles)
{
    QVariantList list;
    for (const OrderedVariantMap &cycle : cycles)
        list.append(QVariant::fromValue(cycle));
    if (!sharedPreferences().setString(kKey, ordered_json::writeValue(list)))
        throw std::runtime_error("the rest periods could not be saved");
    co_return;
}
