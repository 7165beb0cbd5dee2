/*
 * Checks what page, mode, title and move the reader arrives at, first through the plain rule
 * functions, then through a view model opened by the shared fixture. A test opens a page, plays
 * the view's part by sending page or scroll events, and compares the recorded moves, fonts, saved
 * places and navigator calls with the expected ones. The view counts pages from 0 and the model
 * from 1, so index 11 is page 12. Marking, leaving and finishing run as coroutines on a shared
 * session, so the tests run or wait for them before checking the result.
 */
#include <gtest/gtest.h>

#include "mushaf_test_fixture.h"
#include "ui/features/mushaf/view_models/mushaf_jump_input.h"
#include "ui/features/mushaf/view_models/mushaf_reader_rules.h"

// The mushaf reader's rules, pages, modes and borrowed reading session; its
// recitation is in mushaf_recitation_test.cpp.

namespace {

TEST(MushafRules, PagesModesPairsAndTexts)
{
    EXPECT_EQ(MushafRules::clampPage(0), 1);
    EXPECT_EQ(MushafRules::clampPage(700), 604);
    // A missing value and one past the range, 5, both give HorizontalPage, while -1 gives
    // Continuous, so an odd stored number still yields a mode.
    const std::vector<std::pair<std::optional<qint64>, ReadMode>> modes{
        {std::nullopt, ReadMode::HorizontalPage}, {5, ReadMode::HorizontalPage}, {-1, ReadMode::Continuous},
        {1, ReadMode::VerticalPage}};
    for (const auto &[stored, mode] : modes)
        EXPECT_EQ(MushafRules::readModeFromStored(stored), mode);
    // A spread starts on an odd page: 5 and 6 both give 5 and 6, and the last pair is 603 and 604.
    const std::vector<std::pair<int, std::pair<int, int>>> pairs{
        {1, {1, 2}}, {2, {1, 2}}, {5, {5, 6}}, {6, {5, 6}}, {603, {603, 604}}, {604, {603, 604}}};
    for (const auto &[page, pair] : pairs)
        EXPECT_EQ(MushafRules::spreadPair(page), pair) << page;
    // The page itself comes first, then its neighbours by distance up to three, the following page
    // ahead of the preceding one. Numbers outside 1 to 604 are dropped and not replaced, so 603
    // yields five pages and 1 yields four.
    EXPECT_EQ(MushafRules::prefetchOrder(300), (QList<int>{300, 301, 299, 302, 298, 303, 297}));
    EXPECT_EQ(MushafRules::prefetchOrder(1), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(MushafRules::prefetchOrder(603), (QList<int>{603, 604, 602, 601, 600}));
    for (const QString &typed : {QStringLiteral("0"), QStringLiteral("605"), QStringLiteral("abc"), QString()})
        EXPECT_EQ(MushafJumpInput::pageOf(typed), 0) << typed.toStdString();
    EXPECT_EQ(MushafJumpInput::pageOf(QStringLiteral("12")), 12);
    // Minutes wrap at the hour: 3903 seconds are 65 minutes and 3 seconds, shown as 05:03.
    EXPECT_EQ(MushafRules::formatDuration((65 * 60 + 3) * 1000), QStringLiteral("05:03"));
    EXPECT_EQ(MushafRules::formatDuration(9000), QStringLiteral("00:09"));
    // Each entry is a zero-based index with its top and bottom edge, but the answer is a page
    // number. Index 4 ends at -2, above the view, so index 5 has the smallest top of those left
    // and gives page 6.
    EXPECT_EQ(MushafRules::topPage({{4, -300, -2}, {5, -2, 500}, {6, 500, 900}}), 6);
    EXPECT_EQ(MushafRules::topPage({{6, 500, 900}, {5, 0, 500}, {7, 0, 10}}), 6) << "the first of equals";
    EXPECT_EQ(MushafRules::topPage({{4, -300, 0}}), std::nullopt);
    // A strip of 2 at the top edge is too thin to count, so index 303 is passed over for 304; with
    // 9 showing it counts and gives page 304.
    EXPECT_EQ(MushafRules::topPage({{303, -900, 2}, {304, 2, 900}}), 305) << "a blank foot is no page in view";
    EXPECT_EQ(MushafRules::topPage({{303, -900, 9}, {304, 9, 900}}), 304);

    Reciter seven;
    seven.id = 7;
    seven.name = QStringLiteral("Seven");
    Reciter nine;
    nine.id = 9;
    nine.name = QStringLiteral("Nine");
    EXPECT_EQ(MushafRules::startingReciter({nine, seven}, 7), seven);
    EXPECT_EQ(MushafRules::startingReciter({nine}, 7), nine);
    EXPECT_EQ(MushafRules::startingReciter({}, 7), std::nullopt);
}

// A page belongs to the surah that starts last on or before it; where two
// start on one page, that page is the first's and a later page the one of
// them still running there.
TEST(MushafRules, TheSurahOfAPage)
{
    const auto surah = [](int number, QList<int> pages) {
        Surah made;
        made.number = number;
        made.pages = std::move(pages);
        return made;
    };
    // The sample has two surahs starting on 587 and three on 604, and a gap between 84 and 112.
    // Page 587 gives 82 and 588 gives 83. Page 603 gives 84, whose start on 589 is the last before
    // it, though its own list ends at 590.
    const QList<Surah> surahs{surah(81, {586}), surah(82, {587}), surah(83, {587, 588, 589}),
                              surah(84, {589, 590}), surah(112, {604}), surah(113, {604}), surah(114, {604})};
    const std::vector<std::pair<int, int>> pages{{586, 81}, {587, 82}, {588, 83}, {589, 84},
                                                 {590, 84}, {604, 112}, {603, 84}};
    for (const auto &[page, number] : pages) {
        const Surah *found = MushafRules::surahForPage(surahs, page);
        ASSERT_TRUE(found) << page;
        EXPECT_EQ(found->number, number) << page;
    }
    EXPECT_EQ(MushafRules::surahForPage(surahs, 500), nullptr);
}


TEST_F(MushafTest, OpeningClampsThePageTakesTheStoredModeAndWarmsSevenPages)
{
    EXPECT_EQ(openAt(700).currentPage(), 604);
    EXPECT_EQ(model->mode(), ReadMode::HorizontalPage);
    EXPECT_EQ(model->title(), QStringLiteral("Al-Ikhlas")) << "the first of the three surahs starting there";
    // Page 604 has nothing after it, so the seven-page window shrinks to the page and the three
    // before it.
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
    // In portrait the move is a request: the signal carries index 11 and 350 ms, and fonts are
    // asked for at once, starting with page 12, but the current page waits for the view's own
    // report.
    model->goToPage(12);
    EXPECT_EQ(moves, QStringList{QStringLiteral("animate 11 350")});
    EXPECT_EQ(model->currentPage(), 100) << "the view reports where it lands";
    EXPECT_EQ(fontPages.first(), 12);

    // Both events are sent without running the event loop between them, so the second overtakes
    // the first one's save. savedPages comes from the session and the preference is a separate
    // record; both must end at 187.
    model->pagerPageChanged(105);
    model->pagerPageChanged(186);
    EXPECT_EQ(model->currentPage(), 187);
    settle(200);
    EXPECT_EQ(savedPages, QList<int>{187}) << "page 106's place came after the user moved on";
    EXPECT_EQ(preferences.getInt(QStringLiteral("mushaf_last_page")), 187);

    model->setLandscape(true);
    // In landscape the model sets the page itself and sends no signal; the count of one move,
    // checked after the cancelled dialog, covers this step too.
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
    // Index 1 ends at 0 and is out of view, so the top is index 2, page 3. The second report still
    // has index 2 on top and must not warm the fonts again.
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
    // The opening saves a place of its own, so the test lets that save end before it marks the
    // page.
    ASSERT_TRUE(waitFor([this]() { return !savedPages.isEmpty() && !session->saving(); }));
    run(model->markPageRead(false));
    settle();
    EXPECT_EQ(stored().day(time.now()).ayahs, (QStringList{"2:5", "2:6", "2:7"}))
        << "2:5 began on page 2 and ends here";
    EXPECT_EQ(stored().position->page, 3);
    EXPECT_TRUE(moves.isEmpty()) << "without advancing the page stays";
    EXPECT_EQ(model->todayLine(), QStringLiteral("TODAY · 3 OF 10 AYAHS"));

    // Index 1 is page 2, whose four ayahs join the three already recorded, giving 7. With
    // advancing on, the saved place is page 3 and the view is asked for index 2.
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
    // The order for page 3 is 3, 4, 2, 5, 1, 6, so page 1 comes fifth and must be cached once the
    // opening has settled.
    EXPECT_TRUE(quran->cachedPage(1).has_value()) << "two pages back is warmed too";
}

TEST_F(MushafTest, MarkingTheLastPageFinishesTheSessionAndHomeClosesWithTheReader)
{
    openAt(604);
    navigator->summaryAnswer = QVariant(true);
    run(model->markPageRead(true));
    // Surahs 112 to 114 have 4, 5 and 6 ayahs, 15 together. With no next page the place stays on
    // 604.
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
    // The slow write keeps the mark in flight, so the state in between can be seen: moving back
    // and marking again are disabled and leaving is refused.
    storage->slowWrites = true;
    model->markPage(false);
    EXPECT_TRUE(model->markingPage());
    EXPECT_FALSE(model->previousEnabled());
    EXPECT_FALSE(model->markEnabled());
    run(model->leaveScreen(false));
    EXPECT_TRUE(navigator->closes.isEmpty()) << "Back while marking does nothing";
    ASSERT_TRUE(waitFor([this]() { return !model->markingPage(); }));

    // Two requests in a row must give one close. The settling afterwards leaves time for a second
    // close to show up before the count is checked.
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
    // The place is surah 2, ayah 5, page 3: 2:5 is the first ayah on that page although it begins
    // on page 2.
    EXPECT_EQ(navigator->closes.first().position, (QuranReadingPosition{2, 5, 3, QStringLiteral("Al-Baqarah")}));
}

TEST_F(MushafTest, TheLifecyclePausesTheSessionExceptWhileTheSummaryIsOpen)
{
    openAt(2);
    ASSERT_TRUE(waitFor([this]() { return session->loaded(); }));
    // Moves the fake clock and returns how many seconds the session counted, so a running session
    // yields the full span and a paused one 0.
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
    // The navigator reads its answer after the gate lets go, so the answer must be set before the
    // gate opens.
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

} // namespace
