#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QUrl>

#include <atomic>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "data/services/calendar/busy_time_source.h"
#include "data/services/calendar/calendar_link_store.h"
#include "data/services/calendar/ics_calendar.h"

class Clock;
class HttpClient;

// What linking a calendar came to; the settings show a sentence for each.
enum class CalendarLinkResult { accepted, invalid, unreachable, notACalendar, notSaved };

// Busy time from the user's private ICS calendar feed: downloaded when asked,
// reused for 10 minutes, and when a download fails the last good copy is
// served for up to 6 hours. The link never appears in a log line, breadcrumb
// or error text.
class IcsBusyTimeSource : public BusyTimeSource {
public:
    // Without a client or clock the process's own are used.
    explicit IcsBusyTimeSource(std::shared_ptr<CalendarLinkStore> linkStore, std::shared_ptr<HttpClient> http = {},
                               const Clock *clock = nullptr);
    ~IcsBusyTimeSource() override;

    QCoro::Task<CalendarAccess> access() override;
    QCoro::Task<QList<BusyBlock>> busyBlocks(QDateTime from, QDateTime to,
                                             std::optional<QSet<QString>> calendarIds = std::nullopt) override;

    QCoro::Task<CalendarLinkResult> setLink(QString link);
    QCoro::Task<bool> hasLink();
    QCoro::Task<void> clearLink();
    // Downloads the stored link now; false leaves the cached feed as it was.
    QCoro::Task<bool> refresh();

    // Whether the last read found the current feed too complex to read
    // whole: reads then answer from the last feed read whole (none when
    // there is none), never from a part, and the same feed is not read
    // again until it changes.
    bool feedTooComplex() const { return m_tooComplex.has_value(); }

    // Told (on the UI thread) whenever a read finds the feed too complex to
    // read whole, or whole again: what the user was told may then be stale.
    using ReadListener = std::function<void()>;
    quint64 addReadListener(ReadListener listener);
    void removeReadListener(quint64 id);

    // The link as an https address (webcal becomes https), or none.
    static std::optional<QUrl> normalize(const QString &link);

    // The whole download must end within this, however slowly the server
    // answers (20 seconds; tests shorten it).
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

    static constexpr qint64 kMaxFeedBytes = 10485760;
    static constexpr qint64 kFreshSeconds = 600;
    static constexpr qint64 kStaleSeconds = 21600;
    // The calendar id of the linked feed in a calendar selection.
    static const QString kCalendarId;

private:
    struct Feed {
        QByteArray body;
        QByteArray charset;
    };

    QCoro::Task<std::optional<QString>> storedLink();
    QCoro::Task<std::optional<Feed>> _currentBody();
    QCoro::Task<std::optional<Feed>> _download(QUrl uri);
    static bool _looksLikeCalendar(const QByteArray &body);
    // A calendar cut short (the connection closed early) has lost its end;
    // such a download counts as failed.
    static bool _endsLikeCalendar(const QByteArray &body);
    // The blocks of one feed read on a worker thread.
    QCoro::Task<IcsCalendar::Read> readOnWorker(Feed feed, QDateTime from, QDateTime to);
    // Forgets what was learnt about the feeds of the link.
    void forgetReads();
    // Stops the reads under way: their feed is no longer the one linked.
    void abandonReads();
    // Keeps whether the served feed reads whole, and tells the listeners
    // when that changes.
    void noteTooComplex(std::optional<QByteArray> feed);

    std::shared_ptr<CalendarLinkStore> m_linkStore;
    std::shared_ptr<HttpClient> m_http;
    const Clock *m_clock;
    std::chrono::milliseconds m_deadline{20000};
    // The store is read once per process; linking and unlinking keep this.
    bool m_linkLoaded = false;
    std::optional<QString> m_link;
    std::optional<Feed> m_cached;
    QDateTime m_fetchedAt;
    // The last feed read whole, and the feed found too complex to read
    // whole (as long as it is the one served).
    std::optional<Feed> m_lastWhole;
    std::optional<QByteArray> m_tooComplex;
    // Set for the reads under way when they are abandoned; each read holds
    // the one current when it began.
    std::shared_ptr<std::atomic<bool>> m_readsAbandoned = std::make_shared<std::atomic<bool>>(false);
    std::map<quint64, ReadListener> m_readListeners;
    quint64 m_lastReadListener = 0;
};
