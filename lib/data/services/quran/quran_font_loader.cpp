/*
 * Turns a page number into a registered font family. A request is answered from the table of
 * registered families, joins a load already under way for that page, or starts one that reads the
 * kept file or downloads it, registers the bytes and records the family. Callers of one page share
 * a PendingLoad, which carries the outcome and wakes them. The tables have no lock, so calls have
 * to stay on one thread, and sources with a font host have to be configured before a page can be
 * downloaded.
 */
#include "data/services/quran/quran_font_loader.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

#include <coroutine>
#include <exception>
#include <vector>

#include "data/services/quran/capped_download.h"
#include "http/http_client.h"
#include "paths/app_directories.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"

namespace {

// Makes the folder on each call, so the later read and write can count on it; mkpath also succeeds
// when the folder exists. Page 7 is kept as 7.ttf.
QString fontFile(int page)
{
    const QString folder = AppDirectories::documents() + QStringLiteral("/quran_qcf_fonts");
    if (!QDir().mkpath(folder))
        throw QuranFontError("cannot make the folder " + folder.toStdString());
    return folder + QStringLiteral("/%1.ttf").arg(page);
}

// TrueType, OpenType with outlines or a font collection: anything else (an
// error page, a cut-off answer) is not handed to the font engine.
bool hasFontSignature(const QByteArray &bytes)
{
    // The first entry needs its explicit length: as a plain C string it would end at its leading
    // zero byte, and startsWith answers true for an empty prefix, so any bytes would pass.
    static const QByteArray signatures[] = {QByteArray("\x00\x01\x00\x00", 4), "OTTO", "true", "ttcf"};
    for (const QByteArray &signature : signatures) {
        if (bytes.startsWith(signature))
            return true;
    }
    return false;
}

} // namespace

