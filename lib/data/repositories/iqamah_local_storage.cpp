/*
 * Reads and writes the iqamah settings as one map in a shared box, without interpreting its
 * entries.
 */
#include "data/repositories/iqamah_local_storage.h"

#include "utils/shared_stores.h"

namespace {
const QString kConfigKey = QStringLiteral("config");
} // namespace

Box &IqamahLocalStorage::box() const { return sharedBox(QStringLiteral("iqamah_data")); }

std::optional<QVariantMap> IqamahLocalStorage::readConfigRaw() const
{
    const QVariant stored = box().get(kConfigKey);
    // The exact type is tested because toMap would turn another type into an empty map.
    if (stored.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

QCoro::Task<> IqamahLocalStorage::writeConfigRaw(QVariantMap config)
{
    box().put(kConfigKey, config);
    co_return;
}
