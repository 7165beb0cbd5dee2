#pragma once

#include <QList>
#include <QString>

#include <memory>

#include <QCoroTask>

#include "data/services/content_pack_service.h"
#include "domain/models/dua_models.h"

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

    // The du'a categories that hold at least one du'a (a card never opens on
    // an empty list), in pack order; feeling categories are not among them.
    virtual QCoro::Task<QList<DuaCategory>> fetchDuaCategories();
    // The category's du'a in reading order.
    virtual QCoro::Task<QList<Dua>> fetchDuasByCategory(QString categoryName);
    // The du'a of the feeling category named by the text, trimmed.
    virtual QCoro::Task<QList<FeelingDua>> fetchFeelingDuasByCategory(QString category);
    // Du'a of the du'a categories whose title, translation, transliteration
    // or Arabic contains the query as it is: the query is a bound value and
    // its LIKE wildcards match only themselves.
    virtual QCoro::Task<QList<Dua>> searchDuas(QString query);

private:
    std::shared_ptr<ContentPackService> m_contentPack;
};
