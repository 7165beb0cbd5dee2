#include "utils/ordered_variant_map.h"

#include <algorithm>

OrderedVariantMap::OrderedVariantMap(std::initializer_list<Entry> entries)
{
    m_entries.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

void OrderedVariantMap::insert(const QString &key, const QVariant &value)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&key](const Entry &entry) { return entry.first == key; });
    if (found != m_entries.end())
        found->second = value;
    else
        m_entries.append({key, value});
}

QVariant OrderedVariantMap::value(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            return entry.second;
    }
    return {};
}

bool OrderedVariantMap::contains(const QString &key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&key](const Entry &entry) { return entry.first == key; });
}

QStringList OrderedVariantMap::keys() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.append(entry.first);
    return result;
}

QVariantMap OrderedVariantMap::toVariantMap() const
{
    QVariantMap result;
    for (const Entry &entry : m_entries) {
        if (entry.second.metaType() == QMetaType::fromType<OrderedVariantMap>())
            result.insert(entry.first, entry.second.value<OrderedVariantMap>().toVariantMap());
        else
            result.insert(entry.first, entry.second);
    }
    return result;
}
