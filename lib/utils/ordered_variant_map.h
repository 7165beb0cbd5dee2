#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// A string-keyed map of variants that keeps its keys in insertion order. Day
// maps and their Hijri sub-maps have a fixed key order, which QVariantMap (sorted
// by key) would lose. A nested map is held as a QVariant of this type.
class OrderedVariantMap
{
public:
    using Entry = std::pair<QString, QVariant>;

    OrderedVariantMap() = default;
    OrderedVariantMap(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key in its place, else appends.
    void insert(const QString &key, const QVariant &value);
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    QList<Entry>::const_iterator begin() const { return m_entries.begin(); }
    QList<Entry>::const_iterator end() const { return m_entries.end(); }

    // For QML and JSON: nested ordered maps become QVariantMaps too (and lose their order).
    QVariantMap toVariantMap() const;

    bool operator==(const OrderedVariantMap &other) const { return m_entries == other.m_entries; }

private:
    // Where a key sits in m_entries, or -1.
    qsizetype indexOf(const QString &key) const;

    QList<Entry> m_entries;
    // Positions by key, kept only once the map is large: a day map has about
    // ten keys, where a scan is cheaper than hashing, but a map read from a
    // large JSON text must not cost a scan per key.
    QHash<QString, qsizetype> m_index;
};

Q_DECLARE_METATYPE(OrderedVariantMap)
