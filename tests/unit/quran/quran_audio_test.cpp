/*
 * Checks where a reciter's audio addresses and timings come from, and how failures reach the
 * caller and the debug output. A test builds its repository through the fixture, sets the fixture
 * server's answer when the service is to be asked, then runs the fetch. The server's request log
 * tells whether the answer came over the network or from the installed pack. A last test leaves
 * the repository out and checks that the fixture server itself answers byte ranges.
 */
#include <gtest/gtest.h>

#include "data/repositories/quran/quran_repository.h"
#include "debug_print_capture.h"
#include "domain/models/quran/quran_record_errors.h"
#include "http/http_client.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_fixture_server.h"
#include "task_wait.h"

namespace {

using Host = QuranFixtureServer::Host;

class QuranAudioTest : public testing::Test {
protected:
    void SetUp() override { fixture.ready(); }

    QuranRepository &repository(QuranSources sources)
    {
        // Replaces the repository of an earlier call, so a reference returned before is no longer
        // valid afterwards.
        m_repository = std::make_unique<QuranRepository>(fixture.pack, std::move(sources));
        return *m_repository;
    }
    QuranRepository &repository() { return repository(server.sources()); }

    void answerTimings(qint64 reciter, QuranFixtureServer::Answer answer)
    {
        server.setAnswer(Host::audioService, QuranFixtureServer::timingsPath(reciter), std::move(answer));
    }

