/*
 * Turns a linked ICS feed into busy blocks. A query takes the link from the store, gets the feed
 * from the cache or by download, and has a worker thread parse it. Only a feed read whole is
 * answered from; when the served one is too complex, the last whole one is read for the same span
 * instead. Members may change while a task is suspended, so results are checked against the cached
 * feed before they are remembered. Changing the link stops running reads and drops what they
 * taught.
 */
#include "data/services/calendar/ics_busy_time_source.h"

#include <QtConcurrent>

#include <QCoroFuture>

#include <atomic>

#include "data/services/calendar/ics_calendar.h"
#include "http/http_client.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/freed_memory.h"

const QString IcsBusyTimeSource::kCalendarId = QStringLiteral("link");

namespace {

// The charset parameter of a content type ("text/calendar; charset=utf-8").
QByteArray charsetOf(const QByteArray &contentType)
{
    // The name matches in any letter case and quotes are dropped from the value: text/calendar;
    // Charset="UTF-8" gives UTF-8. Without the parameter the answer is empty.
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            return trimmed.mid(8).replace('"', "").trimmed();
    }
    return {};
}

// The exception's kind without its text: a network library's text may name
// the address, and the address is the secret.
QString failureKind(const std::exception_ptr &error)
{
    try {
        // The pointer must hold an exception, since rethrowing an empty one is undefined;
        // _download checks that first.
        std::rethrow_exception(error);
    } catch (const HttpError &) {
        return QStringLiteral("HttpError");
    } catch (const std::exception &) {
        return QStringLiteral("exception");
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace

// The clock is kept as a bare pointer, so one passed in must outlive this source.
IcsBusyTimeSource::IcsBusyTimeSource(std::shared_ptr<CalendarLinkStore> linkStore, std::shared_ptr<HttpClient> http,
                                     const Clock *clock)
    : m_linkStore(std::move(linkStore)), m_http(std::move(http)), m_clock(clock ? clock : &SystemClock::instance())
{
    if (!m_http) {
        HttpClient::Options httpOptions;
        httpOptions.followRedirects = true; // never to plain http: the client refuses that
        m_http = std::make_shared<HttpClient>(httpOptions);
    }
}

IcsBusyTimeSource::~IcsBusyTimeSource() { abandonReads(); }

void IcsBusyTimeSource::abandonReads()
{
    // Reads under way share the old flag and stop at their budget's next look at it. Later reads
    // need a new one: clearing the same flag again could hide the stop from a read that had not
    // looked yet.
    m_readsAbandoned->store(true);
    m_readsAbandoned = std::make_shared<std::atomic<bool>>(false);
}

std::optional<QUrl> IcsBusyTimeSource::normalize(const QString &link)
{
    QString text = link.trimmed();
    if (text.left(9).toLower() == QLatin1String("webcal://"))
        text.replace(0, 9, QStringLiteral("https://"));
    const QUrl uri(text, QUrl::StrictMode);
    if (!uri.isValid() || uri.scheme().toLower() != QLatin1String("https") || uri.host().isEmpty())
        return std::nullopt;
    return uri;
}

bool IcsBusyTimeSource::_looksLikeCalendar(const QByteArray &body) { return body.contains("BEGIN:VCALENDAR"); }

bool IcsBusyTimeSource::_endsLikeCalendar(const QByteArray &body)
{
    static constexpr QByteArrayView kEnd = "END:VCALENDAR";
    const QByteArrayView trimmed = QByteArrayView(body).trimmed();
    // The size is compared first because last() must not ask for more bytes than there are. Line
    // breaks after the end marker were trimmed away.
    return trimmed.size() >= kEnd.size()
        && trimmed.last(kEnd.size()).compare(kEnd, Qt::CaseInsensitive) == 0;
}

void IcsBusyTimeSource::forgetReads()
{
    abandonReads();
    m_lastWhole.reset();
    m_tooComplex.reset();
}

QCoro::Task<std::optional<QString>> IcsBusyTimeSource::storedLink()
{
    // The flag tells "no link stored" from "not asked yet", so an empty store is not asked again.
    if (!m_linkLoaded) {
        m_link = co_await m_linkStore->read();
        m_linkLoaded = true;
    }
    const std::optional<QString> link = m_link;
    co_return link;
}

QCoro::Task<CalendarAccess> IcsBusyTimeSource::access()
{
    // Granted means a link is stored, not that its feed can be downloaded.
    const bool linked = co_await hasLink();
    co_return linked ? CalendarAccess::granted : CalendarAccess::notDetermined;
}

QCoro::Task<bool> IcsBusyTimeSource::hasLink()
{
    const auto link = co_await storedLink();
    co_return link.has_value();
}

QCoro::Task<void> IcsBusyTimeSource::clearLink()
{
    // Memory is emptied before the store is awaited, so a query made meanwhile already finds no
    // link. If the store throws, the caller gets the error with memory already cleared.
    m_link.reset();
    m_linkLoaded = true;
    forgetReads();
    m_cached.reset();
    m_fetchedAt = QDateTime();
    co_await m_linkStore->clear();
}

QCoro::Task<std::optional<IcsBusyTimeSource::Feed>> IcsBusyTimeSource::_download(QUrl uri)
{
    std::optional<Feed> feed;
    std::exception_ptr failure;
    try {
        HttpRequest request;
        request.url = uri;
        request.headers = {{"Accept", "text/calendar, */*"}};
        request.maxResponseBytes = kMaxFeedBytes;
        request.deadline = m_deadline;
        const HttpResponse response = co_await m_http->send(std::move(request));
        // A 200 answer that is no calendar is still returned, so that setLink can tell
        // notACalendar from unreachable; other callers check the body themselves.
        if (response.status != 200)
            CrashReporter::log(QStringLiteral("📅 calendar link answered %1").arg(response.status));
        else if (_looksLikeCalendar(response.body) && !_endsLikeCalendar(response.body))
            CrashReporter::log(QStringLiteral("📅 calendar feed ended before END:VCALENDAR"));
        else
            feed = Feed{response.body, charsetOf(response.header("content-type"))};
    } catch (const HttpSizeError &error) {
        // A large error page is that error, not an oversized feed.
        if (error.status() == 200)
            CrashReporter::log(QStringLiteral("📅 calendar feed is larger than 10 MiB"));
        else
            CrashReporter::log(QStringLiteral("📅 calendar link answered %1").arg(error.status()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        CrashReporter::log(QStringLiteral("📅 calendar link could not be reached (%1)").arg(failureKind(failure)));
    co_return feed;
}

QCoro::Task<CalendarLinkResult> IcsBusyTimeSource::setLink(QString link)
{
    // Nothing held in memory changes until the new link has been downloaded, recognised and saved,
    // so a refused link leaves the former one in use.
    const auto uri = normalize(link);
    if (!uri)
        co_return CalendarLinkResult::invalid;
    const auto body = co_await _download(*uri);
    if (!body)
        co_return CalendarLinkResult::unreachable;
    if (!_looksLikeCalendar(body->body))
        co_return CalendarLinkResult::notACalendar;
    const QString normalized = uri->toString(QUrl::FullyEncoded);
    bool saved = true;
    try {
        co_await m_linkStore->write(normalized);
    } catch (...) {
        saved = false;
    }
    if (!saved)
        co_return CalendarLinkResult::notSaved;
    // Nothing suspends from here on, so no other task on this thread sees the new link with the
    // old feed.
    m_link = normalized;
    m_linkLoaded = true;
    forgetReads();
    m_cached = body;
    m_fetchedAt = m_clock->now();
    co_return CalendarLinkResult::accepted;
}

QCoro::Task<std::optional<IcsBusyTimeSource::Feed>> IcsBusyTimeSource::_currentBody()
{
    const auto link = co_await storedLink();
    if (!link)
        co_return std::nullopt;
    const QDateTime now = m_clock->now();
    // With a feed fetched at 12:00:00, a query at 12:09:59 (599 s) uses the cache and one at
    // 12:10:00 downloads. If downloads fail, the copy serves until 17:59:59 (21599 s). A failure
    // leaves m_fetchedAt alone, so the next query tries again.
    if (!m_cached || !m_fetchedAt.isValid() || m_fetchedAt.secsTo(now) >= kFreshSeconds) {
        const QUrl uri(*link, QUrl::StrictMode);
        std::optional<Feed> body;
        if (uri.isValid())
            body = co_await _download(uri);
        if (body && _looksLikeCalendar(body->body)) {
            m_cached = body;
            m_fetchedAt = now;
        } else if (!(m_cached && m_fetchedAt.isValid() && m_fetchedAt.secsTo(now) < kStaleSeconds)) {
            co_return std::nullopt;
        }
    }
    const std::optional<Feed> cached = m_cached;
    co_return cached;
}

QCoro::Task<QList<BusyBlock>> IcsBusyTimeSource::busyBlocks(QDateTime from, QDateTime to,
                                                            std::optional<QSet<QString>> calendarIds)
{
    // No selection passes, but an empty set does not contain the id and answers nothing, without a
    // download.
    if (calendarIds && !calendarIds->contains(kCalendarId))
        co_return QList<BusyBlock>();
    const auto feed = co_await _currentBody();
    if (!feed)
        co_return QList<BusyBlock>();
    // A feed found too complex is not read again: its answer would be the
    // same, after the same cost.
    if (!(m_tooComplex && *m_tooComplex == feed->body)) {
        QCoro::Task<IcsCalendar::Read> reading = readOnWorker(*feed, from, to);
        const IcsCalendar::Read read = co_await reading;
        if (read.whole) {
            m_lastWhole = feed;
            noteTooComplex(std::nullopt);
            co_return read.blocks;
        }
        // An abandoned read says nothing of the feed.
        if (!m_cached || m_cached->body != feed->body)
            co_return QList<BusyBlock>();
        // The feed is still the one served, so the verdict holds for it. It is kept as bytes: a
        // changed download no longer matches and is read afresh.
        noteTooComplex(feed->body);
    }
    // Never a part of the feed: the last one read whole stands in.
    if (!m_lastWhole || m_lastWhole->body == feed->body)
        co_return QList<BusyBlock>();
    // If this read is cut short too, its blocks are empty, so no part slips through here either.
    QCoro::Task<IcsCalendar::Read> reading = readOnWorker(*m_lastWhole, from, to);
    const IcsCalendar::Read read = co_await reading;
    co_return read.blocks;
}

quint64 IcsBusyTimeSource::addReadListener(ReadListener listener)
{
    // Ids start at 1 and are not reused after a removal.
    m_readListeners.emplace(++m_lastReadListener, std::move(listener));
    return m_lastReadListener;
}

void IcsBusyTimeSource::removeReadListener(quint64 id) { m_readListeners.erase(id); }

void IcsBusyTimeSource::noteTooComplex(std::optional<QByteArray> feed)
{
    // Going from one too complex feed to another is no change, so listeners are not told again.
    const bool changed = feed.has_value() != m_tooComplex.has_value();
    m_tooComplex = std::move(feed);
    if (!changed)
        return;
    // A listener may leave while it is told.
    const std::map<quint64, ReadListener> listeners = m_readListeners;
    // The copy keeps a listener alive while it runs, even if it removes itself. The lookup skips
    // those removed by an earlier one, and those added meanwhile wait for the next change.
    for (const auto &[id, listener] : listeners) {
        if (m_readListeners.count(id))
            listener();
    }
}

QCoro::Task<IcsCalendar::Read> IcsBusyTimeSource::readOnWorker(Feed feed, QDateTime from, QDateTime to)
{
    // Parsing and expanding a large feed takes long enough to stall the UI.
    // Reads of a feed that is unlinked, replaced or whose source goes stop
    // where they are: nobody plans with that feed any more.
    QFuture<IcsCalendar::Read> work =
        QtConcurrent::run([body = feed.body, charset = feed.charset, from, to, abandoned = m_readsAbandoned]() {
            // The lambda owns its copy of the flag's shared pointer, so the bare pointer stays
            // valid after abandonReads swaps the member or the source is gone.
            return IcsCalendar::read(body, from, to, charset, abandoned.get());
        });
    const IcsCalendar::Read read = co_await work;
    // A feed's parse takes up to a hundred megabytes, all let go by now.
    FreedMemory::returnSoon();
    co_return read;
}

QCoro::Task<bool> IcsBusyTimeSource::refresh()
{
    const auto link = co_await storedLink();
    if (!link)
        co_return false;
    const QUrl uri(*link, QUrl::StrictMode);
    if (!uri.isValid())
        co_return false;
    // Downloads however fresh the cache is. The too-complex verdict can stay, because busyBlocks
    // compares it with the new bytes.
    const auto body = co_await _download(uri);
    if (!body || !_looksLikeCalendar(body->body))
        co_return false;
    m_cached = body;
    m_fetchedAt = m_clock->now();
    co_return true;
}
