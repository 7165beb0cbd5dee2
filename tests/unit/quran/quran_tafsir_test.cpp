/*
 * Runs the tafsir service against a local server that plays both the main service and its mirror.
 * A fetch checks the verse key, looks in a cache kept per source, asks the main service, and turns
 * to the mirror when that gives nothing usable. Tests register answers by exact path, then read
 * the returned text and count the logged requests, which tells a cached answer from a fetched one.
 * Failures are mostly compared as text through outcome().
 */
#include <gtest/gtest.h>

#include <QTcpServer>

#include "data/services/quran/quran_tafsir_service.h"
#include "debug_print_capture.h"
#include "domain/models/quran/quran_record_errors.h"
#include "quran/quran_fixture_server.h"
#include "task_wait.h"

namespace {

using Host = QuranFixtureServer::Host;
using Answer = QuranFixtureServer::Answer;

// Answers are found by exact path, so this must match what the service builds; the owner part has
// to equal the tafsirMirrorOwner set in the fixture.
const QString kMirrorRoot = QStringLiteral("/gh/mirror-owner/tafsir_api@22792639604f783a54138e07c83811654479b7a4/tafsir/");

class Tafsir : public testing::Test {
protected:
    Tafsir()
    {
        QuranSources sources = server.sources();
        sources.tafsirMirrorOwner = QStringLiteral("mirror-owner");
        // Source 169 gets a title and a slug, 14 only a slug, so both the configured title and the
        // fallback one can be checked.
        sources.tafsirNames.insert(169, {QStringLiteral("Commentary One"), QStringLiteral("en-commentary-one")});
        sources.tafsirNames.insert(14, {QString(), QStringLiteral("ar-commentary-one")});
        // Short, so that a test of an answer that comes too late stays quick. The byte limit below
        // is small for the same kind of reason: an 8192-byte text is enough to pass it.
        sources.tafsirTimeout = std::chrono::milliseconds(300);
        sources.maxTafsirBytes = 4096;
        service = std::make_unique<QuranTafsirService>(sources);
        // Picked by position: the first source is 169 and the fifth is 14.
        english = service->sources().at(0);
        arabic = service->sources().at(4);
    }

    static QString primaryPath(qint64 id, const QString &key)
    {
        return QStringLiteral("/api/v4/tafsirs/%1/by_ayah/%2").arg(id).arg(key);
    }
    static QByteArray primaryBody(const QByteArray &text)
    {
        // The text goes in unescaped, so it must already be valid inside a JSON string. The
        // resource id stays 169 even in answers registered for source 14.
        return R"({"tafsirs":[{"resource_id":169,"text":")" + text + R"("}]})";
    }
    void answerPrimary(const QString &key, Answer answer, qint64 id = 169)
    {
        server.setAnswer(Host::quranApi, primaryPath(id, key), std::move(answer));
    }
    void answerMirror(const QString &chapterAndAyah, Answer answer, const QString &slug = "en-commentary-one")
    {
        // The mirror's path separates chapter and ayah with a slash, "2/255", where the main
        // service takes the key "2:255".
        server.setAnswer(Host::tafsirMirror, kMirrorRoot + slug + "/" + chapterAndAyah + ".json", std::move(answer));
    }
    // The failure's text, or the tafsir when there was none.
    QString outcome(const QString &key, const QuranTafsirSource &source)
    {
        try {
            return runTask(service->fetch(key, source));
        } catch (const std::exception &error) {
            return QStringLiteral("failed: ") + QString::fromUtf8(error.what());
        }
    }

