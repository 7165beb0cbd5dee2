/*
 * Drives SearchResultsModel against three sources: hadith rows from a backend fixture, du'as from
 * a pack in a temporary folder and Quran hits from a fixture server. A test takes either the real
 * source functions or instant in-memory ones, hands them to a model that runs on a hand-moved
 * clock, searches, and reads back state, tab labels, counts and rows. The hadith and du'a sources
 * log the text they are given, so a test can count requests as well as results. Preferences and
 * the backend client are shared across the process, so the fixture sets them up before a test and
 * resets them after it.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include <QCoroSignal>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/repositories/dua_repository.h"
#include "debug_print_capture.h"
#include "dua_pack_fixture.h"
#include "fake_time.h"
#include "gate_signal.h"
#include "preferences/preferences.h"
#include "quran/quran_fixture_server.h"
#include "screens/search_results_model.h"
#include "task_wait.h"
#include "../library/fake_library_navigator.h"

namespace {

using namespace std::chrono_literals;
using Host = QuranFixtureServer::Host;

// The id doubles as the hadith number, so one integer is enough to tell fixture rows apart.
QJsonObject searchHadithRow(qint64 id, const QString &collection, const QString &text, const QString &status)
{
    return {{"id", id},         {"collection", collection}, {"hadith_number", id},
            {"english_text", text}, {"status", status},     {"source", "fixture"}};
}

// The Arabic text is the same for every hit; tests vary the key and the translation, and edit the
// returned object when they need a missing key or several translations.
QJsonObject verse(const QString &key, const QString &translation)
{
    return {{"verse_key", key}, {"text", QStringLiteral("بِسْمِ")},
            {"translations", QJsonArray{QJsonObject{{"text", translation}}}}};
}

// The search over the backend fixture (a few hadith rows), the fixture du'a
// pack and the Quran fixture server, each source recording the text it got.
class SearchEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before a model is built, because a new model reads its recent searches from
        // the shared preferences.
        Preferences::setShared(&preferences);
        backend.defineTable("hadiths_detailed");
        // Both texts contain "forgive", so a search for that word counts two hadiths. The second
        // row also has an empty collection.
        backend.seed("hadiths_detailed",
                     {searchHadithRow(1, "sahih bukhari", "Forgive one another, for Allah forgives", "Sahih"),
                      searchHadithRow(2, "", "Whoever does not forgive is not forgiven", "Hasan")});
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        duaRepository = std::make_shared<DuaRepository>(pack.service());
        quranSources = quran.sources();
        // The stalled answer in the failing-service test runs into this deadline. searchQuran is
        // not handed the fake clock, so the wait costs real time and is kept short.
        quranSources.searchTimeout = 300ms;
        quran.setAnswer(Host::quranApi, QuranFixtureServer::kSearchPath,
                        {200, QuranFixtureServer::searchBody({verse("2:255", "Forgive us, our Lord")})});
    }
    void TearDown() override
    {
        // The client is a singleton: without the reset the next test would start with this
        // fixture's address and session.
        BackendClient::instance().resetForTests();
        // The shared pointer refers to a member of this fixture, so it is cleared before that
        // member is destroyed.
        Preferences::setShared(nullptr);
    }

    // The real sources, each call recorded; the du'a source fails while duasDown.
    SearchSources realSources()
    {
        SearchSources sources;
        sources.hadithRows = [this](QString text) {
            hadithTexts << text;
            return searchHadithRows(BackendClient::instance(), text);
        };
        // The text is taken by value so that it lives in the coroutine frame across the await. The
        // captures do not: a coroutine lambda reaches them through the closure, which must
        // therefore outlive the running task.
        sources.duas = [this](QString text) -> QCoro::Task<QList<Dua>> {
            duaTexts << text;
            // Thrown inside a coroutine, so the error is kept in the task and surfaces where the
            // task is awaited, not where the source is called. The flag is read on each call,
            // which lets a test bring the source back before a retry.
            if (duasDown)
                throw std::runtime_error("ContentPackService(duas).ensureReady() must complete before use.");
            QCoro::Task<QList<Dua>> searching = duaRepository->searchDuas(text);
            co_return co_await std::move(searching);
        };
        sources.quran = [this](QString text) { return searchQuran(nullptr, quranSources, text); };
        return sources;
    }
    // Sources that answer at once: one hadith and one du'a naming the text,
    // and one verse.
    SearchSources instantSources()
    {
        SearchSources sources;
        sources.hadithRows = [this](QString text) -> QCoro::Task<QJsonArray> {
            hadithTexts << text;
            co_return QJsonArray{searchHadithRow(7, "sahih muslim", "about " + text, "Sahih")};
        };
        sources.duas = [this](QString text) -> QCoro::Task<QList<Dua>> {
            duaTexts << text;
            Dua dua;
            dua.id = 5;
            dua.category = "1. Morning";
            dua.translation = "du'a about " + text;
            co_return QList<Dua>{dua};
        };
        sources.quran = [](QString text) -> QCoro::Task<QList<QuranSearchHit>> {
            // The key ends in the length of the text, so "patience" gives 1:8 and a card can be
            // matched to the query that produced it.
            co_return QList<QuranSearchHit>{{"1:" + QString::number(text.size()), "", {"verse " + text}}};
        };
        return sources;
    }
    // The model takes its timing from the fixture's clock, so the typing delay passes only when a
    // test calls time.advance.
    std::unique_ptr<SearchResultsModel> model(SearchSources sources)
    {
        return std::make_unique<SearchResultsModel>(std::move(sources), time, navigator);
    }
    // Reads the visible list, which depends on the chosen tab: under All one hit per source gives
    // quran, hadith, dua, while under Duas only dua is left.
    static QStringList kinds(SearchResultsModel &m)
    {
        QStringList list;
        for (int row = 0; row < m.results()->rowCount(); ++row)
            list << m.results()->value(row, SearchResultListModel::KindRole).toString();
        return list;
    }

    // Declared first because preferences and pack build their paths from it. Members are destroyed
    // in reverse order, so the directory also outlives the objects that use it.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    BackendFixture backend;
    DuaFixturePack pack{folder.filePath("pack")};
    std::shared_ptr<DuaRepository> duaRepository;
    QuranFixtureServer quran;
    QuranSources quranSources;
    FakeTime time;
    std::shared_ptr<FakeLibraryNavigator> navigator = std::make_shared<FakeLibraryNavigator>();
    QStringList hadithTexts;
    QStringList duaTexts;
    bool duasDown = false;
};

TEST_F(SearchEngineTest, TypingIsDebouncedAndATileSearchesAtOnceAndOnceMore)
{
    auto search = model(instantSources());
    search->setQuery("pat");
    time.advance(200ms);
    search->setQuery("pati");
    // This is 599 ms after "pat" and 399 ms after "pati". Had the second keystroke not restarted
    // the 400 ms wait, a request for "pat" would already have gone out.
    time.advance(399ms);
    EXPECT_TRUE(hadithTexts.isEmpty());
    time.advance(1ms);
    EXPECT_EQ(hadithTexts, QStringList{"pati"});

    // Choosing a tile searches at once, and the changed query also starts the typing delay, so the
    // same text is requested a second time 400 ms later.
    search->chooseSuggestion(3);
    EXPECT_EQ(search->query(), "Patience");
    EXPECT_EQ(hadithTexts, (QStringList{"pati", "patience"}));
    time.advance(400ms);
    EXPECT_EQ(hadithTexts, (QStringList{"pati", "patience", "patience"}));
    EXPECT_EQ(navigator->events.first(), "tick");

    // A field of blanks goes back to the initial state without a request.
    search->setQuery("   ");
    time.advance(400ms);
    EXPECT_EQ(hadithTexts.size(), 3);
    EXPECT_EQ(search->state(), SearchResultsModel::Initial);
    EXPECT_FALSE(search->showTabs());
}

// One query takes two forms: trimmed and lower-cased for the sources, untouched for the recent
// list and the no-results text.
TEST_F(SearchEngineTest, TheTrimmedLowerCaseTextGoesToAllThreeSourcesAndTheQueryIsKeptAsTyped)
{
    auto search = model(realSources());
    runTask(search->performSearch("  Patience "));
    EXPECT_EQ(hadithTexts, QStringList{"patience"});
    EXPECT_EQ(duaTexts, QStringList{"patience"});
    const QList<FixtureCondition> conditions = BackendFixture::orConditions(backend.requestsTo("/rest/v1/hadiths_detailed").last());
    // One condition for each searched column. The stars around the value are wildcards, so the
    // word may stand anywhere in the column.
    ASSERT_EQ(conditions.size(), 8);
    for (const FixtureCondition &condition : conditions)
        EXPECT_EQ(condition.value, "*patience*");
    ASSERT_EQ(quran.requests().size(), 1);
    EXPECT_EQ(quran.requests().last().target, "/api/v4/search?q=patience&size=20&language=en&page=1");
    EXPECT_EQ(quran.requests().last().headers.value("accept"), "application/json");

    // The Quran's one verse does not mention it: the verse shows, the excerpt is plain.
    EXPECT_EQ(search->state(), SearchResultsModel::Results);
    EXPECT_EQ(search->recentSearches(), QStringList{"  Patience "});
    EXPECT_TRUE(search->noResultsText().contains("\"  Patience \"."));
    runTask(search->performSearch("Patience"));
    // Recent entries are compared as typed, so the two spellings, with and without blanks, stay as
    // separate entries although both sent "patience" to the sources.
    EXPECT_EQ(search->recentSearches(), (QStringList{"Patience", "  Patience "}));
    EXPECT_EQ(preferences.getStringList("recent_searches"), search->recentSearches());

    // A "+" is text, not a blank.
    runTask(search->performSearch("a+b"));
    // A server decoding a query string may read a bare plus as a space, so it has to travel as
    // %2B.
    EXPECT_EQ(quran.requests().last().target, "/api/v4/search?q=a%2Bb&size=20&language=en&page=1");
}

TEST_F(SearchEngineTest, RecentSearchesKeepEightMostRecentFirstWithoutRepeats)
{
    auto search = model(instantSources());
    // Nine searches go into a list that holds eight, so q1, the oldest, falls off the end.
    for (int i = 1; i <= 9; ++i)
        runTask(search->performSearch("q" + QString::number(i)));
    EXPECT_EQ(search->recentSearches(), (QStringList{"q9", "q8", "q7", "q6", "q5", "q4", "q3", "q2"}));
    // Repeating q5 moves it to the front instead of adding an entry: the list still has eight and
    // nothing is pushed out.
    runTask(search->performSearch("q5"));
    EXPECT_EQ(search->recentSearches(), (QStringList{"q5", "q9", "q8", "q7", "q6", "q4", "q3", "q2"}));
    search->removeRecent("q9");
    EXPECT_EQ(preferences.getStringList("recent_searches")->size(), 7);
    search->clearRecent();
    // Clearing removes the key itself rather than storing an empty list.
    EXPECT_FALSE(preferences.containsKey("recent_searches"));
    // A second model starts from the store, not from the first model's memory, so this shows that
    // the clearing was persisted.
    EXPECT_EQ(model(instantSources())->recentSearches(), QStringList());
}

TEST_F(SearchEngineTest, FilterSyntaxInTheQueryStaysInsideEachCondition)
{
    // Contains the comma, brackets, dots, quote, backslash and wildcards that carry meaning in an
    // or-filter or a pattern. Unescaped, the comma or bracket would end one condition and start
    // another. The text is already lower case without outer blanks, so the expected value is
    // exactly this string.
    const QString hostile = QStringLiteral("x,id.eq.1),or(status.eq.\"\\*%");
    auto search = model(realSources());
    runTask(search->performSearch(hostile));
    const QList<FixtureCondition> conditions = BackendFixture::orConditions(backend.requestsTo("/rest/v1/hadiths_detailed").last());
    // The order matters too: conditions are compared with this list position by position.
    const QStringList columns{"english_text",    "arabic_text", "english_narrator", "chapter_english",
                              "heading_english", "status",      "collection",       "source"};
    ASSERT_EQ(conditions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(conditions[i].column, columns[i]);
        EXPECT_EQ(conditions[i].op, "ilike");
        EXPECT_EQ(conditions[i].value, "*" + hostile + "*");
    }
    EXPECT_FALSE(search->hadithNotice()) << "the backend took the query";
}

TEST_F(SearchEngineTest, AFailingQuranServiceLeavesTheOtherResults)
{
    // Three kinds of failure: an error status, an answer that stalls until the timeout, and a
    // success status whose body is not JSON. Each has to end as zero Quran hits.
    const QuranFixtureServer::Answer failures[] = {
        {500, "{}"},
        // Past the deadline: the host sends half its answer and no more.
        {.status = 200, .body = QuranFixtureServer::searchBody({verse("1:1", "x")}), .stall = true},
        {200, "{not json"},
    };
    for (const QuranFixtureServer::Answer &answer : failures) {
        quran.setAnswer(Host::quranApi, QuranFixtureServer::kSearchPath, answer);
        // A new model for each failure, so no count can be left over from the one before.
        auto search = model(realSources());
        runTask(search->performSearch("forgive"));
        EXPECT_EQ(search->tabLabels()[1], "Quran (0)") << answer.status;
        EXPECT_EQ(search->hadithCount(), 2);
        EXPECT_GT(search->duaCount(), 0);
        EXPECT_EQ(search->state(), SearchResultsModel::Results);
    }

    // Hits without a key are dropped; the first non-empty translation shows.
    QJsonObject keyless = verse("", "dropped");
    // verse() sets the key in any case, so it is removed here to make it absent rather than merely
    // empty.
    keyless.remove("verse_key");
    QJsonObject twoTranslations = verse("3:7", "");
    // The first entry is empty and the second has no text at all, so the search must pass over
    // both and show the third.
    twoTranslations["translations"] = QJsonArray{QJsonObject{{"text", ""}}, QJsonObject{}, QJsonObject{{"text", "Second one"}}};
    quran.setAnswer(Host::quranApi, QuranFixtureServer::kSearchPath,
                    {200, QuranFixtureServer::searchBody({keyless, twoTranslations})});
    auto search = model(realSources());
    // Chosen before the search so that row 0 is the Quran hit whatever the other sources return.
    search->selectFilter(SearchResultsModel::QuranTab);
    runTask(search->performSearch("second"));
    ASSERT_EQ(search->quranCount(), 1);
    EXPECT_EQ(search->results()->value(0, SearchResultListModel::ChipRole), "3:7");
    // The closing tag directly after "Second" shows that the lower-case query matched regardless
    // of case, and that the highlight keeps the original capital.
    EXPECT_TRUE(search->results()->value(0, SearchResultListModel::ExcerptRole).toString().contains("Second</span> one"));
}

TEST_F(SearchEngineTest, TheBackendDownShowsTheOtherResultsUnderANoticeUntilTryAgain)
{
    backend.setUnreachable(true);
    auto search = model(realSources());
    DebugPrintCapture lines;
    runTask(search->performSearch("forgive"));
    EXPECT_EQ(lines.count("Search error: "), 1);
    EXPECT_TRUE(search->hadithNotice());
    EXPECT_EQ(search->tabLabels()[2], "Hadiths (0)");
    EXPECT_EQ(search->quranCount(), 1);
    EXPECT_GT(search->duaCount(), 0);
    EXPECT_EQ(search->state(), SearchResultsModel::Results);
    // A search that reached at least some of its sources is remembered, in contrast to the test
    // where the search ends offline.
    EXPECT_EQ(search->recentSearches(), QStringList{"forgive"});
    search->selectFilter(SearchResultsModel::Hadiths);
    EXPECT_TRUE(search->hadithNotice());
    // An empty list under the chosen tab normally means NoResults, as the tabs test shows. A
    // source that failed is not the same as one that found nothing, so here the state stays
    // Results.
    EXPECT_EQ(search->state(), SearchResultsModel::Results) << "the notice, not the no-results text";
    search->selectFilter(SearchResultsModel::All);

    backend.setUnreachable(false);
    search->retry();
    // There is no task to wait on after retry, so the event loop is run until the rows are both
    // counted and revealed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hadithCount() == 2 && search->revealed(); }));
    EXPECT_FALSE(search->hadithNotice());
}

TEST_F(SearchEngineTest, AnUnreadableHadithRowIsLeftOutWithoutANotice)
{
    QJsonObject unreadable = searchHadithRow(3, "sahih bukhari", "Forgive, a row of the wrong shape", "Sahih");
    // This field is what sets the row apart from the helper's other rows, which are read without
    // trouble.
    unreadable.insert("book_number", 12);
    // Seeding adds to the two rows from SetUp. All four match "forgive", and dropping the
    // unreadable one leaves the three counted below.
    backend.seed("hadiths_detailed",
                 {unreadable, searchHadithRow(4, "sahih bukhari", "Forgive after the bad row", "Sahih")});
    auto search = model(realSources());
    DebugPrintCapture lines;
    runTask(search->performSearch("forgive"));
    EXPECT_EQ(search->hadithCount(), 3);
    EXPECT_FALSE(search->hadithNotice());
    EXPECT_EQ(lines.count("Search error: "), 0);
    EXPECT_EQ(lines.count("⚠️ Search skipped 1 unreadable hadith rows"), 1);
    EXPECT_EQ(search->state(), SearchResultsModel::Results);
}

TEST_F(SearchEngineTest, NothingIsFoundOnlyOnceTheQuranHasAnsweredToo)
{
    // Declared before the model and captured by reference, so it is still alive when the suspended
    // source resumes.
    GateSignal gate;
    SearchSources sources = instantSources();
    sources.hadithRows = [](QString) -> QCoro::Task<QJsonArray> { co_return QJsonArray(); };
    sources.duas = [](QString) -> QCoro::Task<QList<Dua>> { co_return QList<Dua>(); };
    sources.quran = [&gate](QString) -> QCoro::Task<QList<QuranSearchHit>> {
        co_await qCoro(&gate, &GateSignal::raised);
        co_return QList<QuranSearchHit>();
    };
    auto search = model(sources);
    QCoro::Task<> searching = search->performSearch("zqxjv");
    // Gives the two empty answers time to arrive. Checked straight after the call, Loading would
    // prove nothing about waiting for the Quran.
    QTest::qWait(20);
    EXPECT_EQ(search->state(), SearchResultsModel::Loading) << "the Quran has not answered";
    // Must come before runTask, which would otherwise wait for a search that cannot finish.
    gate.raise();
    runTask(std::move(searching));
    EXPECT_EQ(search->state(), SearchResultsModel::NoResults);
}

// A new query's cards never mix with the last query's: they go the moment it
// starts, the screen searches until the first sources answer, and what those
// found shows while the Quran is still asked.
TEST_F(SearchEngineTest, ANewQueryClearsTheLastQuerysCardsAtOnce)
{
    GateSignal hadithGate;
    GateSignal quranGate;
    SearchSources sources = instantSources();
    // The gated lambdas call this copy. Were they to call through sources, whose members are being
    // replaced by those same lambdas, they would call themselves without end.
    const SearchSources instant = sources;
    sources.hadithRows = [&hadithGate, instant](QString text) -> QCoro::Task<QJsonArray> {
        // Only this query waits at the gate, so the earlier search for "forgive" can complete and
        // leave three cards to be cleared.
        if (text == "zzqy")
            co_await qCoro(&hadithGate, &GateSignal::raised);
        QCoro::Task<QJsonArray> rows = instant.hadithRows(text);
        co_return co_await std::move(rows);
    };
    sources.quran = [&quranGate, instant](QString text) -> QCoro::Task<QList<QuranSearchHit>> {
        if (text == "zzqy")
            co_await qCoro(&quranGate, &GateSignal::raised);
        QCoro::Task<QList<QuranSearchHit>> hits = instant.quran(text);
        co_return co_await std::move(hits);
    };
    auto search = model(sources);
    runTask(search->performSearch("forgive"));
    ASSERT_EQ(search->results()->rowCount(), 3);

    QCoro::Task<> searching = search->performSearch("zzqy");
    // No event loop has run since the call, so the clearing has to happen before the search first
    // suspends. The du'a source answers at once, yet its card is held back until the hadiths have
    // answered as well.
    EXPECT_EQ(search->results()->rowCount(), 0) << "at once";
    EXPECT_EQ(search->tabLabels().first(), "All (0)");
    EXPECT_EQ(search->state(), SearchResultsModel::Loading);
    EXPECT_EQ(search->resultLine(), "0 results found");

    hadithGate.raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->results()->rowCount() == 2; }));
    EXPECT_EQ(kinds(*search), (QStringList{"hadith", "dua"})) << "the Quran is still being asked";
    EXPECT_EQ(search->state(), SearchResultsModel::Results);
    EXPECT_TRUE(search->revealed());
    // The instant sources put the query into their texts, for example "about forgive", so a
    // leftover card would give itself away here.
    for (int row = 0; row < search->results()->rowCount(); ++row)
        EXPECT_FALSE(search->results()->value(row, SearchResultListModel::ExcerptRole).toString().contains("forgive"));

    quranGate.raise();
    runTask(std::move(searching));
    // The Quran answers last but its card goes to the front: the order is by source, not by
    // arrival.
    EXPECT_EQ(kinds(*search), (QStringList{"quran", "hadith", "dua"}));
    EXPECT_EQ(search->tabLabels().first(), "All (3)");
}

TEST_F(SearchEngineTest, EverySourceFailingShowsTheOfflineViewAndKeepsNoRecentEntry)
{
    backend.setUnreachable(true);
    duasDown = true;
    auto search = model(realSources());
    runTask(search->performSearch("forgive"));
    EXPECT_EQ(search->state(), SearchResultsModel::Offline);
    EXPECT_TRUE(search->recentSearches().isEmpty());
    // The fixture server would have answered. With hadiths and du'as both failing, the Quran is
    // not asked at all.
    EXPECT_TRUE(quran.requests().isEmpty());

    backend.setUnreachable(false);
    duasDown = false;
    search->retry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->state() == SearchResultsModel::Results; }));
}

TEST_F(SearchEngineTest, ASlowAnswerOfAnOlderQueryChangesNothing)
{
    // The older query's Quran answer waits until the gate is raised.
    GateSignal gate;
    SearchSources sources = instantSources();
    sources.quran = [&gate](QString text) -> QCoro::Task<QList<QuranSearchHit>> {
        if (text == "a")
            co_await qCoro(&gate, &GateSignal::raised);
        // Here "a" would give 9:1 and "ab" gives 9:2, so the chip of row 0 tells which query the
        // list belongs to.
        co_return QList<QuranSearchHit>{{"9:" + QString::number(text.size()), "", {text}}};
    };
    auto search = model(sources);
    // The task is kept so that the older search stays suspended at the gate while the newer one
    // runs to its end.
    QCoro::Task<> older = search->performSearch("a");
    runTask(search->performSearch("ab"));
    const QStringList labels = search->tabLabels();
    EXPECT_EQ(search->results()->value(0, SearchResultListModel::ChipRole), "9:2");
    gate.raise();
    // Runs the older search to completion; without this the checks below could pass simply because
    // the late answer had not arrived yet.
    runTask(std::move(older));
    EXPECT_EQ(search->currentQuery(), "ab");
    EXPECT_EQ(search->tabLabels(), labels);
    EXPECT_EQ(search->results()->value(0, SearchResultListModel::ChipRole), "9:2");
}

TEST_F(SearchEngineTest, TabsOrderCountAndStayChosen)
{
    auto search = model(instantSources());
    runTask(search->performSearch("mercy"));
    EXPECT_EQ(kinds(*search), (QStringList{"quran", "hadith", "dua"}));
    EXPECT_EQ(search->tabLabels(), (QStringList{"All (3)", "Quran (1)", "Hadiths (1)", "Duas (1)"}));
    EXPECT_EQ(search->resultLine(), "3 results found");
    // Switching tabs recounts the line for the chosen tab, and a count of one takes the singular.
    search->selectFilter(SearchResultsModel::Duas);
    EXPECT_EQ(search->resultLine(), "1 result found");
    runTask(search->performSearch("light"));
    EXPECT_EQ(search->selectedFilter(), SearchResultsModel::Duas);
    EXPECT_EQ(kinds(*search), QStringList{"dua"});

    // Nothing under the chosen tab: the no-results state, tabs still there.
    SearchSources none = instantSources();
    none.duas = [](QString) -> QCoro::Task<QList<Dua>> { co_return QList<Dua>(); };
    auto empty = model(none);
    empty->selectFilter(SearchResultsModel::Duas);
    runTask(empty->performSearch("light"));
    // The hadith and the verse were found, but the state follows the chosen tab, and that one is
    // empty.
    EXPECT_EQ(empty->state(), SearchResultsModel::NoResults);
    EXPECT_TRUE(empty->showTabs());
    EXPECT_EQ(empty->resultLine(), "0 results found");

    empty->clear();
    EXPECT_EQ(empty->state(), SearchResultsModel::Initial);
    EXPECT_EQ(empty->query(), "");
}

} // namespace