// Held by both the running load and its waiters, so it outlives its entry in m_inFlight. A null
// error after done means success.
struct QuranFontLoader::PendingLoad {
    bool done = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

struct QuranFontLoader::LoadWaiter {
    std::shared_ptr<PendingLoad> pending;
    // A load from a kept file can finish before its first caller gets here. Suspending then would
    // hang that caller, since the waiters have already been resumed.
    bool await_ready() const noexcept { return pending->done; }
    void await_suspend(std::coroutine_handle<> awaiting) { pending->waiters.push_back(awaiting); }
    void await_resume() const noexcept {}
};

QuranFontLoader &QuranFontLoader::instance()
{
    static QuranFontLoader loader;
    return loader;
}

QuranFontLoader::QuranFontLoader(QuranSources sources, QString fallbackFamily, std::shared_ptr<HttpClient> http)
{
    configure(std::move(sources), std::move(fallbackFamily), std::move(http));
}

QuranFontLoader::~QuranFontLoader() = default;

void QuranFontLoader::configure(QuranSources sources, QString fallbackFamily, std::shared_ptr<HttpClient> http)
{
    m_sources = std::move(sources);
    m_fallbackFamily = std::move(fallbackFamily);
    m_http = std::move(http);
    // Runs after m_sources is set, because a client made here takes its loopback rule from the new
    // sources. Families already registered stay in use.
    m_http = m_sources.clientOr(std::move(m_http));
}

QString QuranFontLoader::getFontFamilyForPage(int page) const
{
    return m_families.value(page, m_fallbackFamily);
}

QCoro::Task<void> QuranFontLoader::loadFontForPage(int page)
{
    if (isPageFontLoaded(page))
        co_return;
    std::shared_ptr<PendingLoad> pending = m_inFlight.value(page);
    if (!pending) {
        pending = std::make_shared<PendingLoad>();
        // Entered before the load starts: a load that finishes inside startLoad removes its own
        // entry, and inserting afterwards would leave a finished one that blocks any retry after a
        // failure.
        m_inFlight.insert(page, pending);
        startLoad(page, pending);
    }
    // A named awaiter: GCC 12 mishandles temporary ones that own a pointer.
    LoadWaiter waiter{pending};
    co_await waiter;
    if (pending->error)
        std::rethrow_exception(pending->error);
}

void QuranFontLoader::startLoad(int page, std::shared_ptr<PendingLoad> pending)
{
    // The values are parameters, not captures: a coroutine copies its parameters into its frame,
    // while captures would die with the lambda when startLoad returns. The loader itself is a
    // plain pointer and has to outlive the load.
    auto run = [](QuranFontLoader *self, int page, std::shared_ptr<PendingLoad> pending) -> QCoro::Task<> {
        try {
            QCoro::Task<void> loading = self->fetchAndLoadFont(page);
            co_await loading;
        } catch (const std::exception &error) {
            debugPrint(QStringLiteral("Error loading font for page %1: ").arg(page) + QString::fromUtf8(error.what()));
            // Stored instead of rethrown, so the steps below still run and each waiter rethrows it
            // in its own coroutine.
            pending->error = std::current_exception();
        }
        // Whatever the outcome, the next call for the page starts afresh.
        self->m_inFlight.remove(page);
        // Set before the wake-up, as is the removal above: resume runs a waiter at once, and one
        // that asks again after a failure must start a new load instead of joining this one.
        pending->done = true;
        std::vector<std::coroutine_handle<>> waiters;
        waiters.swap(pending->waiters);
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    };
    spawnGuarded(QStringLiteral("Quran page font"), run(this, page, std::move(pending)));
}

QCoro::Task<void> QuranFontLoader::fetchAndLoadFont(int page)
{
    const QString path = fontFile(page);
    if (QFile::exists(path)) {
        // An unreadable file becomes empty bytes, which fail the signature check and so take the
        // same path as a damaged copy.
        const QByteArray bytes = CappedDownload::readKept(path, m_sources.maxPageFontBytes).value_or(QByteArray());
        try {
            const QString family = registerFont(page, bytes);
            m_families.insert(page, family);
            co_return;
        } catch (const QuranFontError &error) {
            // A damaged copy would fail every run: drop it and fetch it again.
            debugPrint(QStringLiteral("Cached font for page %1 dropped: ").arg(page) + QString::fromUtf8(error.what()));
            QFile::remove(path);
        }
    }
    QCoro::Task<QByteArray> downloading = download(page);
    const QByteArray bytes = co_await downloading;
    const QString family = registerFont(page, bytes);
    // Only a font that registered is kept, and whole.
    if (const std::optional<QString> failure = CappedDownload::keep(path, bytes))
        debugPrint(QStringLiteral("Font cache write error for page %1: ").arg(page) + *failure);
    // Reached even when the copy could not be written: the font is registered in this process, so
    // the page counts as loaded.
    m_families.insert(page, family);
}

QCoro::Task<QByteArray> QuranFontLoader::download(int page)
{
    const CappedDownload download{m_sources.pageFontUrl(page), m_sources.pageFontTimeout, m_sources.maxPageFontBytes};
    if (download.url.isEmpty())
        throw QuranFontError("the page font host is not configured");
    QCoro::Task<HttpResponse> sending = download.fetch(*m_http);
    const HttpResponse response = co_await sending;
    // Any other status is a failure, even another 2xx. A 404 for page 12 reads "Failed to download
    // font p12 (HTTP 404)".
    if (response.status != 200)
        throw QuranFontError(QStringLiteral("Failed to download font p%1 (HTTP %2)").arg(page).arg(response.status)
                                 .toStdString());
    co_return response.body;
}

QString QuranFontLoader::registerFont(int page, const QByteArray &bytes)
{
    if (bytes.size() > m_sources.maxPageFontBytes || !hasFontSignature(bytes))
        throw QuranFontError("the file is not a font");
    // Taken before registering; afterwards the list would hold the new family itself and every
    // font would look taken.
    const QStringList before = QFontDatabase::families();
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        throw QuranFontError("the font does not register");
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A font that reports no family gives an empty name here, which counts as taken.
    const QString family = families.value(0);
    bool taken = family.isEmpty() || before.contains(family, Qt::CaseInsensitive);
    for (auto it = m_families.cbegin(); !taken && it != m_families.cend(); ++it)
        taken = it.key() != page && it.value().compare(family, Qt::CaseInsensitive) == 0;
    if (taken) {
        // Registration has already happened by now, so a refused font must be taken out again or
        // its face would stay available to the application.
        QFontDatabase::removeApplicationFont(id);
        throw QuranFontError("the font's family " + family.toStdString() + " is already in use");
    }
    return family;
}
