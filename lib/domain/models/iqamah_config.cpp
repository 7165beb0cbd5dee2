/*
 * Converts the iqamah settings to and from a variant map and makes changed copies of them. Reading
 * is lenient: fromMap checks each value by its stored type and puts a default in place of one it
 * cannot use, so one bad entry does not cost the others. It walks the names of prayers(), while
 * toMap writes whatever keys the two maps hold, so another key brought in through copyWith is
 * written out but dropped at the next read.
 */
#include "domain/models/iqamah_config.h"

#include <cmath>
#include <limits>

namespace {

const QString kEnabled = QStringLiteral("enabled");
const QString kNotificationEnabled = QStringLiteral("notificationEnabled");
const QString kLiveActivityEnabled = QStringLiteral("liveActivityEnabled");
const QString kOffsets = QStringLiteral("offsets");
const QString kPrayerEnabled = QStringLiteral("prayerEnabled");

// Tests the exact type because QVariant::toBool would also convert numbers and texts: a stored 1
// gives the fallback here, not true.
bool storedBool(const QVariant &value, bool fallback)
{
    return value.metaType().id() == QMetaType::Bool ? value.toBool() : fallback;
}

// A stored number of minutes, whole or real, truncated.
std::optional<int> storedMinutes(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        // Truncation goes toward zero, so 12.9 gives 12 and -0.5 gives 0. A negative number such
        // as -5 passes through.
        const double minutes = std::trunc(value.toDouble());
        // Nothing this system writes is outside int; such a value is treated
        // like one of a foreign type rather than overflowing.
        if (!std::isfinite(minutes) || std::abs(minutes) > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(minutes);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

const QStringList &IqamahConfig::prayers()
{
    static const QStringList names{"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"};
    return names;
}

const IqamahConfig::Offsets &IqamahConfig::defaultOffsets()
{
    static const Offsets offsets{{"Fajr", 20}, {"Dhuhr", 10}, {"Asr", 10}, {"Maghrib", 5}, {"Isha", 15}};
    return offsets;
}

IqamahConfig IqamahConfig::defaults()
{
    IqamahConfig config;
    config.m_offsets = defaultOffsets();
    for (const QString &prayer : prayers())
        config.m_prayerEnabled.insert(prayer, true);
    return config;
}

IqamahConfig IqamahConfig::fromMap(const QVariantMap &map)
{
    IqamahConfig config;
    // Without a stored "offsets" this is an empty map, and each prayer below then takes its own
    // default.
    const QVariantMap offsets = map.value(kOffsets).toMap();
    const QVariantMap switches = map.value(kPrayerEnabled).toMap();
    for (const QString &prayer : prayers()) {
        config.m_offsets.insert(prayer, storedMinutes(offsets.value(prayer)).value_or(defaultOffsets().value(prayer)));
        config.m_prayerEnabled.insert(prayer, storedBool(switches.value(prayer), true));
    }
    config.m_enabled = storedBool(map.value(kEnabled), false);
    config.m_notificationEnabled = storedBool(map.value(kNotificationEnabled), false);
    // Falls back to true, unlike the two switches above, in line with the member's initial value.
    config.m_liveActivityEnabled = storedBool(map.value(kLiveActivityEnabled), true);
    return config;
}

QVariantMap IqamahConfig::toMap() const
{
    QVariantMap offsets;
    for (auto it = m_offsets.cbegin(); it != m_offsets.cend(); ++it)
        offsets.insert(it.key(), it.value());
    QVariantMap switches;
    for (auto it = m_prayerEnabled.cbegin(); it != m_prayerEnabled.cend(); ++it)
        switches.insert(it.key(), it.value());
    return {
        {kEnabled, m_enabled},
        {kNotificationEnabled, m_notificationEnabled},
        {kLiveActivityEnabled, m_liveActivityEnabled},
        {kOffsets, offsets},
        {kPrayerEnabled, switches},
    };
}

IqamahConfig IqamahConfig::copyWith(const Changes &changes) const
{
    IqamahConfig config = *this;
    config.m_enabled = changes.enabled.value_or(m_enabled);
    config.m_liveActivityEnabled = changes.liveActivityEnabled.value_or(m_liveActivityEnabled);
    config.m_notificationEnabled = changes.notificationEnabled.value_or(m_notificationEnabled);
    // A given map replaces the current one whole, with no merging by key: to change one prayer,
    // start from a copy of offsets(), or the other prayers' entries are lost.
    config.m_offsets = changes.offsets.value_or(m_offsets);
    config.m_prayerEnabled = changes.prayerEnabled.value_or(m_prayerEnabled);
    return config;
}
