/*
 * Reads Quran content from the content pack's database through coroutines and keeps what was read
 * in memory. Lists, chapters and ayahs by id are read inside the calling coroutine, while a page
 * goes through a pending record: fetchPage registers it, loadPage fills it from the event loop,
 * and the coroutines waiting on it are resumed with the page or the error. Read errors are logged
 * and passed on, and leave the caches as they were, so the next call reads again.
 */
#include "data/repositories/quran/quran_repository.h"

#include <QTimer>

#include <coroutine>
#include <exception>
#include <vector>

#include "data/repositories/quran/quran_pack_reader.h"
#include "http/http_client.h"
#include "sqlite/sqlite_database.h"
#include "utils/debug_print.h"

namespace {

QString reason(const std::exception &error) { return QString::fromUtf8(error.what()); }

// Answers the cached list, or reads it, keeps it and answers it; a failure is
// reported under the label, passed on and not kept.
template <typename T, typename Read>
QCoro::Task<T> cachedRead(std::optional<T> &cache, QString label, Read read)
{
    if (cache) {
        const T held = *cache;
        co_return held;
    }
    // No wait lies between the test of the cache and the store, so two callers on one thread
    // cannot both read the same list.
    try {
        const T fresh = read();
        cache = fresh;
        co_return fresh;
    } catch (const std::exception &error) {
        debugPrint(label + reason(error));
        throw;
    }
}

} // namespace

// One page read shared by the requests for it. Once done is true, either page or error is set, and
// waiters holds the coroutines suspended until then.
struct QuranRepository::PendingPage {
    bool done = false;
    std::optional<QuranPage> page;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

// Suspends a coroutine until the pending page is done, or not at all when it already is. The await
// itself yields nothing: the outcome is looked up in pending afterwards.
struct QuranRepository::PageWaiter {
    std::shared_ptr<PendingPage> pending;
    bool await_ready() const noexcept { return pending->done; }
    void await_suspend(std::coroutine_handle<> awaiting) { pending->waiters.push_back(awaiting); }
    void await_resume() const noexcept {}
};

QuranRepository::QuranRepository(std::shared_ptr<ContentPackService> contentPack, QuranSources sources,
                                 std::shared_ptr<HttpClient> http)
    : m_contentPack(std::move(contentPack)),
      m_sources(std::move(sources)),
      m_http(std::move(http)),
      m_loopContext(std::make_unique<QObject>())
{
    // Asked of the member, because the parameter sources has already been moved from.
    m_http = m_sources.clientOr(std::move(m_http));
}

// m_loopContext is declared last and so destroyed first: page reads still queued are cancelled
// before the caches they would write to are gone.
QuranRepository::~QuranRepository() = default;

std::shared_ptr<SqliteDatabase> QuranRepository::database() const
{
    return m_contentPack->db();
}

QCoro::Task<QList<Surah>> QuranRepository::fetchSurahList()
{
    return cachedRead(m_surahs, QStringLiteral("Error fetching surahs: "),
                      [this] { return quran_pack::readSurahs(*database()); });
}

QCoro::Task<QList<Juz>> QuranRepository::fetchJuzList()
{
    return cachedRead(m_juzs, QStringLiteral("Error fetching juzs: "),
                      [this] { return quran_pack::readJuzs(*database()); });
}

QCoro::Task<QList<Reciter>> QuranRepository::fetchReciters()
{
    return cachedRead(m_reciters, QStringLiteral("Error fetching reciters: "),
                      [this] { return quran_pack::readReciters(*database()); });
}

QCoro::Task<QList<QuranVerse>> QuranRepository::fetchSurahWithTranslation(int chapter)
{
    if (const QList<QuranVerse> *cached = m_chapters.use(chapter)) {
        // The pointer leads into the cache, so the list is copied before it is answered.
        const QList<QuranVerse> held = *cached;
        co_return held;
    }
    try {
        const QList<QuranVerse> verses = quran_pack::readChapter(*database(), chapter);
        m_chapters.insert(chapter, verses);
        co_return verses;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Error fetching surah %1 with translation: ").arg(chapter) + reason(error));
        throw;
    }
}

// Never starts a read: a page that is not in memory gives nullopt.
std::optional<QuranPage> QuranRepository::cachedPage(int page) const
{
    if (const QuranPage *found = m_pages.peek(page))
        return *found;
    return std::nullopt;
}

QCoro::Task<QuranPage> QuranRepository::fetchPage(int page)
{
    if (const QuranPage *cached = m_pages.use(page)) {
        const QuranPage held = *cached;
        co_return held;
    }
    // If page 5 is asked for twice before the event loop turns, the first call registers the
    // record and schedules the read, and the second finds the record and only waits, so the pack
    // is read once.
    std::shared_ptr<PendingPage> pending = m_pagesInFlight.value(page);
    if (!pending) {
        pending = std::make_shared<PendingPage>();
        m_pagesInFlight.insert(page, pending);
        loadPage(page, pending);
    }
    // Awaited as a named object: GCC 12 destroys a temporary awaiter that
    // holds a shared pointer twice when several coroutines wait on it.
    PageWaiter waiter{pending};
    co_await waiter;
    // The error has to be tested first, as page is empty after a failed read.
    if (pending->error)
        std::rethrow_exception(pending->error);
    const QuranPage loaded = *pending->page;
    co_return loaded;
}

void QuranRepository::loadPage(int page, std::shared_ptr<PendingPage> pending)
{
    // The lambda holds its own pointer to the record, which therefore outlives its removal from
    // m_pagesInFlight.
    QTimer::singleShot(0, m_loopContext.get(), [this, page, pending]() {
        try {
            QuranPage loaded = quran_pack::readPage(*database(), page);
            m_pages.insert(page, loaded);
            pending->page = std::move(loaded);
        } catch (const std::exception &error) {
            debugPrint(QStringLiteral("Error fetching page %1: ").arg(page) + reason(error));
            // Kept rather than thrown, since no caller is on the stack here; each waiting
            // fetchPage rethrows it.
            pending->error = std::current_exception();
        }
        // Whatever the outcome, the next request for the page starts afresh.
        m_pagesInFlight.remove(page);
        // The record leaves the map and is marked done before anyone is resumed, so a waiter that
        // asks again at once after a failure gets a new read. The handles are swapped into a local
        // list, which resumed code cannot change during the loop.
        pending->done = true;
        std::vector<std::coroutine_handle<>> waiters;
        waiters.swap(pending->waiters);
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    });
}

// These results are not cached: each call with ids reads the pack, and an empty list is answered
// without touching it.
QCoro::Task<QList<QuranVerse>> QuranRepository::fetchVersesWithTranslationByIds(QList<qint64> ids)
{
    if (ids.isEmpty())
        co_return QList<QuranVerse>();
    try {
        const QList<QuranVerse> verses = quran_pack::readVersesByIds(*database(), ids);
        co_return verses;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Error fetching verses by id: ") + reason(error));
        throw;
    }
}
