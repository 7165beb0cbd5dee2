/*
 * Runs the reader model through opening, moving, finishing and closing, with storage, clock,
 * lifecycle and navigation supplied by the fixture. Latches hold a chosen step open, settle lets
 * pending work finish and run moves the clock, so a test can look at the state in the middle of a
 * load or behind a page. Most checks come back to three results: the ayah in focus, the place and
 * reads that were stored, and the seconds the session has counted. The last test needs no fixture,
 * as it checks how route arguments are built from chapter numbers and verse keys.
 */
#include <gtest/gtest.h>

#include <functional>

#include "quran_reader_fixture.h"
#include "ui/features/quran_reader/view_models/quran_reader_route.h"

using namespace std::chrono_literals;

namespace {

TEST_F(ReaderTest, TheFirstChapterLoadWaitsForTheSessionTheLayoutAndTheStoredTranslation)
{
    const std::vector<std::pair<const char *, ReaderLatch *>> holds{
        {"session", &reading->latch}, {"layout", &layoutLatch}, {"translation", &translationLatch}};
    // One latch is closed per pass while the other two stay open, so each of them alone must be
    // enough to hold the chapter back.
    for (const auto &[name, latch] : holds) {
        latch->open = false;
        openAt(1, 3);
        EXPECT_TRUE(model->loading()) << name;
        EXPECT_FALSE(model->state().hasVerse()) << name;
        latch->open = true;
        settle();
        EXPECT_FALSE(model->loading()) << name;
        EXPECT_EQ(focused(), QStringLiteral("1:3")) << name;
    }
}

TEST_F(ReaderTest, TheChapterOpensOnTheRequestedAyahSavesThePlaceAndStartsTiming)
{
    // Surah 1 has no ayah 300, so that request falls back to ayah 1, as does a request without an
    // ayah.
    const struct {
        int chapter;
        std::optional<int> ayah;
        const char *focus;
    } cases[] = {{1, 5, "1:5"}, {1, 300, "1:1"}, {1, std::nullopt, "1:1"}, {114, 6, "114:6"}};
    for (const auto &row : cases) {
        openAt(row.chapter, row.ayah);
        EXPECT_EQ(focused(), QString::fromLatin1(row.focus));
        const QStringList key = QString::fromLatin1(row.focus).split(QLatin1Char(':'));
        EXPECT_EQ(savedPlace(), std::pair(key[0].toInt(), key[1].toInt())) << row.focus;
        // Compared as a difference, so the check is about the 3 s that follow and not about what
        // was counted before.
        const int before = model->reading().seconds();
        run(3s);
        EXPECT_EQ(model->reading().seconds(), before + 3) << row.focus;
    }
    // The stored place is the one from the last row, which opened surah 114.
    EXPECT_EQ(stored().position->surahName, QStringLiteral("Surah 114"));
}

TEST_F(ReaderTest, AFailedOrEmptyChapterOffersTheRetryAndKeepsTimePaused)
{
    // The first pass opens surah 3, which has no ayahs in the fixture; the second reads from a
    // pack that is not ready yet. Both must end in the same failed state.
    for (const bool emptyChapter : {true, false}) {
        InstalledQuranFixture unready;
        if (!emptyChapter)
            quran = std::make_shared<QuranRepository>(unready.pack);
        openAt(emptyChapter ? 3 : 1);
        EXPECT_TRUE(model->failed());
        EXPECT_EQ(model->retryLabel(), QStringLiteral("Could not load this surah. Tap to retry."));
        run(5s);
        EXPECT_EQ(model->reading().seconds(), 0) << emptyChapter;
        if (!emptyChapter) {
            // The pack becomes usable under the same repository, so the retry succeeds without the
            // reader being opened again.
            unready.ready();
            model->retry();
            settle();
            EXPECT_FALSE(model->failed());
            EXPECT_EQ(focused(), QStringLiteral("1:1"));
        }
        // The reader and the repository built on the unready pack are released before that pack's
        // fixture goes out of scope at the end of the pass.
        model.reset();
        quran = std::make_shared<QuranRepository>(fixture.pack);
    }
}

TEST_F(ReaderTest, TheLayoutPreferencesOpenTheReaderAndUnreadableOnesGiveTheDefaults)
{
    // A stored size of 24 gives 0.75, so 32 stands for scale 1. By that measure 50 would give
    // about 1.56 and 8 would give 0.25, but the scale is kept between 0.5 and 1.25.
    const struct {
        std::function<void(Preferences &)> store;
        bool translation;
        double scale;
        bool wordByWord;
    } cases[] = {
        {[](Preferences &) {}, true, 1.0, true},
        {[](Preferences &p) { p.setDouble(QStringLiteral("quran_arabic_font_size"), 50); }, true, 1.25, true},
        {[](Preferences &p) { p.setDouble(QStringLiteral("quran_arabic_font_size"), 8); }, true, 0.5, true},
        {[](Preferences &p) {
             p.setBool(QStringLiteral("quran_reading_mode"), false);
             p.setBool(QStringLiteral("quran_wbw_enabled"), false);
             p.setDouble(QStringLiteral("quran_arabic_font_size"), 24);
         },
         false, 0.75, false},
        // Another type under a key: the store cannot be read as the reader needs it.
        {[](Preferences &p) {
             // This value could be read on its own, yet the row expects the translation to be
             // shown: one unreadable value sends the whole layout back to its defaults, not just
             // its own setting.
             p.setBool(QStringLiteral("quran_reading_mode"), false);
             p.setString(QStringLiteral("quran_arabic_font_size"), QStringLiteral("large"));
         },
         true, 1.0, true},
    };
    for (const auto &row : cases) {
        // Rows store just some of the keys, so values left from an earlier row would pass for
        // defaults.
        preferences.clear();
        row.store(preferences);
        openAt(1);
        ASSERT_TRUE(model->state().hasVerse());
        const QuranFocusInputs &inputs = model->focus()->inputs();
        EXPECT_EQ(inputs.showTranslation, row.translation);
        EXPECT_DOUBLE_EQ(inputs.fontScale, row.scale);
        EXPECT_EQ(inputs.showWordByWord, row.wordByWord);
    }
}

TEST_F(ReaderTest, ALoadEndingAfterTheReaderClosedChangesNothing)
{
    // Each pass destroys the reader while its load is waiting at a different point, then lets the
    // load run on. No place may be stored, since the opening never finished.
    for (ReaderLatch *latch : {&reading->latch, &layoutLatch}) {
        latch->open = false;
        openAt(2, 3);
        model.reset();
        latch->open = true;
        settle();
        EXPECT_EQ(savedPlace(), std::nullopt);
    }
}

TEST_F(ReaderTest, ReadAndNextRecordsTheAyahSavesTheNextPlaceAndMoves)
{
    // At 114:6 there is nothing further to move to, so the ayah is still recorded, the focus stays
    // and the summary opens. After 2:7 the next ayah cannot be opened, and then 2:7 is not
    // recorded as read either.
    const struct {
        int chapter;
        int ayah;
        bool refuseRead;
        const char *focus;
        QStringList read;
        std::optional<std::pair<int, int>> place; // none: the opening place stays
        int summaries;
        const char *message;
    } cases[] = {
        {1, 3, false, "1:4", {"1:3"}, std::pair(1, 4), 0, nullptr},
        {1, 7, false, "2:1", {"1:7"}, std::pair(2, 1), 0, nullptr},
        {114, 6, false, "114:6", {"114:6"}, std::pair(114, 6), 1, nullptr},
        {1, 3, true, "1:3", {}, std::nullopt, 0, nullptr},
        // The fixture's next surah has no ayahs to open.
        {2, 7, false, "2:7", {}, std::nullopt, 0, "Could not open the next ayah. Please retry."},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.focus);
        navigator->messages.clear();
        navigator->summaries.clear();
        openAt(row.chapter, row.ayah);
        // Opening already stores a place, so a row without a new one is compared with this and not
        // with an empty store.
        const auto opened = savedPlace();
        // Reads pile up over the rows, so each row checks just what it adds to the list.
        const QStringList readBefore = readToday();
        // Set after opening, so the opening place is stored and the refusal hits the step to the
        // next ayah.
        storage->failWrites = row.refuseRead;
        runTask(model->readNext());
        storage->failWrites = false;
        EXPECT_EQ(focused(), QString::fromLatin1(row.focus));
        EXPECT_EQ(readToday(), readBefore + row.read);
        EXPECT_EQ(savedPlace(), row.place ? row.place : opened);
        EXPECT_EQ(navigator->summaries.size(), row.summaries);
        EXPECT_EQ(navigator->messages, row.message ? QStringList{row.message} : QStringList());
        // A refused read is reported in the focus view itself and sends no message through the
        // navigator; a next ayah that cannot be opened is reported the other way round.
        EXPECT_EQ(model->focus()->statusMessage(),
                  row.refuseRead ? QuranReadingViewModel::kReadFailed : QString());
    }
}

