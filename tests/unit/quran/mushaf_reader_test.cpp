#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/achievement_checker.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/haptics.h"
#include "data/services/quran/quran_audio_player.h"
#include "fake_app_lifecycle.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_fixture_server.h"
#include "quran_reading_fixture.h"
#include "task_wait.h"
#include "ui/features/mushaf/view_models/mushaf_jump_input.h"
#include "ui/features/mushaf/view_models/mushaf_reader_rules.h"
#include "ui/features/mushaf/view_models/mushaf_view_model.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/service_locator.h"
#include "utils/stopwatch.h"

using namespace std::chrono_literals;
using Host = QuranFixtureServer::Host;
using ReadMode = MushafRules::ReadMode;

namespace {

TEST(MushafRules, PagesModesPairsAndTexts)
{
    EXPECT_EQ(MushafRules::clampPage(0), 1);
    EXPECT_EQ(MushafRules::clampPage(700), 604);
    const std::vector<std::pair<std::optional<qint64>, ReadMode>> modes{
        {std::nullopt, ReadMode::HorizontalPage}, {5, ReadMode::HorizontalPage}, {-1, ReadMode::Continuous},
        {1, ReadMode::VerticalPage}};
    for (const auto &[stored, mode] : modes)
        EXPECT_EQ(MushafRules::readModeFromStored(stored), mode);
    const std::vector<std::pair<int, std::pair<int, int>>> pairs{
        {1, {1, 2}}, {2, {1, 2}}, {5, {5, 6}}, {6, {5, 6}}, {603, {603, 604}}, {604, {603, 604}}};
    for (const auto &[page, pair] : pairs)
        EXPECT_EQ(MushafRules::spreadPair(page), pair) << page;
    EXPECT_EQ(MushafRules::prefetchOrder(300), (QList<int>{300, 301, 299, 302, 298, 303, 297}));
    EXPECT_EQ(MushafRules::prefetchOrder(1), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(MushafRules::prefetchOrder(603), (QList<int>{603, 604, 602, 601, 600}));
    for (const QString &typed : {QStringLiteral("0"), QStringLiteral("605"), QStringLiteral("abc"), QString()})
        EXPECT_EQ(MushafJumpInput::pageOf(typed), 0) << typed.toStdString();
    EXPECT_EQ(MushafJumpInput::pageOf(QStringLiteral("12")), 12);
    EXPECT_EQ(MushafRules::formatDuration((65 * 60 + 3) * 1000), QStringLiteral("05:03"));
    EXPECT_EQ(MushafRules::formatDuration(9000), QStringLiteral("00:09"));
    EXPECT_EQ(MushafRules::topPage({{4, -300, -2}, {5, -2, 500}, {6, 500, 900}}), 6);
    EXPECT_EQ(MushafRules::topPage({{6, 500, 900}, {5, 0, 500}, {7, 0, 10}}), 6) << "the first of equals";
    EXPECT_EQ(MushafRules::topPage({{4, -300, 0}}), std::nullopt);

    const Reciter seven{7, QStringLiteral("Seven")};
    const Reciter nine{9, QStringLiteral("Nine")};
    EXPECT_EQ(MushafRules::startingReciter({nine, seven}, 7), seven);
    EXPECT_EQ(MushafRules::startingReciter({nine}, 7), nine);
    EXPECT_EQ(MushafRules::startingReciter({}, 7), std::nullopt);
}

class SilentChecker : public AchievementChecker {
public:
    QCoro::Task<> recheckAchievements() override { co_return; }
};

class SessionClock : public MonotonicClock {
public:
    explicit SessionClock(const FakeTime &time) : m_time(time), m_origin(time.now()) {}
    std::chrono::microseconds now() const override { return std::chrono::milliseconds(m_origin.msecsTo(m_time.now())); }

private:
    const FakeTime &m_time;
    QDateTime m_origin;
};

struct Gate {
    bool open = true;
};

QCoro::Task<> passGate(const Gate *gate)
{
    while (!gate->open)
        co_await YieldToEventLoop{};
}

class RecordingMushafNavigator : public MushafNavigator {
public:
    void close(QuranMushafResult result) override { closes.append(result); }
    QCoro::Task<std::optional<QVariant>> openSummary(QuranSessionSummary summary) override
    {
        summaries.append(summary);
        QCoro::Task<> waiting = passGate(&summaryGate);
        co_await std::move(waiting);
        co_return summaryAnswer;
    }
    QCoro::Task<std::optional<int>> askPage(int current) override
    {
        asked.append(current);
        co_return pageAnswer;
    }
    void showMessage(QString message, QColor color, std::chrono::milliseconds duration, QString icon) override
    {
        messages.append(message);
        icons.append(icon);
        colors.append(color);
        durations.append(duration);
    }

    QList<QuranMushafResult> closes;
    QList<QuranSessionSummary> summaries;
    Gate summaryGate;
    std::optional<QVariant> summaryAnswer;
    QList<int> asked;
    std::optional<int> pageAnswer;
    QStringList messages;
    QList<QColor> colors;
    QStringList icons;
    QList<std::chrono::milliseconds> durations;
};

// Timings of a chapter's ayahs, ten seconds each from 0, one word per second.
QByteArray timingsJson(int chapter, int ayahs)
{
    QStringList entries;
    for (int ayah = 1; ayah <= ayahs; ++ayah) {
        const int from = (ayah - 1) * 10000;
        QStringList segments;
        for (int word = 1; word <= 10; ++word)
            segments << QStringLiteral("[%1,%2,%3]").arg(word).arg(from + (word - 1) * 1000).arg(from + word * 1000);
        entries << QStringLiteral(R"({"verse_key":"%1:%2","timestamp_from":%3,"timestamp_to":%4,"segments":[%5]})")
                       .arg(chapter)
                       .arg(ayah)
                       .arg(from)
                       .arg(from + 10000)
                       .arg(segments.join(QLatin1Char(',')));
    }
    return "[" + entries.join(QLatin1Char(',')).toUtf8() + "]";
}

// The mushaf over the fixture pack, the fixture hosts, a reading record of
// its own, the test's clock and timers, a fake player and a recording
// navigator.
class MushafTest : public ReadingStoreTest {
protected:
    MushafTest()
    {
        locator.registerLazySingleton<AchievementChecker>([]() { return std::make_shared<SilentChecker>(); });
        preferences.remove(QStringLiteral("mushaf_read_mode"));
        answerTimings(7, 2, 7);
        answerTimings(7, 5, 2);
        answerTimings(7, 1, 7);
        answerTimings(9999, 2, 7);
    }
    ~MushafTest() override
    {
        model.reset();
        session.reset();
    }

    void answerTimings(qint64 reciter, int chapter, int ayahs)
    {
        server.setAnswer(Host::audioService,
                         QuranFixtureServer::timingsPath(reciter) + "?" + QuranFixtureServer::timingsQuery(chapter),
                         {200, QuranFixtureServer::audioFilesBody(QStringLiteral("https://audio.example/%1.mp3")
                                                                      .arg(chapter),
                                                                  timingsJson(chapter, ayahs))});
    }

    MushafServices services()
    {
        MushafServices made;
        made.repository = quran;
        made.loadFont = [this](int page) -> QCoro::Task<> {
            fontPages.append(page);
            co_return;
        };
        made.player = [this]() { return std::make_shared<QuranAudioPlayer>(backend); };
        made.preferences = &preferences;
        made.timers = &time;
        made.lifecycle = lifecycle;
        made.haptics = haptics;
        made.navigator = navigator;
        return made;
    }

    MushafViewModel &openAt(int page, bool readyPack = true)
    {
        if (readyPack)
            fixture.ready();
        session = std::make_unique<QuranReadingViewModel>(
            QuranReadingViewModel::Dependencies{reading, &locator, &monotonic, &time});
        model = std::make_unique<MushafViewModel>(services());
        QObject::connect(model.get(), &MushafViewModel::jumpRequested,
                         [this](int index) { moves << QStringLiteral("jump %1").arg(index); });
        QObject::connect(model.get(), &MushafViewModel::animateRequested, [this](int index, int ms) {
            moves << QStringLiteral("animate %1 %2").arg(index).arg(ms);
        });
        QObject::connect(session.get(), &QuranReadingViewModel::changed, [this]() {
            const std::optional<QuranReadingPosition> place = session->progress().position;
            if (place && (savedPages.isEmpty() || savedPages.last() != place->page))
                savedPages.append(place->page);
        });
        model->open(page, QStringLiteral("Al-Fatihah"), session.get());
        settle();
        return *model;
    }

    void settle(int ms = 60)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    template <typename Predicate>
    bool waitFor(Predicate done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return runTask(std::move(task));
    }
    // Starts the recitation at the page in view and waits for it to play.
    void play()
    {
        model->toggleAudio();
        ASSERT_TRUE(waitFor([this]() { return model->playing() && !model->audioLoading(); }));
    }
    int timingRequests() const { return server.requestCount(Host::audioService); }
    QStringList commands() const { return backend->calls; }

    FakeTime time{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    SessionClock monotonic{time};
    ServiceLocator locator;
    InstalledQuranFixture fixture;
    QuranFixtureServer server;
    std::shared_ptr<QuranRepository> quran = std::make_shared<QuranRepository>(fixture.pack, server.sources());
    std::shared_ptr<ScriptedReadingStorage> storage = std::make_shared<ScriptedReadingStorage>();
    std::shared_ptr<FlakyReadingRepository> reading = std::make_shared<FlakyReadingRepository>(storage, time);
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
    std::shared_ptr<RecordingMushafNavigator> navigator = std::make_shared<RecordingMushafNavigator>();
    std::unique_ptr<QuranReadingViewModel> session;
    std::unique_ptr<MushafViewModel> model;
    QList<int> fontPages;
    QStringList moves;
    QList<int> savedPages;
};

TEST_F(MushafTest, OpeningClampsThePageTakesTheStoredModeAndWarmsSevenPages)
{
    EXPECT_EQ(openAt(700).currentPage(), 604);
    EXPECT_EQ(model->mode(), ReadMode::HorizontalPage);
    EXPECT_EQ(model->title(), QStringLiteral("Al-Ikhlas")) << "the first of the three surahs starting there";
    EXPECT_EQ(fontPages, (QList<int>{604, 603, 602, 601}));
    EXPECT_EQ(preferences.getInt(QStringLiteral("mushaf_last_page")), 604);
    EXPECT_FALSE(model->panelNextEnabled());
    EXPECT_TRUE(model->markEnabled()) << "marking the last page finishes the session";

    preferences.setInt(QStringLiteral("mushaf_read_mode"), 5);
    EXPECT_EQ(openAt(0).currentPage(), 1);
    EXPECT_EQ(model->mode(), ReadMode::HorizontalPage);
    EXPECT_EQ(model->pagePill(), QStringLiteral("Page 1 / 604"));
    EXPECT_EQ(model->pageLabel(), QStringLiteral("Page 1 of 604"));
    EXPECT_FALSE(model->previousEnabled());
    EXPECT_FALSE(model->panelPreviousEnabled());
}

TEST_F(MushafTest, TheSubtitleWaitsForTheSurahList)
{
    openAt(2, false);
    EXPECT_EQ(model->subtitle(), QStringLiteral(" · Juz 1"));
    EXPECT_EQ(model->title(), QStringLiteral("Al-Fatihah")) << "the title given by the opener";
    fixture.ready();
    model->pagerPageChanged(2);
    ASSERT_TRUE(waitFor([this]() { return !model->surahs().isEmpty(); }));
    EXPECT_EQ(model->subtitle(), QStringLiteral("The Cow · Juz 1"));
    EXPECT_EQ(model->title(), QStringLiteral("Al-Baqarah"));
}

TEST_F(MushafTest, PagesMoveByTheViewAndOnlyThePageThatStaysIsSaved)
{
    openAt(100);
    fontPages.clear();
    model->goToPage(12);
    EXPECT_EQ(moves, QStringList{QStringLiteral("animate 11 350")});
    EXPECT_EQ(model->currentPage(), 100) << "the view reports where it lands";
    EXPECT_EQ(fontPages.first(), 12);

    model->pagerPageChanged(105);
    model->pagerPageChanged(186);
    EXPECT_EQ(model->currentPage(), 187);
    settle(200);
    EXPECT_EQ(savedPages, QList<int>{187}) << "page 106's place came after the user moved on";
    EXPECT_EQ(preferences.getInt(QStringLiteral("mushaf_last_page")), 187);

    model->setLandscape(true);
    model->goToPage(12);
    EXPECT_EQ(model->currentPage(), 12) << "the spread moves by itself";
    EXPECT_EQ(model->pagePill(), QStringLiteral("Page 12 / 604"));
    EXPECT_EQ(model->pageLabel(), QStringLiteral("Page 12 of 604"));
    model->setLandscape(false);

    navigator->pageAnswer = std::nullopt;
    run(model->jumpDialog());
    EXPECT_EQ(moves.size(), 1) << "Cancel changes nothing";
    navigator->pageAnswer = 12;
    run(model->jumpDialog());
    EXPECT_EQ(moves.last(), QStringLiteral("animate 11 350"));
    EXPECT_EQ(navigator->asked, (QList<int>{12, 12}));

    const QStringList movesBefore = moves;
    model->setReadMode(int(ReadMode::HorizontalPage));
    EXPECT_TRUE(haptics->played().isEmpty()) << "the current read mode changes nothing";
    EXPECT_EQ(moves, movesBefore);
    EXPECT_FALSE(preferences.getInt(QStringLiteral("mushaf_read_mode")).has_value());
    model->setReadMode(int(ReadMode::VerticalPage));
    EXPECT_EQ(preferences.getInt(QStringLiteral("mushaf_read_mode")), 1);
    EXPECT_EQ(moves.last(), QStringLiteral("jump 11"));
}

TEST_F(MushafTest, TheContinuousListReportsANewTopPageOnceAndNeverMovesTheAudio)
{
    preferences.setInt(QStringLiteral("mushaf_read_mode"), 0);
    openAt(2);
    model->toggleBars();
    ASSERT_FALSE(model->barsVisible());
    model->toggleAudio();
    EXPECT_TRUE(model->showStartPrompt());
    EXPECT_TRUE(model->barsVisible()) << "the prompt brings the bars back";
    model->startFromVerse(QStringLiteral("5:1"));
    ASSERT_TRUE(waitFor([this]() { return model->playing() && model->loadedChapter() == 5; }));
    const QStringList played = commands();

    model->toggleBars();
    fontPages.clear();
    model->continuousScrolled({{1, -420, 0}, {2, 0, 880}});
    model->continuousScrolled({{2, -10, 870}, {3, 870, 1700}});
    EXPECT_EQ(model->currentPage(), 3);
    EXPECT_EQ(fontPages, MushafRules::prefetchOrder(3)) << "one new top page, warmed once";
    EXPECT_TRUE(model->barsVisible());
    settle();
    EXPECT_EQ(commands(), played);
}

TEST_F(MushafTest, MarkingRecordsTheAyahsThatEndOnThePage)
{
    openAt(3);
    ASSERT_TRUE(waitFor([this]() { return !savedPages.isEmpty() && !session->saving(); }));
    run(model->markPageRead(false));
    settle();
    EXPECT_EQ(stored().day(time.now()).ayahs, (QStringList{"2:5", "2:6", "2:7"}))
        << "2:5 began on page 2 and ends here";
    EXPECT_EQ(stored().position->page, 3);
    EXPECT_TRUE(moves.isEmpty()) << "without advancing the page stays";
    EXPECT_EQ(model->todayLine(), QStringLiteral("TODAY · 3 OF 10 AYAHS"));

    model->pagerPageChanged(1);
    settle();
    run(model->markPageRead(true));
    settle();
    EXPECT_EQ(stored().day(time.now()).ayahs.size(), 7);
    EXPECT_EQ(stored().position->page, 3) << "the place is the next page";
    EXPECT_EQ(moves, QStringList{QStringLiteral("animate 2 350")});
}

TEST_F(MushafTest, AnAyahRunningOnToTheNextPageIsNotCountedWithItsFirstPage)
{
    openAt(2);
    ASSERT_TRUE(waitFor([this]() { return !savedPages.isEmpty() && !session->saving(); }));
    run(model->markPageRead(false));
    settle();
    EXPECT_EQ(stored().day(time.now()).ayahs, (QStringList{"2:1", "2:2", "2:3", "2:4"}));
}

TEST_F(MushafTest, PrefetchReadsThePagesAsWellAsTheirFonts)
{
    openAt(3);
    EXPECT_TRUE(quran->cachedPage(1).has_value()) << "two pages back is warmed too";
}

TEST_F(MushafTest, MarkingTheLastPageFinishesTheSessionAndHomeClosesWithTheReader)
{
    openAt(604);
    navigator->summaryAnswer = QVariant(true);
    run(model->markPageRead(true));
    EXPECT_EQ(session->progress().day(time.now()).ayahs.size(), 15);
    EXPECT_EQ(session->progress().position->page, 604);
    ASSERT_EQ(navigator->summaries.size(), 1);
    ASSERT_TRUE(waitFor([this]() { return !navigator->closes.isEmpty(); }));
    EXPECT_TRUE(navigator->closes.first().home);
}

TEST_F(MushafTest, TheSpreadMovesItsOwnPageAndKeepsThePair)
{
    openAt(1);
    model->setLandscape(true);
    run(model->markPageRead(true));
    EXPECT_EQ(model->currentPage(), 2);
    EXPECT_EQ(std::pair(model->spreadFirst(), model->spreadSecond()), std::pair(1, 2));
    EXPECT_TRUE(moves.isEmpty());
}

TEST_F(MushafTest, AFailedMarkOrFinishIsToldAndLeavesTheScreenWorking)
{
    openAt(2);
    storage->failWrites = true;
    run(model->markPageRead(true));
    EXPECT_EQ(navigator->messages, QStringList{MushafViewModel::kMarkFailed});
    EXPECT_EQ(navigator->durations.last(), 4s);
    EXPECT_FALSE(model->markingPage());
    EXPECT_TRUE(moves.isEmpty());

    storage->failWrites = false;
    reading->failLoads = true;
    run(model->finishReading());
    EXPECT_FALSE(model->finishing());
    EXPECT_EQ(navigator->messages.last(), MushafViewModel::kFinishFailed);
    EXPECT_TRUE(navigator->summaries.isEmpty());
}

TEST_F(MushafTest, LeavingIsSingleAndAnswersThePlace)
{
    openAt(2);
    storage->slowWrites = true;
    model->markPage(false);
    EXPECT_TRUE(model->markingPage());
    EXPECT_FALSE(model->previousEnabled());
    EXPECT_FALSE(model->markEnabled());
    run(model->leaveScreen(false));
    EXPECT_TRUE(navigator->closes.isEmpty()) << "Back while marking does nothing";
    ASSERT_TRUE(waitFor([this]() { return !model->markingPage(); }));

    model->leave(false);
    model->leave(false);
    ASSERT_TRUE(waitFor([this]() { return !navigator->closes.isEmpty(); }));
    settle();
    ASSERT_EQ(navigator->closes.size(), 1);
    EXPECT_FALSE(navigator->closes.first().home);
    EXPECT_EQ(navigator->closes.first().position, (QuranReadingPosition{2, 1, 2, QStringLiteral("Al-Baqarah")}));
}

TEST_F(MushafTest, LeavingAtOnceAnswersTheOpeningPagesFirstAyah)
{
    openAt(3);
    run(model->leaveScreen(false));
    ASSERT_EQ(navigator->closes.size(), 1);
    EXPECT_EQ(navigator->closes.first().position, (QuranReadingPosition{2, 5, 3, QStringLiteral("Al-Baqarah")}));
}

TEST_F(MushafTest, TheLifecyclePausesTheSessionExceptWhileTheSummaryIsOpen)
{
    openAt(2);
    ASSERT_TRUE(waitFor([this]() { return session->loaded(); }));
    const auto secondsAfter = [this](std::chrono::seconds span) {
        const int before = session->seconds();
        time.advance(span);
        settle(20);
        return session->seconds() - before;
    };
    EXPECT_EQ(secondsAfter(5s), 5);
    lifecycle->pause();
    settle(20);
    EXPECT_EQ(secondsAfter(5s), 0);
    lifecycle->resume();
    EXPECT_EQ(secondsAfter(5s), 5);

    navigator->summaryGate.open = false;
    model->finish();
    ASSERT_TRUE(waitFor([this]() { return navigator->summaries.size() == 1; }));
    lifecycle->pause();
    lifecycle->resume();
    settle(20);
    EXPECT_EQ(secondsAfter(5s), 0) << "the summary is open";
    navigator->summaryAnswer = QVariant(false);
    navigator->summaryGate.open = true;
    ASSERT_TRUE(waitFor([this]() { return !model->finishing(); }));
    EXPECT_TRUE(navigator->closes.isEmpty()) << "any other answer keeps reading";

    run(model->leaveScreen(false));
    ASSERT_TRUE(model->leaving());
    lifecycle->pause();
    settle(20);
    lifecycle->resume();
    EXPECT_EQ(secondsAfter(5s), 0) << "leaving";
}

TEST_F(MushafTest, TheRecitationStartsWithReciterSevenAndPlayPauses)
{
    openAt(2);
    ASSERT_TRUE(model->selectedReciter());
    EXPECT_EQ(model->selectedReciter()->id, 7);
    EXPECT_EQ(model->reciterChip(), model->selectedReciter()->name.section(' ', 0, 0));
    play();
    EXPECT_EQ(model->loadedChapter(), 2);
    EXPECT_TRUE(model->settling());
    model->toggleAudio();
    ASSERT_TRUE(waitFor([this]() { return !model->playing(); }));
    EXPECT_EQ(commands().last(), QStringLiteral("pause"));
}

TEST_F(MushafTest, WithoutReciterNothingStarts)
{
    openAt(2, false);
    EXPECT_FALSE(model->selectedReciter());
    EXPECT_EQ(model->reciterChip(), QStringLiteral("Qari"));
    EXPECT_TRUE(model->reciters().isEmpty());
    fixture.ready();
    model->toggleAudio();
    settle();
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_EQ(timingRequests(), 0);
}

TEST_F(MushafTest, PlayResumesOnThePageAndRestartsAtAnotherPage)
{
    openAt(2);
    play();
    time.advance(600ms);
    backend->reportPosition(12000);
    EXPECT_EQ(model->activeVerseKey(), QStringLiteral("2:2"));
    model->toggleAudio();
    ASSERT_TRUE(waitFor([this]() { return !model->playing(); }));

    backend->calls.clear();
    play();
    EXPECT_EQ(commands(), QStringList{QStringLiteral("play")}) << "the recited ayah is on the page: resume";

    model->toggleAudio();
    ASSERT_TRUE(waitFor([this]() { return !model->playing(); }));
    model->pagerPageChanged(2);
    EXPECT_EQ(model->currentPage(), 3);
    backend->calls.clear();
    play();
    EXPECT_EQ(commands(), (QStringList{QStringLiteral("seek 40000"), QStringLiteral("play")}))
        << "restarted at 2:5, page 3's first ayah";
}

TEST_F(MushafTest, OnAPageWhereTwoSurahsMeetPlayStartsTheLaterOneFromItsBeginning)
{
    answerTimings(7, 9, 3);
    openAt(187);
    play();
    EXPECT_EQ(model->loadedChapter(), 9);
    EXPECT_EQ(commands(), (QStringList{QStringLiteral("url https://audio.example/9.mp3"), QStringLiteral("seek 0"),
                                       QStringLiteral("play")}))
        << "the page's first ayah, 8:75, is not in chapter 9's audio";
}

TEST_F(MushafTest, WhileSettlingThePagesWaitForTheTargetOrTheHold)
{
    openAt(2);
    play();
    ASSERT_TRUE(model->settling());
    backend->reportPosition(51000);
    EXPECT_EQ(model->activeVerseKey(), QStringLiteral("2:6"));
    EXPECT_EQ(model->currentPage(), 2) << "far from the target: the page holds";
    time.advance(600ms);
    EXPECT_FALSE(model->settling());
    backend->reportPosition(52000);
    EXPECT_EQ(model->currentPage(), 3);
    EXPECT_EQ(moves, QStringList{QStringLiteral("animate 2 420")});
    EXPECT_TRUE(model->programmaticTurn());
    backend->calls.clear();
    model->pagerPageChanged(2);
    time.advance(420ms);
    settle();
    EXPECT_FALSE(model->programmaticTurn());
    EXPECT_TRUE(commands().isEmpty()) << "the view landing during the follow leaves the audio alone";

    model->pagerPageChanged(1);
    ASSERT_TRUE(waitFor([this]() { return commands().contains(QStringLiteral("seek 0")); }))
        << "the user's own turn moves the audio to page 2's start";
    ASSERT_TRUE(model->settling());
    backend->reportPosition(2500);
    EXPECT_TRUE(model->settling()) << "2.5 s from the target is still too far";
    EXPECT_EQ(model->currentPage(), 2);
    backend->reportPosition(1000);
    EXPECT_FALSE(model->settling()) << "a position near the target ends the window";
}

TEST_F(MushafTest, FollowingTurnsByOneAnimationOrAJumpAPauseAndAnAnimation)
{
    openAt(106);
    play();
    model->toggleAudio();
    ASSERT_TRUE(waitFor([this]() { return !model->playing(); }));
    time.advance(600ms);
    backend->reportDuration(20000);
    settle();
    model->pagerPageChanged(103);
    EXPECT_EQ(model->currentPage(), 104);

    moves.clear();
    model->sliderPressed();
    model->sliderMoved(15000);
    backend->reportPosition(0);
    EXPECT_EQ(model->positionMs(), 15000) << "the player's reports wait while dragging";
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(model->currentPage(), 104);
    model->sliderReleased(15000);
    ASSERT_TRUE(waitFor([this]() { return !moves.isEmpty(); }));
    EXPECT_TRUE(commands().contains(QStringLiteral("seek 15000")));
    EXPECT_EQ(moves, QStringList{QStringLiteral("animate 105 420")});
    EXPECT_EQ(model->currentPage(), 106);
    EXPECT_EQ(model->ayahChip(), QStringLiteral("Ayah 2"));
    model->pagerPageChanged(105);
    time.advance(420ms);
    model->toggleAudio();
    ASSERT_TRUE(waitFor([this]() { return !model->playing(); }));

    model->pagerPageChanged(100);
    time.advance(600ms);
    settle();
    moves.clear();
    backend->calls.clear();
    model->sliderPressed();
    model->sliderReleased(15000);
    ASSERT_TRUE(waitFor([this]() { return !moves.isEmpty(); }));
    EXPECT_EQ(moves, QStringList{QStringLiteral("jump 104")});
    time.advance(24ms);
    EXPECT_EQ(moves, (QStringList{QStringLiteral("jump 104"), QStringLiteral("animate 105 420")}));
    const QStringList seeks = commands();
    model->pagerPageChanged(104);
    model->pagerPageChanged(105);
    settle();
    EXPECT_EQ(commands(), seeks) << "the follow's own page events leave the audio alone";
    time.advance(420ms);
    EXPECT_FALSE(model->programmaticTurn());
}

TEST_F(MushafTest, SkippingStaysInsideTheAudio)
{
    openAt(2);
    play();
    time.advance(600ms);
    backend->reportDuration(70000);
    backend->reportPosition(3000);
    backend->calls.clear();
    model->skip(false);
    settle();
    backend->reportPosition(66000);
    model->skip(true);
    settle();
    EXPECT_EQ(commands(), (QStringList{QStringLiteral("seek 0"), QStringLiteral("seek 70000")}));
}

TEST_F(MushafTest, ChangingTheReciterReloadsAndResumesOnlyWhenPlaying)
{
    openAt(2);
    const int reciters = int(model->reciters().size());
    ASSERT_GE(reciters, 2);
    run(model->changeReciter(0));
    EXPECT_EQ(timingRequests(), 0) << "the same reciter changes nothing";

    run(model->changeReciter(1));
    settle();
    EXPECT_EQ(model->selectedReciter()->id, 9999);
    EXPECT_EQ(timingRequests(), 1);
    EXPECT_FALSE(commands().contains(QStringLiteral("play")));

    run(model->changeReciter(0));
    play();
    time.advance(600ms);
    backend->reportPosition(21000);
    EXPECT_EQ(model->activeVerseKey(), QStringLiteral("2:3"));
    backend->calls.clear();
    run(model->changeReciter(1));
    ASSERT_TRUE(waitFor([this]() { return model->playing() && !model->audioLoading(); }));
    EXPECT_EQ(commands(), (QStringList{QStringLiteral("stop"), QStringLiteral("url https://audio.example/2.mp3"),
                                       QStringLiteral("seek 20000"), QStringLiteral("play")}));

    model->toggleAudio();
    ASSERT_TRUE(waitFor([this]() { return !model->playing(); }));
    backend->calls.clear();
    run(model->changeReciter(0));
    settle();
    EXPECT_EQ(commands(), (QStringList{QStringLiteral("stop"), QStringLiteral("url https://audio.example/2.mp3"),
                                       QStringLiteral("seek 20000")}))
        << "paused: reloaded at the remembered ayah, not played";
    EXPECT_FALSE(model->playing());
}

TEST_F(MushafTest, AudioFailuresSayWhetherTheNetworkIsMissing)
{
    const auto failTimings = [this](QuranFixtureServer::Answer answer) {
        for (const qint64 reciter : {7, 9999})
            server.setAnswer(Host::audioService,
                             QuranFixtureServer::timingsPath(reciter) + "?" + QuranFixtureServer::timingsQuery(1), answer);
    };
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    QUrl refused;
    refused.setScheme(QStringLiteral("http"));
    refused.setHost(QStringLiteral("127.0.0.1"));
    refused.setPort(closed.serverPort());
    closed.close();

    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString text;
    };
    const std::vector<Case> cases{
        {"refused", [&]() {
             QuranSources sources = server.sources();
             sources.audioService = refused;
             quran = std::make_shared<QuranRepository>(fixture.pack, sources);
         }, MushafViewModel::kNoInternet},
        {"stalled", [&]() {
             QuranSources sources = server.sources();
             sources.audioTimingsTimeout = 200ms;
             quran = std::make_shared<QuranRepository>(fixture.pack, sources);
             failTimings({.status = 200, .body = QByteArray(400, ' '), .stall = true});
         }, MushafViewModel::kNoInternet},
        {"not found", [&]() {
             failTimings({.status = 404, .body = "{}"});
             quran = std::make_shared<QuranRepository>(fixture.pack, server.sources());
         }, MushafViewModel::kAudioFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.reset();
        navigator->messages.clear();
        navigator->icons.clear();
        c.arrange();
        openAt(1);
        model->toggleAudio();
        ASSERT_TRUE(waitFor([this]() { return !navigator->messages.isEmpty(); }));
        EXPECT_EQ(navigator->messages, QStringList{c.text});
        EXPECT_EQ(navigator->icons,
                  QStringList{c.text == MushafViewModel::kNoInternet ? "wifi_off" : "error_outline"});
        EXPECT_FALSE(model->audioLoading());
        navigator->messages.clear();
        run(model->changeReciter(1));
        ASSERT_TRUE(waitFor([this]() { return !navigator->messages.isEmpty(); }));
        EXPECT_EQ(navigator->messages.first(),
                  c.text == MushafViewModel::kNoInternet ? c.text : MushafViewModel::kSwitchFailed);
    }
}

} // namespace
