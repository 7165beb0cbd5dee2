/*
 * Entries live in a list in insertion order, and lookups and inserts find their key through
 * indexOf. The hash of positions stays empty while the map is small, and its being non-empty is
 * what switches both over to it. No entry is ever removed or moved, so a stored position stays
 * valid.
 */
#include "utils/ordered_variant_map.h"

namespace {

// From this many keys on, lookups go through the index.
constexpr qsizetype kIndexedFrom = 16;

} // namespace

OrderedVariantMap::OrderedVariantMap(std::initializer_list<Entry> entries)
{
    m_entries.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

qsizetype OrderedVariantMap::indexOf(const QString &key) const
{
    // Once filled, the hash holds every key, so a miss here is final and needs no scan.
    if (!m_index.isEmpty())
        return m_index.value(key, -1);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key)
            return i;
    }
    return -1;
}

void OrderedVariantMap::insert(const QString &key, const QVariant &value)
{
    // Inserting a, b, a leaves a first with its newer value; positions do not change, so the index
    // needs no update.
    if (const qsizetype at = indexOf(key); at >= 0) {
        m_entries[at].second = value;
        return;
    }
    m_entries.append({key, value});
    if (!m_index.isEmpty()) {
        m_index.insert(key, m_entries.size() - 1);
    } else if (m_entries.size() >= kIndexedFrom) {
        // The 16th distinct key lands here and indexes all 16 entries at once; from the 17th on,
        // the branch above adds one position per key.
        m_index.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries[i].first, i);
    }
}

QVariant OrderedVariantMap::value(const QString &key) const
{
    const qsizetype at = indexOf(key);
    return at >= 0 ? m_entries[at].second : QVariant();
}

bool OrderedVariantMap::contains(const QString &key) const { return indexOf(key) >= 0; }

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
        // Only values that are themselves ordered maps are converted; one held inside a list stays
        // as it is.
        if (entry.second.metaType() == QMetaType::fromType<OrderedVariantMap>())
            result.insert(entry.first, entry.second.value<OrderedVariantMap>().toVariantMap());
        else
            result.insert(entry.first, entry.second);
    }
    return result;
}