TEST_F(ReaderTest, ReadAndNextMovesToTheNextSurahUnderItsName)
{
    openAt(1, 7);
    // Taken after opening, so the check covers just the numbers used by the step into surah 2.
    const int generation = model->state().audioGeneration;
    runTask(model->readNext());
    EXPECT_EQ(model->state().chapter, 2);
    EXPECT_EQ(model->state().surahName, QStringLiteral("Al-Baqarah"));
    EXPECT_EQ(stored().position->surahName, QStringLiteral("Al-Baqarah"));
    // One number for the switch itself, one for the new chapter's audio load.
    EXPECT_EQ(model->state().audioGeneration, generation + 2);
}

TEST_F(ReaderTest, ASecondTapWhileTheFirstIsSavingIsIgnored)
{
    openAt(1, 1);
    // The first tap is still waiting for its write when the second arrives. If both counted, the
    // focus would end on 1:3 with two ayahs recorded.
    storage->slowWrites = true;
    model->focus()->readNext();
    model->focus()->readNext();
    EXPECT_TRUE(model->focus()->busy());
    settle();
    EXPECT_EQ(focused(), QStringLiteral("1:2"));
    EXPECT_EQ(readToday(), QStringList{QStringLiteral("1:1")});
}

TEST_F(ReaderTest, PreviousStepsBackAcrossSurahsAndIsNotOfferedOnTheFirstAyah)
{
    // Going back from 2:1 lands on the last ayah of surah 1, 1:7, and not on its first.
    const struct {
        int chapter;
        int ayah;
        const char *focus;
        std::pair<int, int> place;
    } cases[] = {{2, 1, "1:7", {1, 7}}, {1, 4, "1:3", {1, 3}}, {1, 1, "1:1", {1, 1}}};
    for (const auto &row : cases) {
        openAt(row.chapter, row.ayah);
        EXPECT_EQ(model->focus()->previousEnabled(), row.chapter != 1 || row.ayah != 1) << row.focus;
        // Called on 1:1 as well, although it is not offered there: the call must leave the focus
        // and the saved place as they are. Going back never records a read.
        model->focus()->previous();
        settle();
        EXPECT_EQ(focused(), QString::fromLatin1(row.focus));
        EXPECT_EQ(savedPlace(), row.place) << row.focus;
        EXPECT_TRUE(readToday().isEmpty());
        EXPECT_FALSE(model->state().navigating);
    }
}

