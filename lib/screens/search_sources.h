#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "data/services/quran/quran_sources.h"
#include "domain/models/dua_models.h"
#include "screens/search_text.h"

class BackendClient;
class DuaRepository;
class HttpClient;

// The three places one search looks in, each given the search text (lower
// case, trimmed). The hadith and du'a sources fail by throwing; the Quran
// source never fails: it answers no hits instead.
struct SearchSources {
    std::function<QCoro::Task<QJsonArray>(QString)> hadithRows;
    std::function<QCoro::Task<QList<Dua>>(QString)> duas;
    std::function<QCoro::Task<QList<QuranSearchHit>>(QString)> quran;

    // The process's backend client, the locator's du'a repository and the
    // configured Quran REST service.
    static SearchSources standard();
};

// The hadith rows of which any of eight text columns holds the text, case
// aside, at most 500, in the backend's order.
QCoro::Task<QJsonArray> searchHadithRows(BackendClient &backend, QString text);

// GET /api/v4/search on the Quran REST service with the text, one page of 20
// English hits, within the sources' search deadline. Any failure is printed
// and answers no hits, as does a status other than 200 (without a line).
QCoro::Task<QList<QuranSearchHit>> searchQuran(std::shared_ptr<HttpClient> http, QuranSources sources, QString text);
