/*
 * Builds the functions through which a search reaches the backend's hadith table, the du'a
 * repository and the Quran service. standard() ties each one to its client and settings, and the
 * work runs in coroutines that own their copy of the text, so it outlives every suspension. Errors
 * of the hadith and du'a lookups reach the caller through the awaited task, while searchQuran()
 * turns its own into an empty list.
 */
#include "screens/search_sources.h"

#include "utils/env_config.h"
#include "backend/backend_client.h"
#include "backend/backend_query.h"
#include "data/repositories/dua_repository.h"
#include "http/http_client.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/service_locator.h"

namespace {

const char *const kHadithSearchColumns[] = {
    "english_text", "arabic_text", "english_narrator", "chapter_english",
    "heading_english", "status", "collection", "source",
};
constexpr qint64 kHadithSearchLimit = 500;

} // namespace

// backend is kept by reference across the suspension, so it must outlive the returned task.
QCoro::Task<QJsonArray> searchHadithRows(BackendClient &backend, QString text)
{
    // The text travels quoted inside each condition, so nothing in it can
    // end a condition or open another; only the wildcards around it match
    // any text.
    QList<BackendFilter> conditions;
    for (const char *column : kHadithSearchColumns)
        conditions << BackendFilter::ilike(QString::fromLatin1(column), QLatin1Char('*') + text + QLatin1Char('*'));
    const BackendQuery query = backend.from(QStringLiteral("hadiths_detailed"))
                                   .select()
                                   .anyOf(conditions)
                                   .limit(kHadithSearchLimit);
    QCoro::Task<QJsonArray> reading = query.rows();
    co_return co_await std::move(reading);
}

QCoro::Task<QList<QuranSearchHit>> searchQuran(std::shared_ptr<HttpClient> http, QuranSources sources, QString text)
{
    try {
        // Thrown inside the try, so a missing setting ends in the same log line and empty answer
        // as a network or parse failure.
        if (!QuranSources::isSet(sources.quranApi))
            throw std::runtime_error("the Quran service is not configured");
        QUrl url = QuranSources::onHost(sources.quranApi, QStringLiteral("/api/v4/search"));
        // A URI component: "+", "&" and "=" in the text stay text.
        const QByteArray q = QUrl::toPercentEncoding(text, "!'()*");
        // The text is already encoded and StrictMode keeps its escapes: "a+b&c" travels as
        // a%2Bb%26c and cannot add a parameter.
        url.setQuery(QStringLiteral("q=") + QString::fromLatin1(q) + QStringLiteral("&size=20&language=en&page=1"),
                     QUrl::StrictMode);
        HttpRequest request;
        request.url = url;
        request.headers.append(std::pair<QByteArray, QByteArray>("Accept", "application/json"));
        request.deadline = sources.searchTimeout;
        request.maxResponseBytes = sources.maxSearchBytes;
        const std::shared_ptr<HttpClient> client = sources.clientOr(std::move(http));
        QCoro::Task<HttpResponse> sending = client->send(request);
        const HttpResponse response = co_await std::move(sending);
        if (response.status != 200)
            co_return QList<QuranSearchHit>();
        co_return parseQuranSearch(response.body);
    } catch (...) {
        debugPrint(QStringLiteral("Quran search error: ") + describeException(std::current_exception()));
    }
    co_return QList<QuranSearchHit>();
}

SearchSources SearchSources::standard()
{
    SearchSources sources;
    sources.hadithRows = [](QString text) { return searchHadithRows(BackendClient::instance(), std::move(text)); };
    // This lambda is itself a coroutine, so it captures nothing: captures live in the function
    // object, not in the coroutine's frame. The local keeps the repository alive until the answer
    // is in.
    sources.duas = [](QString text) -> QCoro::Task<QList<Dua>> {
        const std::shared_ptr<DuaRepository> repository = sl.get<DuaRepository>();
        QCoro::Task<QList<Dua>> searching = repository->searchDuas(std::move(text));
        co_return co_await std::move(searching);
    };
    const QuranSources quran = QuranSources::fromEntries([](const QString &key) { return EnvConfig::shared().get(key); });
    const std::shared_ptr<HttpClient> http = quran.clientOr(nullptr);
    // Not a coroutine: quran and http are copied into searchQuran()'s own parameters, so a running
    // search does not need this function object to stay alive.
    sources.quran = [quran, http](QString text) { return searchQuran(http, quran, std::move(text)); };
    return sources;
}