TEST_F(ReaderTest, TheSummaryClosesTheReaderOnTrueAndOtherwiseRestartsTheSessionOnTheSameAyah)
{
    const struct {
        std::optional<QVariant> answer;
        int closes;
    } cases[] = {{QVariant(true), 1}, {QVariant(false), 0}, {std::nullopt, 0}};
    for (const auto &row : cases) {
        navigator->closes = 0;
        navigator->summaryAnswer = row.answer;
        // Keeps the summary open, so the reader can be examined while it is behind that page.
        navigator->answerLatch.open = false;
        openAt(1, 3);
        run(5s);
        model->focus()->finishSession();
        settle();
        ASSERT_TRUE(model->state().away);
        EXPECT_FALSE(model->focus()->finishEnabled());
        run(5s);
        EXPECT_EQ(model->reading().seconds(), 5) << "no time runs behind the summary";
        navigator->answerLatch.open = true;
        settle();
        EXPECT_EQ(navigator->closes, row.closes);
        if (row.closes == 0) {
            EXPECT_EQ(focused(), QStringLiteral("1:3"));
            EXPECT_TRUE(model->focus()->finishEnabled());
            // The count is 2 and not 5 + 2 = 7, because an answer other than true starts the
            // session over on the same ayah.
            run(2s);
            EXPECT_EQ(model->reading().seconds(), 2) << "a new session";
        }
    }
}

