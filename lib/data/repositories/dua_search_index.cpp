/*
 * Folds the texts of each du'a once and answers searches by scanning them in the given order.
 */
#include "data/repositories/dua_search_index.h"

#include "utils/search_fold.h"

DuaSearchIndex::DuaSearchIndex(const QList<Dua> &duas)
{
    m_entries.reserve(duas.size());
    for (const Dua &dua : duas) {
        const auto folded = [](const std::optional<QString> &text) {
            // An absent text becomes an empty one, which no non-empty key matches.
            return text ? search_fold::fold(*text) : QString();
        };
        m_entries.append(
            Entry{dua, {folded(dua.title), folded(dua.translation), folded(dua.transliteration), folded(dua.arabic)}});
    }
}

QList<Dua> DuaSearchIndex::find(const QString &query) const
{
    // A query that folds to nothing matches every du'a.
    const QString key = search_fold::fold(query);
    QList<Dua> found;
    for (const Entry &entry : m_entries) {
        for (const QString &text : entry.texts) {
            if (text.contains(key)) {
                found.append(entry.dua);
                // One hit is enough; going on could list the du'a twice.
                break;
            }
        }
    }
    return found;
}
