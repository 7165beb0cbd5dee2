/*
 * Answers a page's SVG from the first place that has it: the memory list, the disk cache, then the
 * network. A find on disk is put into memory; a download goes into both, but only after a trial on
 * a worker thread accepts it. A failed download comes back as a Result rather than an exception,
 * so the caller of load reads svg and error.
 */
#include "data/services/quran/mushaf_page_drawings.h"

#include <QtConcurrent>

#include <QCoroFuture>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/capped_download.h"
#include "http/http_client.h"
#include "utils/debug_print.h"

const QString &MushafPageDrawings::offlineMessage()
{
    static const QString text = QStringLiteral("No internet connection. This page has not been downloaded yet.");
    return text;
}

MushafPageDrawings::MushafPageDrawings(QuranSources sources, std::shared_ptr<HttpClient> http)
    : m_sources(std::move(sources)), m_http(std::move(http))
{
    m_http = m_sources.clientOr(std::move(m_http));
}

MushafPageDrawings::~MushafPageDrawings() = default;

QCoro::Task<MushafPageDrawings::Result> MushafPageDrawings::load(int page)
{
    if (const QString *held = m_pages.use(page)) {
        const Result result{*held, QString()};
        co_return result;
    }
    QFuture<QString> reading = QtConcurrent::run([page]() { return QuranRepository::readCachedSvgPage(page); });
    const QString stored = co_await std::move(reading);
    if (!stored.isEmpty()) {
        m_pages.insert(page, stored);
        co_return Result{stored, QString()};
    }
    try {
        const CappedDownload download{m_sources.pageDrawingUrl(page), m_sources.pageDrawingTimeout,
                                      QuranSources::kMaxPageDrawingBytes};
        // Thrown inside the try, so a missing host ends in the catch below and shows the offline
        // message.
        if (download.url.isEmpty())
            throw HttpError("the page drawings' host is not configured");
        QCoro::Task<HttpResponse> sending = download.fetch(*m_http);
        const HttpResponse response = co_await sending;
        // Another status is shown by its number, such as HTTP 404, and nothing is kept, so the
        // next load asks again.
        if (response.status != 200)
            co_return Result{QString(), QStringLiteral("HTTP %1").arg(response.status)};
        const QByteArray body = response.body;
        QFuture<bool> trying = QtConcurrent::run([body]() { return QuranRepository::isDrawableSvg(body); });
        if (!co_await std::move(trying)) {
            debugPrint(QStringLiteral("Page drawing %1 is not a drawing").arg(page));
            // Both fields are empty: the host answered, but with nothing drawable, so the page is
            // neither kept nor reported as offline.
            co_return Result{};
        }
        const QString svg = QString::fromUtf8(response.body);
        m_pages.insert(page, svg);
        QuranRepository::writeCachedSvgPage(page, svg);
        co_return Result{svg, QString()};
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Page drawing %1 load error: ").arg(page) + QString::fromUtf8(error.what()));
        co_return Result{QString(), offlineMessage()};
    }
}