TEST_F(ReaderTest, AFailedFinishLeavesTheReaderUsableAndTimingOn)
{
    openAt(1, 3);
    // This stays on to the end of the test, so timing and the step to 1:4 are shown to work while
    // the session still cannot be loaded.
    reading->failLoads = true;
    runTask(model->finishSession());
    EXPECT_EQ(navigator->messages, QStringList{QStringLiteral("Could not finish the session. Please retry.")});
    EXPECT_TRUE(navigator->summaries.isEmpty());
    EXPECT_FALSE(model->state().finishing);
    const int before = model->reading().seconds();
    run(4s);
    EXPECT_EQ(model->reading().seconds(), before + 4);
    runTask(model->readNext());
    EXPECT_EQ(focused(), QStringLiteral("1:4"));
}

TEST_F(ReaderTest, TheMushafAnswerMovesTheReaderAndTheSessionGoesOn)
{
    // The last field of an answer asks for the reader to close. The last row names 2:3 as well,
    // but closing comes first and the focus stays on 1:2. An answer without a position leaves the
    // reader where it was.
    const struct {
        std::optional<QuranMushafResult> answer;
        const char *focus;
        int closes;
    } cases[] = {
        {QuranMushafResult{QuranReadingPosition{2, 3, 2, QStringLiteral("Al-Baqarah")}, false}, "2:3", 0},
        {QuranMushafResult{QuranReadingPosition{1, 5, 1, QStringLiteral("Al-Fatihah")}, false}, "1:5", 0},
        {QuranMushafResult{std::nullopt, false}, "1:2", 0},
        {std::nullopt, "1:2", 0},
        {QuranMushafResult{QuranReadingPosition{2, 3, 2, QStringLiteral("Al-Baqarah")}, true}, "1:2", 1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.focus);
        navigator->closes = 0;
        navigator->mushafs.clear();
        navigator->mushafAnswer = row.answer;
        navigator->answerLatch.open = false;
        openAt(1, 2);
        model->focus()->chooseMode(false);
        settle();
        EXPECT_TRUE(navigator->mushafs.isEmpty()) << "Verse is where the reader is";
        model->focus()->chooseMode(true);
        settle();
        ASSERT_EQ(navigator->mushafs.size(), 1);
        EXPECT_EQ(navigator->mushafs[0].page, 1);
        // The mushaf is handed the reader's own session object, not a copy, so both pages count
        // into one session.
        EXPECT_EQ(navigator->mushafs[0].session, &model->reading());
        const int before = model->reading().seconds();
        run(3s);
        EXPECT_EQ(model->reading().seconds(), before) << "the mushaf times its own reading";
        navigator->answerLatch.open = true;
        settle();
        EXPECT_EQ(navigator->closes, row.closes);
        EXPECT_EQ(focused(), QString::fromLatin1(row.focus));
        if (row.closes == 0) {
            // Time runs on once the mushaf has returned. Unlike after the summary, the session is
            // not started over.
            const int after = model->reading().seconds();
            run(2s);
            EXPECT_EQ(model->reading().seconds(), after + 2);
        }
    }
}

