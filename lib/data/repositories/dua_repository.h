#pragma once

#include <QList>
#include <QString>

#include <memory>

#include <QCoroTask>

#include "data/services/content_pack_service.h"
#include "domain/models/dua_models.h"

class DuaSearchIndex;
class SqliteDatabase;

// Du'a content read from the du'a pack's database. Each call takes the
// pack's database for its own read only (an update may swap it between
// calls) and catches nothing: a pack that is not ready fails with
// ContentPackStateError, a database error with SqliteError.
class DuaRepository {
public:
    explicit DuaRepository(std::shared_ptr<ContentPackService> contentPack)
        : m_contentPack(std::move(contentPack))
    {
    }
    virtual ~DuaRepository() = default;

    // What the repository needs of a pack: whole (SQLite's quick check) and
    // holding at least one du'a category with du'a. Throws otherwise; the
    // content-pack service then puts back the shipped copy.
    static void checkPack(SqliteDatabase &db);

    // The du'a categories that hold at least one du'a (a card never opens on
    // an empty list), in pack order; feeling categories are not among them.
    virtual QCoro::Task<QList<DuaCategory>> fetchDuaCategories();
    // The category's du'a in reading order.
    virtual QCoro::Task<QList<Dua>> fetchDuasByCategory(QString categoryName);
    // The du'a of the feeling category named by the text, trimmed.
    virtual QCoro::Task<QList<FeelingDua>> fetchFeelingDuasByCategory(QString category);
    // Du'a of the du'a categories whose title, translation, transliteration
    // or Arabic contains the query, both folded for search (letter case,
    // Arabic diacritics and letter forms): no character of the query is a
    // wildcard. The texts are folded once per pack, on the first search.
    virtual QCoro::Task<QList<Dua>> searchDuas(QString query);

private:
    std::shared_ptr<ContentPackService> m_contentPack;
    // The index of the pack it was made from; an update swaps the pack.
    std::weak_ptr<SqliteDatabase> m_indexed;
    std::shared_ptr<const DuaSearchIndex> m_index;
};
