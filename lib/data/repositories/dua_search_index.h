#pragma once

#include <QList>
#include <QString>

#include <array>

#include "domain/models/dua_models.h"

// The du'a a search looks through, each with its searched texts (title,
// translation, transliteration, Arabic) folded once for search, so that a
// keystroke folds only its query. Matching is a plain substring test: no
// character of the query is a wildcard.
class DuaSearchIndex {
public:
    // In the order the results are listed.
    explicit DuaSearchIndex(const QList<Dua> &duas);

    // Every du'a one of whose texts holds the query, both folded.
    QList<Dua> find(const QString &query) const;
    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        Dua dua;
        std::array<QString, 4> texts;
    };
    QList<Entry> m_entries;
};