TEST_F(ReaderTest, TheBackgroundPausesTimingAndTheForegroundResumesItUnlessAPageIsOnTopOrALoadRuns)
{
    openAt(1, 1);
    lifecycle->pause();
    settle();
    run(5s);
    EXPECT_EQ(model->reading().seconds(), 0);
    lifecycle->resume();
    run(3s);
    EXPECT_EQ(model->reading().seconds(), 3);

    navigator->answerLatch.open = false;
    model->focus()->chooseMode(true);
    settle();
    // Coming back to the foreground must not restart the reader's clock while another page covers
    // it, so the count stays at 3.
    lifecycle->pause();
    lifecycle->resume();
    run(5s);
    EXPECT_EQ(model->reading().seconds(), 3) << "the mushaf is on top";
    // The mushaf gets its answer and the work behind it finishes before the model is destroyed.
    navigator->answerLatch.open = true;
    settle();

    // A chapter load holds timing until it has opened.
    model.reset();
    layoutLatch.open = false;
    openAt(1, 1);
    // A resume in the middle of the load must not start the clock early, so the 5 s that follow
    // count for nothing.
    lifecycle->resume();
    run(5s);
    EXPECT_EQ(model->reading().seconds(), 0);
    layoutLatch.open = true;
    settle();
}

TEST_F(ReaderTest, ClosingStoresTheSessionTimeStopsListeningAndLetsBothPlayersGo)
{
    openAt(1, 1);
    run(7s);
    EXPECT_TRUE(model->state().positionSubscription);
    // Closing goes through dispose rather than destroying the model, so its state can still be
    // read afterwards.
    model->dispose();
    settle();
    EXPECT_EQ(stored().day(time.now()).seconds, 7);
    EXPECT_FALSE(model->state().positionSubscription);
    EXPECT_FALSE(model->state().playerStateSubscription);
    EXPECT_TRUE(backend->calls.contains(QStringLiteral("stop")));
    EXPECT_TRUE(wordBackend->calls.contains(QStringLiteral("stop")));
    // A disposed reader must no longer react to the lifecycle. If resuming restarted its clock,
    // the stored time could grow past 7 s.
    lifecycle->resume();
    run(3s);
    EXPECT_EQ(stored().day(time.now()).seconds, 7);
}

TEST(QuranReaderRoute, OtherScreensOpenTheReaderAtTheAyahTheyName)
{
    // Missing arguments become 0:0, which no real ayah has, so a key that was wrongly refused
    // cannot pass for a match.
    const auto place = [](const std::optional<QVariantMap> &args) {
        return args ? std::pair(args->value(QStringLiteral("chapter")).toInt(), args->value(QStringLiteral("ayah")).toInt())
                    : std::pair(0, 0);
    };
    EXPECT_EQ(place(QuranReaderRoute::argsForVerseKey(QStringLiteral("Al-Baqarah"), QStringLiteral("2:255"))),
              std::pair(2, 255));
    // An ayah part that is not a number, or is missing, falls back to ayah 1. The chapter part has
    // no fallback: without a number, or with one above 114, there are no arguments at all.
    EXPECT_EQ(place(QuranReaderRoute::argsForVerseKey(QStringLiteral("Al-Kahf"), QStringLiteral("18:x"))),
              std::pair(18, 1));
    EXPECT_EQ(place(QuranReaderRoute::argsForVerseKey(QStringLiteral("Al-Kahf"), QStringLiteral("18"))),
              std::pair(18, 1));
    EXPECT_EQ(QuranReaderRoute::argsForVerseKey(QString(), QStringLiteral("dua:3")), std::nullopt);
    EXPECT_EQ(QuranReaderRoute::argsForVerseKey(QString(), QStringLiteral("115:1")), std::nullopt);
    const QVariantMap chapter = QuranReaderRoute::argsForChapter(36);
    EXPECT_EQ(chapter.value(QStringLiteral("surahName")).toString(), QStringLiteral("Surah 36"));
    // The ayah is left out rather than set to 1, so the arguments themselves do not name one.
    EXPECT_FALSE(chapter.contains(QStringLiteral("ayah")));
}

} // namespace