    // Declared before the service, so it is destroyed after it and outlives whatever the service
    // still holds.
    QuranFixtureServer server;
    DebugPrintCapture debug;
    std::unique_ptr<QuranTafsirService> service;
    QuranTafsirSource english;
    QuranTafsirSource arabic;
};

TEST_F(Tafsir, NineSourcesInTheirOrderNamedByConfiguration)
{
    const QList<QuranTafsirSource> sources = service->sources();
    QList<qint64> ids;
    QStringList languages;
    for (const QuranTafsirSource &source : sources) {
        ids << source.id;
        languages << source.language;
    }
    EXPECT_EQ(ids, (QList<qint64>{169, 168, 381, 817, 14, 91, 94, 92, 93}));
    EXPECT_EQ(languages.count("English"), 4);
    EXPECT_EQ(languages.mid(4), QStringList(5, "Arabic"));
    EXPECT_EQ(sources[0].title, "Commentary One");
    // A source without a configured title is named by its id; an empty title, as for 14 below,
    // counts as none.
    EXPECT_EQ(sources[1].title, "Tafsir 168");
    EXPECT_EQ(sources[4].title, "Tafsir 14");
    EXPECT_EQ(sources[4].slug, "ar-commentary-one");
    EXPECT_EQ(QuranTafsirSource::kDefaultId, sources[0].id);
}

TEST_F(Tafsir, KeepsTheLastTwoHundredMostRecentlyUsed)
{
    // Ayahs 1 to 200 fill the cache. Reading 2:1 again makes 2:2 the least recently used, so
    // fetching 2:201 pushes out 2:2 while 2:1 stays. Dropping by age of entry instead would lose
    // 2:1.
    for (int ayah = 1; ayah <= 201; ++ayah)
        answerPrimary(QStringLiteral("2:%1").arg(ayah), {200, primaryBody("text " + QByteArray::number(ayah))});
    for (int ayah = 1; ayah <= 200; ++ayah)
        runTask(service->fetch(QStringLiteral("2:%1").arg(ayah), english));
    server.clearLog();

    EXPECT_EQ(outcome("2:1", english), "text 1");
    EXPECT_TRUE(server.requests().isEmpty());
    runTask(service->fetch("2:201", english));
    EXPECT_EQ(outcome("2:1", english), "text 1");
    // The one request is for 2:201; 2:1 came from the cache. Asking for 2:2 then makes the second.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(outcome("2:2", english), "text 2");
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(Tafsir, OnlyAnAyahsNumbersReachARequest)
{
    // Covers wrong shape, numbers just out of range (chapter 115, ayah 287 of a chapter with 286),
    // a leading sign and a percent escape. All must fail before either host is asked.
    for (const char *key : {"2:255:1", "255", "2:x", "0:1", "115:1", "2:287", "+2:1", "2:25%2F"})
        EXPECT_EQ(outcome(QString::fromLatin1(key), english), "failed: Invalid verse key.") << key;
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Tafsir, TheMirrorServesWhenTheServiceGivesNothing)
{
    // A well-formed answer with an empty list is no error, so the mirror is used and nothing is
    // printed. The late answer further down does print a line.
    answerPrimary("2:255", {200, R"({"tafsirs":[]})"});
    answerMirror("2/255", {200, R"({"content":"<p>From the mirror</p>"})"});
    EXPECT_EQ(outcome("2:255", english), "From the mirror");
    EXPECT_TRUE(debug.lines().isEmpty());
    const QString requested = server.requests().first().target;
    EXPECT_EQ(requested, primaryPath(169, "2:255"));
    EXPECT_EQ(server.requests().first().headers.value("accept"), "application/json");

    answerPrimary("2:256", {200, primaryBody("late"), "application/json", 0, true});
    // When the mirror sends both fields, "text" wins over "content".
    answerMirror("2/256", {200, R"({"text":"On time","content":"other"})"});
    EXPECT_EQ(outcome("2:256", english), "On time");
    EXPECT_EQ(debug.count("⚠️ Tafsir service failed: "), 1);

    // Larger than allowed while it streams: the service gave nothing usable.
    answerPrimary("2:257", {200, primaryBody(QByteArray(8192, 'a'))});
    answerMirror("2/257", {200, R"({"text":"Small"})"});
    EXPECT_EQ(outcome("2:257", english), "Small");
}

TEST_F(Tafsir, NothingFromEitherFailsAndIsAskedForAgain)
{
    // The main service has no answer set for this ayah. The mirror's "text" is present but empty,
    // and that must not make the service fall back to "content".
    answerMirror("2/255", {200, R"({"text":"","content":"not taken"})"});
    EXPECT_EQ(outcome("2:255", english), "failed: Tafsir could not be loaded.");
    // One request to each host. The second fetch doubles the count, which shows that a failure is
    // not cached.
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(outcome("2:255", english), "failed: Tafsir could not be loaded.");
    EXPECT_EQ(server.requests().size(), 4);

    // Offline: both hosts refuse the connection.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    QuranSources offline = server.sources();
    offline.quranApi = QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(closed.serverPort()));
    offline.tafsirCdn = QUrl(QStringLiteral("http://127.0.0.1:%1/cdn").arg(closed.serverPort()));
    offline.tafsirMirrorOwner = QStringLiteral("mirror-owner");
    offline.tafsirNames.insert(169, {QString(), QStringLiteral("en-commentary-one")});
    closed.close();
    QuranTafsirService unreachable(offline);
    // Checks the exception's type, which outcome() would hide by turning it into text.
    EXPECT_THROW(runTask(unreachable.fetch("2:255", unreachable.sources().first())), QuranStateError);
}

TEST_F(Tafsir, EachSourceIsCachedApart)
{
    answerPrimary("2:255", {200, primaryBody("English")});
    // Same ayah, other source: were the cache keyed by ayah alone, the Arabic fetch would return
    // the English text. The third fetch adds no request.
    answerPrimary("2:255", {200, primaryBody("Arabic")}, 14);
    EXPECT_EQ(outcome("2:255", english), "English");
    EXPECT_EQ(outcome("2:255", arabic), "Arabic");
    EXPECT_EQ(outcome("2:255", english), "English");
    EXPECT_EQ(server.requests().size(), 2);
}

TEST(TafsirText, HtmlBecomesPlainText)
{
    // Entities are decoded once, so "&amp;lt;" ends as "&lt;" and not "<". Tags match in either
    // case, a run of closing paragraphs shrinks to one blank line, and breaks at the end are
    // trimmed.
    const std::pair<const char *, const char *> cases[] = {
        {"<p>A&amp;B</p><p>C</p>", "A&B\n\nC"},
        {"x<BR/>y", "x\ny"},
        {"a</p></p></p></p></p>b", "a\n\nb"},
        {"a \t  b", "a b"},
        {"&amp;lt;", "&lt;"},
        {"<h2 class=\"t\">Title</H2><div>&quot;q&quot; &#39;s&apos;&nbsp;&gt;</div>", "Title\n\n\"q\" 's' >"},
    };
    for (const auto &[html, text] : cases)
        EXPECT_EQ(QuranTafsirService::stripHtml(QString::fromUtf8(html)), QString::fromUtf8(text)) << html;
}

} // namespace