    // The failure's text, or "" when the call succeeded.
    QString failureOf(qint64 reciter, int chapter)
    {
        try {
            // Uses the stored repository, so a test must have called repository() first.
            runTask(m_repository->fetchAudioTimings(reciter, chapter));
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    // The repository is declared after these members and therefore destroyed before them, while
    // the pack and the server it was built on still exist.
    InstalledQuranFixture fixture;
    QuranFixtureServer server;
    DebugPrintCapture debug;

private:
    std::unique_ptr<QuranRepository> m_repository;
};

TEST_F(QuranAudioTest, TheReciterIdChoosesTheSource)
{
    auto &quran = repository();
    answerTimings(9999, {200, QuranFixtureServer::audioFilesBody(server.baseUrl(Host::chapterAudio).toString() +
                                                                 "/a/002.mp3")});
    const ChapterAudioFile served = runTask(quran.fetchAudioTimings(9999, 2));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().host, Host::audioService);
    EXPECT_EQ(server.requests().first().target,
              QuranFixtureServer::timingsPath(9999) + "?" + QuranFixtureServer::timingsQuery(2));
    EXPECT_TRUE(served.audioUrl.endsWith("/a/002.mp3"));

    // 10000 is imported (and not in the pack); 200 is the special reciter.
    EXPECT_EQ(failureOf(10000, 2), QStringLiteral("No element"));
    const ChapterAudioFile special = runTask(quran.fetchAudioTimings(200, 1));
    // Still the one request made for 9999: neither the imported id nor the special reciter asks
    // the timings service.
    EXPECT_EQ(server.requests().size(), 1);
    ASSERT_EQ(special.verseAudioUrls.size(), 7);
    // Surah and ayah are padded to three digits each and joined, so 1:1 becomes 001001.
    EXPECT_EQ(special.verseAudioUrls.first(),
              server.baseUrl(Host::ayahAudio).toString() + "/data/special_reciter/001001.mp3");
    EXPECT_EQ(special.audioUrl, special.verseAudioUrls.first());
    ASSERT_EQ(special.verseTimings.size(), 7);
    EXPECT_EQ(special.verseTimings.first().verseKey, QStringLiteral("1:1"));
    EXPECT_EQ(special.verseTimings.first().segments.size(), 5);
    // The raw list keeps its five segments; validSegments() leaves one out. Code that highlights
    // words should count on the second list, not the first.
    EXPECT_EQ(special.verseTimings.first().validSegments().size(), 4);
}

TEST_F(QuranAudioTest, ImportedReciterAddressesComeFromTheirFolders)
{
    auto &quran = repository();
    const ChapterAudioFile perAyah = runTask(quran.fetchAudioTimings(10001, 2));
    // Surah 2 has 286 ayahs, hence one address for each and 002286 as the last.
    ASSERT_EQ(perAyah.verseAudioUrls.size(), 286);
    EXPECT_EQ(perAyah.verseAudioUrls.last(),
              server.baseUrl(Host::ayahAudio).toString() + "/data/imported_ayah/002286.mp3");
    EXPECT_EQ(perAyah.audioUrl, perAyah.verseAudioUrls.first());
    EXPECT_TRUE(perAyah.audioUrl.endsWith("/data/imported_ayah/002001.mp3"));
    EXPECT_EQ(perAyah.id, 10001);
    EXPECT_TRUE(perAyah.verseTimings.isEmpty());

    const ChapterAudioFile perChapter = runTask(quran.fetchAudioTimings(10002, 2));
    EXPECT_EQ(perChapter.audioUrl,
              server.baseUrl(Host::chapterAudio).toString() + "/v1/quran/audio-url/imported_chapter/002.mp3");
    // One file serves the whole surah, so the per-ayah list stays empty and audioUrl alone carries
    // the address.
    EXPECT_TRUE(perChapter.verseAudioUrls.isEmpty());
    EXPECT_TRUE(perChapter.verseTimings.isEmpty());

    EXPECT_EQ(failureOf(10003, 2), QStringLiteral("This reciter is currently unavailable."));
    EXPECT_EQ(failureOf(10004, 2), QStringLiteral("This reciter is currently unavailable."));
    // Chapter 115 lies past the last surah, 114, and fails with a different text than an
    // unavailable reciter does.
    EXPECT_EQ(failureOf(10001, 115), QStringLiteral("No element"));
    // Imported addresses are put together from the folder name, so even the successful fetches
    // above cost no request.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(QuranAudioTest, TheServicesFailuresAreReportedAndPassedOn)
{
    auto &quran = repository();
    const QByteArray goodFile = QuranFixtureServer::audioFilesBody("https://audio.example/7/002.mp3");
    // An empty failure text means that the wording is left open: the call must still fail with
    // some message.
    struct Case {
        const char *name;
        QuranFixtureServer::Answer answer;
        QString failure;
    } cases[] = {
        {"not found", {404, "{}"}, "Failed to fetch audio timings: 404"},
        {"no files", {200, R"({"audio_files":[]})"}, "No audio files found for chapter 2"},
        {"no list", {200, R"({"files":[]})"}, "audio_files is not a list"},
        {"not json", {200, "<html>"}, ""},
        {"file address", {200, QuranFixtureServer::audioFilesBody("file:///etc/passwd")}, ""},
        {"plain http elsewhere", {200, QuranFixtureServer::audioFilesBody("http://audio.example/002.mp3")}, ""},
        {"oversized", {200, goodFile + QByteArray(3 * 1024 * 1024, ' ')}, ""},
        {"cut short", {.status = 200, .body = goodFile, .truncate = true}, ""},
    };
    for (const Case &c : cases) {
        // The output is cleared for each case, so the comparison below proves exactly one line,
        // carrying the same text as the exception.
        debug.clear();
        answerTimings(7, c.answer);
        const QString failure = failureOf(7, 2);
        EXPECT_FALSE(failure.isEmpty()) << c.name;
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(failure, c.failure) << c.name;
        }
        EXPECT_EQ(debug.lines(), QStringList{"Error fetching audio timings: " + failure}) << c.name;
    }
    // The cut short answer is still set from the last case, which shows that the caller receives
    // the HTTP error's own type.
    EXPECT_THROW(runTask(quran.fetchAudioTimings(7, 2)), HttpError);

    // The oversized and cut short cases used this same body, so its success shows that size and
    // truncation made them fail, not the content. It also shows that earlier failures leave
    // nothing behind in the repository.
    answerTimings(7, {200, goodFile});
    EXPECT_EQ(runTask(quran.fetchAudioTimings(7, 2)).audioUrl, QStringLiteral("https://audio.example/7/002.mp3"));
}

TEST_F(QuranAudioTest, AStalledServiceEndsAtTheTimeLimit)
{
    QuranSources sources = server.sources();
    // Short enough to keep the test quick; the stalled answer would otherwise hold the fetch until
    // the usual limit.
    sources.audioTimingsTimeout = std::chrono::milliseconds(300);
    auto &quran = repository(sources);
    answerTimings(7, {.status = 200, .body = QuranFixtureServer::audioFilesBody("https://a.example/1.mp3"),
                      .stall = true});
    EXPECT_THROW(runTask(quran.fetchAudioTimings(7, 1)), HttpError);
    EXPECT_EQ(debug.count("Error fetching audio timings: "), 1);
}

TEST_F(QuranAudioTest, UnsetHostsSendNothing)
{
    // Default sources name no hosts. Each kind of reciter fails in its own way: the service and
    // the special reciter print their own line, and the imported one is reported as unavailable.
    auto &quran = repository(QuranSources{});
    EXPECT_FALSE(failureOf(7, 1).isEmpty());
    EXPECT_EQ(debug.count("Error fetching audio timings: "), 1);
    EXPECT_EQ(failureOf(10001, 1), QStringLiteral("This reciter is currently unavailable."));
    EXPECT_FALSE(failureOf(200, 1).isEmpty());
    EXPECT_EQ(debug.count("Error fetching special reciter timings: "), 1);
    EXPECT_TRUE(server.requests().isEmpty());
    (void)quran;
}

TEST(QuranFixtureServerRanges, MediaAnswersByteRanges)
{
    QuranFixtureServer server;
    server.setAnswer(Host::ayahAudio, "/data/a/001001.mp3", {.status = 200, .body = "0123456789",
                                                              .contentType = "audio/mpeg", .ranges = true});
    HttpClient::Options options;
    // The fixture server speaks plain HTTP on the loopback address, which this client has to be
    // told to accept.
    options.allowLoopbackHttp = true;
    HttpClient client(options);
    HttpRequest request;
    request.url = QUrl(server.baseUrl(Host::ayahAudio).toString() + "/data/a/001001.mp3");
    // Both ends of a byte range are included, so 2-5 is four bytes, and the reply names the full
    // length of 10 after the slash.
    request.headers = {{"Range", "bytes=2-5"}};
    const HttpResponse partial = runTask(client.send(request));
    EXPECT_EQ(partial.status, 206);
    EXPECT_EQ(partial.body, QByteArray("2345"));
    EXPECT_EQ(partial.header("content-range"), QByteArray("bytes 2-5/10"));
    EXPECT_EQ(server.requests().last().headers.value("range"), QByteArray("bytes=2-5"));
}

} // namespace
