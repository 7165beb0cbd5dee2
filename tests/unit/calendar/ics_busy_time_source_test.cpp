/*
 * Runs IcsBusyTimeSource against local servers, with a link store in memory and a clock moved by
 * hand. The source takes its link from the store or from setLink, downloads the feed over HTTP and
 * answers with busy blocks; the servers' request counts show whether a call downloaded or reused a
 * copy. The tests cover what linking answers, how long a copy serves, what happens when a feed is
 * cut or too complex, and that the link's secret part stays out of recorded output. Download
 * deadlines run in real time, while the age of a copy follows the fake clock.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "data/services/calendar/ics_busy_time_source.h"
#include "debug_print_capture.h"
#include "fake_time.h"
#include "http/http_client.h"
#include "https_fixture.h"
#include "ics_hostile_feed.h"
#include "raw_http_fixture.h"
#include "task_wait.h"
#include "../theme/recording_crash_backend.h"

using namespace std::chrono_literals;

namespace {

// The open fields let a test plant a link as if it had been saved earlier, make saving fail, and
// count how often the source asks.
class MemoryLinkStore : public CalendarLinkStore {
public:
    std::optional<QString> link;
    bool failWrites = false;
    int reads = 0;

    QCoro::Task<std::optional<QString>> read() override
    {
        ++reads;
        const auto value = link;
        co_return value;
    }
    QCoro::Task<void> write(QString value) override
    {
        // Thrown inside a coroutine, the error reaches whoever awaits the task; the source turns
        // it into notSaved. The link held before stays as it was.
        if (failWrites)
            throw CalendarLinkStoreError("No keyring is available to keep the calendar link safely.");
        link = value;
        co_return;
    }
    QCoro::Task<void> clear() override
    {
        link.reset();
        co_return;
    }
};

const QByteArray kFeed = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20260301T100000Z\r\nDURATION:PT1H\r\n"
                         "END:VEVENT\r\nEND:VCALENDAR\r\n";
const QString kSecretPath = QStringLiteral("/private/s3cr3t-t0ken/basic.ics");

// Fills the middle with X so that the total is exactly size, which must be at least the 34 bytes
// of the two frame lines. For 10485760 that makes 10485726 filler bytes.
QByteArray calendarOfSize(qsizetype size)
{
    const QByteArray begin = "BEGIN:VCALENDAR\r\n", end = "\r\nEND:VCALENDAR\r\n";
    return begin + QByteArray(size - begin.size() - end.size(), 'X') + end;
}

class IcsBusyTimeSourceTest : public ::testing::Test {
protected:
    IcsBusyTimeSourceTest()
    {
        HttpClient::Options options;
        // Redirects are followed, so the case that is sent on to http is decided by where it
        // leads.
        options.followRedirects = true;
        options.extraCaCertificates = {HttpsFixture::certificate()};
        http = std::make_shared<HttpClient>(options);
        // renew() hands over http, so the client has to exist first.
        renew();
        // The backend is set for the whole process; the destructor takes it out again so that
        // later tests do not write into this fixture's recording.
        CrashReporter::setBackend(breadcrumbs);
        server.setAnswer(kSecretPath, {200, "text/calendar", kFeed});
    }
    ~IcsBusyTimeSourceTest() override { CrashReporter::setBackend(nullptr); }

    // A new source, as after a restart of the process.
    void renew()
    {
        source = std::make_unique<IcsBusyTimeSource>(store, http, &time);
    }

    // The trickling answers outlast a shortened deadline; the others are
    // given the full one, however busy the machine.
    void deadlineFor(const HttpsFixture::Answer &answer) { source->setDeadline(answer.trickleMs > 0 ? 1s : 20s); }

    CalendarLinkResult link(const QString &text) { return runTask(source->setLink(text)); }
    // Asks for the whole of 1 March 2026 in UTC, the day that holds kFeed's single event. Without
    // ids no selection is passed on, which is different from passing an empty set.
    QList<BusyBlock> blocks(std::optional<QSet<QString>> ids = std::nullopt)
    {
        return runTask(source->busyBlocks(QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC),
                                          QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC), ids));
    }

    HttpsFixture server;
    // Declared before source, which is given its address, so the clock is still there when the
    // source is destroyed.
    FakeTime time;
    std::shared_ptr<MemoryLinkStore> store = std::make_shared<MemoryLinkStore>();
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<IcsBusyTimeSource> source;
    std::shared_ptr<RecordingCrashBackend> breadcrumbs = std::make_shared<RecordingCrashBackend>();
    DebugPrintCapture printed;
};

TEST_F(IcsBusyTimeSourceTest, LinkingAnswersByWhatTheLinkGives)
{
    const QString http = QStringLiteral("http://127.0.0.1:%1/feed.ics").arg(server.serverPort());
    struct Case {
        const char *name;
        HttpsFixture::Answer answer;
        CalendarLinkResult expected;
    };
    // The limit is 10 * 1024 * 1024 = 10485760 bytes: exactly that many are accepted, one more is
    // not. The oversized feed is also sent chunked and without a length, where no header announces
    // its size and the limit has to be noticed while the bytes come in.
    const Case cases[] = {
        {"a calendar", {200, "text/calendar", kFeed}, CalendarLinkResult::accepted},
        {"10 MiB exactly", {200, "text/calendar", calendarOfSize(10485760)}, CalendarLinkResult::accepted},
        {"one byte more", {200, "text/calendar", calendarOfSize(10485761)}, CalendarLinkResult::unreachable},
        {"one byte more, chunked",
         {200, "text/calendar", calendarOfSize(10485761), HttpsFixture::Framing::chunked},
         CalendarLinkResult::unreachable},
        {"one byte more, no length",
         {200, "text/calendar", calendarOfSize(10485761), HttpsFixture::Framing::closeDelimited},
         CalendarLinkResult::unreachable},
        {"not found", {404, "text/html", "<html>gone</html>"}, CalendarLinkResult::unreachable},
        {"a large error page", {503, "text/html", calendarOfSize(10485761)}, CalendarLinkResult::unreachable},
        {"cut short of its length",
         {200, "text/calendar", kFeed, HttpsFixture::Framing::contentLength, 0, {}, 100000},
         CalendarLinkResult::unreachable},
        {"trickling past the deadline",
         {200, "text/calendar", kFeed, HttpsFixture::Framing::contentLength, 100},
         CalendarLinkResult::unreachable},
        {"redirected to http", {302, "text/plain", {}, {}, 0, http.toUtf8()}, CalendarLinkResult::unreachable},
        {"an HTML page", {200, "text/html", "<html><body>Sign in</body></html>"}, CalendarLinkResult::notACalendar},
    };
    for (const auto &c : cases) {
        // The source is the same for all cases, so a link saved by an earlier one has to go first;
        // otherwise the check that only accepted links are stored would find it.
        store->link.reset();
        server.setAnswer(QStringLiteral("/feed.ics"), c.answer);
        deadlineFor(c.answer);
        EXPECT_EQ(link(server.url(QStringLiteral("/feed.ics")).toString()), c.expected) << c.name;
        EXPECT_EQ(store->link.has_value(), c.expected == CalendarLinkResult::accepted) << c.name;
    }
    // Each line has to match a whole breadcrumb, which also shows that the status or the limit is
    // told without the address.
    for (const char *line : {"📅 calendar link answered 404", "📅 calendar link answered 503",
                             "📅 calendar feed is larger than 10 MiB"})
        EXPECT_TRUE(breadcrumbs->breadcrumbs.contains(QString::fromUtf8(line))) << line;
}

TEST_F(IcsBusyTimeSourceTest, LinksAreNormalisedOrRefused)
{
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    // Surrounding spaces are dropped, the scheme is recognised in capitals, and webcal becomes
    // https while host, port and path stay. The store receives the rewritten form.
    EXPECT_EQ(link("  WEBCAL://" + hostPort + kSecretPath + "  "), CalendarLinkResult::accepted);
    EXPECT_EQ(store->link, "https://" + hostPort + kSecretPath);
    // Plain http, an address without a host and text without a scheme. These are invalid, unlike a
    // redirect to http, which counts as unreachable.
    for (const QString &bad : {"http://" + hostPort + kSecretPath, QStringLiteral("https:///feed.ics"),
                               QStringLiteral("not a link")})
        EXPECT_EQ(link(bad), CalendarLinkResult::invalid) << bad.toStdString();
    store->failWrites = true;
    renew();
    EXPECT_EQ(link(server.url(kSecretPath).toString()), CalendarLinkResult::notSaved);
}

TEST_F(IcsBusyTimeSourceTest, FeedIsReusedForTenMinutesAndServedStaleForSixHours)
{
    ASSERT_EQ(link(server.url(kSecretPath).toString()), CalendarLinkResult::accepted);
    // Linking downloads the feed itself, and that copy starts the ten minutes.
    EXPECT_EQ(server.requests(kSecretPath), 1);
    time.advance(599s);
    EXPECT_EQ(blocks().size(), 1);
    EXPECT_EQ(server.requests(kSecretPath), 1);
    // The clock is now exactly 600 s past the download: a copy of that age is no longer reused, so
    // a second request follows.
    time.advance(1s);
    EXPECT_EQ(blocks().size(), 1);
    EXPECT_EQ(server.requests(kSecretPath), 2);

    server.setAnswer(kSecretPath, {500, "text/plain", "down"});
    // Counted from the second request, the last one that succeeded. The third request fails and
    // the older copy answers; a minute later, at exactly six hours, it no longer does.
    time.advance(5h + 59min);
    EXPECT_EQ(blocks().size(), 1) << "5 h 59 min after the last good download";
    EXPECT_EQ(server.requests(kSecretPath), 3);
    time.advance(1min);
    EXPECT_TRUE(blocks().isEmpty()) << "6 h after the last good download";
}

TEST_F(IcsBusyTimeSourceTest, SelectionDecidesWhetherTheFeedIsRead)
{
    EXPECT_EQ(runTask(source->access()), CalendarAccess::notDetermined);
    EXPECT_TRUE(blocks().isEmpty());
    store->link = server.url(kSecretPath).toString();
    // The first source has already found the store empty and does not ask again, so only a new one
    // notices the planted link.
    renew();
    EXPECT_EQ(runTask(source->access()), CalendarAccess::granted);

    // An empty set means that no calendar is chosen. The request count of 0 shows that the feed is
    // not even downloaded for it.
    EXPECT_TRUE(blocks(QSet<QString>{}).isEmpty());
    EXPECT_EQ(server.requests(kSecretPath), 0);
    const QList<BusyBlock> expected{{QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC),
                                     QDateTime(QDate(2026, 3, 1), QTime(11, 0), Qt::UTC)}};
    EXPECT_EQ(blocks(QSet<QString>{QStringLiteral("link")}), expected);
    EXPECT_EQ(blocks(), expected);
    // Taken after the source has learnt the link, so hasLink() has to answer from what it already
    // knows.
    const int readsBefore = store->reads;
    runTask(source->hasLink());
    EXPECT_EQ(store->reads, readsBefore) << "the store is read once";
}

TEST_F(IcsBusyTimeSourceTest, LinkNeverAppearsInLogsBreadcrumbsOrErrors)
{
    store->link = server.url(kSecretPath).toString();
    // An error status, a feed over the size limit and one that outlasts its deadline: three ways
    // for a download to fail, each with a message of its own that could carry the address.
    for (const auto &answer : {HttpsFixture::Answer{404, "text/html", "x"},
                               HttpsFixture::Answer{200, "text/calendar", calendarOfSize(10485761)},
                               HttpsFixture::Answer{200, "text/calendar", kFeed, {}, 100}}) {
        server.setAnswer(kSecretPath, answer);
        // A new source holds no copy from the round before, so each answer is really requested.
        renew();
        deadlineFor(answer);
        EXPECT_NO_THROW(blocks());
        EXPECT_EQ(link(server.url(kSecretPath).toString()), CalendarLinkResult::unreachable);
    }
    // An address nobody answers at gives the network library's own error.
    store->link = QStringLiteral("https://127.0.0.1:1/private/s3cr3t-t0ken/basic.ics");
    renew();
    EXPECT_NO_THROW(blocks());

    // With nothing recorded the loop below would pass without checking anything.
    ASSERT_FALSE(breadcrumbs->breadcrumbs.isEmpty());
    // Only the token in the path is looked for; these lines may name the host or the port.
    for (const QString &line : breadcrumbs->breadcrumbs + breadcrumbs->errors + printed.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t"))) << line.toStdString();
}

TEST_F(IcsBusyTimeSourceTest, AReadUnderWayStopsWhenItsFeedIsUnlinked)
{
    // Megabytes of events: long enough to read that it is still going when
    // the link goes.
    server.setAnswer(kSecretPath, {200, "text/calendar", hostile_feed::manyRefusedRules()});
    ASSERT_EQ(link(server.url(kSecretPath).toString()), CalendarLinkResult::accepted);
    // A QCoro task starts running when it is called, so the read is already under way before
    // clearLink() below, although nothing waits for it yet.
    QCoro::Task<QList<BusyBlock>> reading = source->busyBlocks(QDateTime(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC),
                                                               QDateTime(QDate(2025, 6, 2), QTime(0, 0), Qt::UTC));
    runTask(source->clearLink());
    // The task is still driven to its end: a stopped read finishes with an empty list instead of
    // hanging or throwing. Tasks can only be moved, hence std::move.
    EXPECT_TRUE(runTask(std::move(reading)).isEmpty());
    EXPECT_TRUE(breadcrumbs->breadcrumbs.contains(
        QStringLiteral("📅 calendar feed read stopped: nobody waits for it any more")));
}

// A feed the reader finds too complex is never planned from in part: the
// last feed read whole answers instead, the source says so, and every read
// of the same feed answers the same until the feed changes.
TEST_F(IcsBusyTimeSourceTest, AFeedTooComplexToReadWholeKeepsTheLastWholeRead)
{
    const QDateTime from(QDate(2025, 3, 10), QTime(0, 0), Qt::UTC), to = from.addDays(7);
    const auto week = [&] { return runTask(source->busyBlocks(from, to)); };
    const QByteArray whole = hostile_feed::withRealMeeting("");
    const QList<BusyBlock> meeting{{QDateTime(QDate(2025, 3, 13), QTime(14, 0), Qt::UTC),
                                    QDateTime(QDate(2025, 3, 13), QTime(15, 0), Qt::UTC)}};
    // Whoever shows what a read found hears when that turns.
    QList<bool> told;
    // The listener captures told by reference and is removed further down, while told still
    // exists. It records the state it finds at each call, so the list shows both how often and in
    // which direction it turned.
    const quint64 listener = source->addReadListener([&] { told.append(source->feedTooComplex()); });
    server.setAnswer(kSecretPath, {200, "text/calendar", whole});
    ASSERT_EQ(link(server.url(kSecretPath).toString()), CalendarLinkResult::accepted);
    EXPECT_EQ(week(), meeting);
    EXPECT_FALSE(source->feedTooComplex());
    EXPECT_TRUE(told.isEmpty());

    server.setAnswer(kSecretPath, {200, "text/calendar", hostile_feed::thirtyThousandMoves()});
    for (int read = 0; read < 3; ++read) {
        // Advancing by the full freshness time makes each pass download again: one request from
        // linking and three from the loop give the 4 checked below.
        time.advance(std::chrono::seconds(IcsBusyTimeSource::kFreshSeconds));
        EXPECT_EQ(week(), meeting) << "read " << read;
        EXPECT_TRUE(source->feedTooComplex()) << "read " << read;
    }
    EXPECT_EQ(server.requests(kSecretPath), 4);
    EXPECT_EQ(told, QList<bool>{true}) << "told once, when it turned";

    // A new link starts without a last whole read.
    ASSERT_EQ(link(server.url(kSecretPath).toString()), CalendarLinkResult::accepted);
    // The address is the one linked before, yet linking it again drops the meeting kept from the
    // earlier read.
    EXPECT_TRUE(week().isEmpty());
    EXPECT_TRUE(source->feedTooComplex());

    server.setAnswer(kSecretPath, {200, "text/calendar", whole});
    time.advance(std::chrono::seconds(IcsBusyTimeSource::kFreshSeconds));
    EXPECT_EQ(week(), meeting);
    EXPECT_FALSE(source->feedTooComplex());
    // The new link's first read turned it again.
    EXPECT_EQ(told, (QList<bool>{true, true, false}));

    source->removeReadListener(listener);
    server.setAnswer(kSecretPath, {200, "text/calendar", hostile_feed::thirtyThousandMoves()});
    time.advance(std::chrono::seconds(IcsBusyTimeSource::kFreshSeconds));
    EXPECT_EQ(week(), meeting);
    EXPECT_TRUE(source->feedTooComplex());
    EXPECT_EQ(told.size(), 3) << "a listener that left hears nothing";
}

// A feed whose gzip stream is cut before its end is no feed: the copy
// downloaded before stays in use, all its events with it.
TEST(IcsBusyTimeSourceTransfer, ACutFeedNeverReplacesTheWholeOne)
{
    RawHttpFixture server;
    HttpClient::Options options;
    options.allowLoopbackHttp = true;
    auto store = std::make_shared<MemoryLinkStore>();
    // Planted directly, so no linking download takes place and the first blocks() call makes the
    // first request.
    store->link = server.url().toString();
    FakeTime time;
    IcsBusyTimeSource source(store, std::make_shared<HttpClient>(options), &time);
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    const auto blocks = [&] { return runTask(source.busyBlocks(from, from.addDays(1))); };

    QByteArray feed = "BEGIN:VCALENDAR\r\n";
    // Four events an hour long, each with 400 bytes of description. A feed read in part would show
    // up as fewer than four blocks.
    for (const char *hour : {"08", "10", "12", "14"})
        feed += "BEGIN:VEVENT\r\nDTSTART:20260301T" + QByteArray(hour) + "0000Z\r\nDURATION:PT1H\r\nDESCRIPTION:"
              + QByteArray(hour).repeated(200) + "\r\nEND:VEVENT\r\n";
    feed += "END:VCALENDAR\r\n";
    server.setAnswer(RawHttpFixture::answer("Content-Length: " + QByteArray::number(feed.size()) + "\r\n", feed));
    ASSERT_EQ(blocks().size(), 4);

    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    // deflateBound is asked after this setup, so the buffer is large enough for the single deflate
    // call with Z_FINISH.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray gzip(int(deflateBound(&stream, uLong(feed.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(feed.data());
    stream.avail_in = uInt(feed.size());
    stream.next_out = reinterpret_cast<Bytef *>(gzip.data());
    stream.avail_out = uInt(gzip.size());
    deflate(&stream, Z_FINISH);
    gzip.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    // Content-Length below gives the size of the cut data, so by HTTP's count the answer is
    // complete. Only the gzip stream shows that its end is lacking.
    const QByteArray cut = gzip.left(gzip.size() * 2 / 3);
    server.setAnswer(RawHttpFixture::answer(
        "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(cut.size()) + "\r\n", cut));
    time.advance(std::chrono::seconds(IcsBusyTimeSource::kFreshSeconds));
    EXPECT_EQ(blocks().size(), 4);
    EXPECT_EQ(server.answered(), 2);

    // An answer without a length that ends when the connection closes, cut
    // after half its events: it lacks END:VCALENDAR, so it is no feed either.
    server.setAnswer(RawHttpFixture::answer("Connection: close\r\n", feed.left(feed.indexOf("BEGIN:VEVENT\r\nDTSTART:20260301T12"))));
    time.advance(std::chrono::seconds(IcsBusyTimeSource::kFreshSeconds));
    EXPECT_EQ(blocks().size(), 4);
    EXPECT_EQ(server.answered(), 3);
    // The server still sends the cut answer, so the refresh reports failure even though an older
    // copy goes on serving.
    EXPECT_FALSE(runTask(source.refresh()));
}

} // namespace
