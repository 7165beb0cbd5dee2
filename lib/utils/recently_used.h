#pragma once

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

// The values used last, at most a fixed number of them: inserting one more
// drops the one used longest ago. Meant for a few dozen entries, each found
// by a plain walk.
template <typename Key, typename Value>
class RecentlyUsed {
public:
    explicit RecentlyUsed(qsizetype capacity) : m_capacity(std::max<qsizetype>(1, capacity)) {}

    // The value, counted as used now; null when it is not kept.
    const Value *use(const Key &key)
    {
        const auto found = find(key);
        if (found == m_entries.end())
            return nullptr;
        std::rotate(found, found + 1, m_entries.end());
        return &m_entries.back().second;
    }

    // The value, leaving the order as it is; null when it is not kept.
    const Value *peek(const Key &key) const
    {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&key](const auto &entry) { return entry.first == key; });
        return found == m_entries.end() ? nullptr : &found->second;
    }

    void insert(const Key &key, Value value)
    {
        if (const auto found = find(key); found != m_entries.end())
            m_entries.erase(found);
        else if (qsizetype(m_entries.size()) >= m_capacity)
            m_entries.erase(m_entries.begin());
        m_entries.emplace_back(key, std::move(value));
    }

    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    auto find(const Key &key)
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&key](const auto &entry) { return entry.first == key; });
    }

    qsizetype m_capacity;
    // Oldest use first.
    std::vector<std::pair<Key, Value>> m_entries;
};
