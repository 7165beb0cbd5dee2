/*
 * Drives the reader's listening side against scripted doubles: a repository whose reciters,
 * timings and failures each test sets, and an audio backend that logs its calls as text. A test
 * opens the reader at an ayah, reports playback positions by hand, then checks the focus, the
 * ayahs recorded as read and the order of the backend calls. In the scripted recitation ayah 2
 * starts at 1000 ms and ayah 3 at 2000 ms, so 2500 ms lies in ayah 3. Waiting work moves on in
 * settle and run, so switches and latches have to be set before those calls.
 */
#include <gtest/gtest.h>

#include "debug_print_capture.h"
#include "quran_reader_fixture.h"
#include "utils/guarded.h"

using namespace std::chrono_literals;

namespace {

// The reader with reciters and timed recitations it is given.
class ListeningTest : public ReaderTest {
protected:
    // The member initializer of scripted has already run here, so quran and scripted name the same
    // repository, and what a test sets on scripted reaches the readers it opens afterwards.
    ListeningTest() { quran = scripted; }

    // Clears the backend log once playback has started, so a test that reads the log sees just the
    // calls its own steps caused.
    TranslationReaderModel &openPlaying(int chapter, int ayah)
    {
        openAt(chapter, ayah);
        model->recitation().playPause();
        settle();
        backend->calls.clear();
        return *model;
    }
    // Settles after the report, so focus moves and stored reads caused by the position are
    // finished when it returns. A test that needs the state in between must call reportPosition
    // itself.
    void at(qint64 ms)
    {
        backend->reportPosition(ms);
        settle();
    }
    const TranslationReaderState &state() const { return model->state(); }

    // Kept under its own type, since the tests need the switches that quran's base type does not
    // offer.
    std::shared_ptr<ScriptedQuranRepository> scripted = std::make_shared<ScriptedQuranRepository>(fixture.pack);
    DebugPrintCapture debug;
};

TEST_F(ListeningTest, TheReciterIsTheSavedOneElseSevenElseTheFirst)
{
    // With 9 and 7 offered and 11 saved, the saved id is not in the list, so 7 is taken; with 9
    // and 12 offered, 7 is missing too and the first one, 9, wins.
    const struct {
        QList<qint64> offered;
        std::optional<qint64> saved;
        qint64 chosen;
    } cases[] = {
        {{9, 7}, std::nullopt, 7}, {{9, 11}, std::nullopt, 9}, {{9, 7, 11}, 11, 11},
        {{9, 7}, 11, 7},           {{9, 12}, 11, 9},
    };
    for (const auto &row : cases) {
        scripted->reciters.clear();
        for (const qint64 id : row.offered)
            scripted->reciters.append(ScriptedQuranRepository::reciter(id, QStringLiteral("Reciter %1").arg(id)));
        // Without this the id saved for one row would still be there in a later row that expects
        // none.
        preferences.remove(QStringLiteral("quran_selected_reciter_id"));
        if (row.saved)
            preferences.setInt(QStringLiteral("quran_selected_reciter_id"), *row.saved);
        openAt(1, 1);
        ASSERT_TRUE(state().selectedReciter) << row.chosen;
        EXPECT_EQ(state().selectedReciter->id, row.chosen);
        EXPECT_EQ(state().reciters.size(), row.offered.size());
        EXPECT_EQ(model->focus()->reciterName(), QStringLiteral("Reciter %1").arg(row.chosen));
    }
}

TEST_F(ListeningTest, NoReciterOrAFailingListOffersNoRecitation)
{
    for (const bool failing : {false, true}) {
        scripted->reciters.clear();
        scripted->failReciters = failing;
        // The counts below are for one pass, so prints of the pass before must go.
        debug.clear();
        openAt(1, 1);
        EXPECT_FALSE(state().selectedReciter);
        EXPECT_TRUE(scripted->audioRequests.isEmpty());
        EXPECT_EQ(model->focus()->reciterName(), TranslationReaderModel::kDefaultReciterName);
        EXPECT_EQ(debug.count(QStringLiteral("Error loading reciters: ")), failing ? 1 : 0);
        // With no reciter there is no audio request at all, so the message of a failed recitation
        // load must not appear, even when the list itself failed.
        EXPECT_EQ(debug.count(QStringLiteral("Recitation unavailable: ")), 0);
        EXPECT_TRUE(navigator->messages.isEmpty());
    }
}

TEST_F(ListeningTest, AFinishedLoadWaitsAtTheAyahInFocusWithoutPlaying)
{
    openAt(1, 3);
    // Requests are logged as reciter/chapter: reciter 7, chapter 1. The seek to 2000 is the start
    // of ayah 3, and no play follows it.
    EXPECT_EQ(scripted->audioRequests, QStringList{QStringLiteral("7/1")});
    EXPECT_EQ(backend->calls, (QStringList{QStringLiteral("url https://audio.test/7/1.mp3"), QStringLiteral("seek 2000")}));
    EXPECT_FALSE(state().isAudioLoading);
    EXPECT_FALSE(state().isPlaying);
    EXPECT_TRUE(state().audioFile);
}

TEST_F(ListeningTest, OnlyTheLatestLoadInstallsItsFileAndEndsTheLoading)
{
    // Both chapters are held, so the load for chapter 1 is still waiting when the move to 2:1
    // starts a second one. Letting go of chapter 1 first makes the older answer arrive while the
    // newer load is still open.
    scripted->heldChapters = {1, 2};
    openAt(1, 7);
    ASSERT_TRUE(state().isAudioLoading);
    QCoro::Task<> moving = model->readNext();
    settle();
    ASSERT_EQ(focused(), QStringLiteral("2:1"));
    backend->calls.clear();
    EXPECT_EQ(scripted->audioRequests, (QStringList{QStringLiteral("7/1"), QStringLiteral("7/2")}));

    scripted->heldChapters.remove(1);
    settle();
    EXPECT_TRUE(state().isAudioLoading) << "the older load leaves the newer one's state alone";
    EXPECT_TRUE(backend->calls.isEmpty()) << backend->calls.join(", ").toStdString();
    EXPECT_FALSE(state().audioFile);

    scripted->heldChapters.clear();
    settle();
    EXPECT_FALSE(state().isAudioLoading);
    EXPECT_EQ(backend->calls, (QStringList{QStringLiteral("url https://audio.test/7/2.mp3"), QStringLiteral("seek 0")}));
    // The move is held in a task until the end, because it must outlive the checks made while its
    // chapter's audio is held back.
    runTask(std::move(moving));
}

TEST_F(ListeningTest, AStalledLoadEndsAtItsLimitAndTheNextPlayTriesAgain)
{
    scripted->heldChapters = {1};
    openAt(1, 2);
    // The load is still open after 19 s and given up after 19 + 1 = 20 s, which pins the limit to
    // the last second.
    run(19s);
    EXPECT_TRUE(state().isAudioLoading);
    EXPECT_EQ(debug.count(QStringLiteral("Recitation unavailable: ")), 0);
    run(1s);
    EXPECT_FALSE(state().isAudioLoading);
    EXPECT_EQ(debug.count(QStringLiteral("Recitation unavailable: ")), 1);
    // This lets the abandoned request answer late. Its file must not be installed, or the next
    // play would find audio and make no second request.
    scripted->heldChapters.clear();
    settle();
    EXPECT_FALSE(state().audioFile) << "the answer after the limit is dropped";
    EXPECT_TRUE(backend->calls.isEmpty());

    model->focus()->playPause();
    settle();
    EXPECT_EQ(scripted->audioRequests.size(), 2);
    EXPECT_EQ(backend->calls,
              (QStringList{QStringLiteral("url https://audio.test/7/1.mp3"), QStringLiteral("seek 1000"),
                           QStringLiteral("play")}));
    EXPECT_TRUE(state().isPlaying);
    EXPECT_EQ(haptics->played().count(HapticKind::Light), 1);
}

TEST_F(ListeningTest, TheFocusFollowsTheRecitationAndRecordsTheAyahLeftBehind)
{
    // 500 ms is still in ayah 1, 1100 ms is in ayah 2 and 2500 ms in ayah 3. An ayah counts as
    // read when the recitation leaves it, so 1:3 is the saved place at the end but not yet among
    // the read ones.
    openPlaying(1, 1);
    at(500);
    EXPECT_EQ(focused(), QStringLiteral("1:1"));
    at(1100);
    EXPECT_EQ(focused(), QStringLiteral("1:2"));
    EXPECT_EQ(readToday(), QStringList{QStringLiteral("1:1")});
    at(2500);
    EXPECT_EQ(focused(), QStringLiteral("1:3"));
    EXPECT_EQ(readToday(), (QStringList{QStringLiteral("1:1"), QStringLiteral("1:2")}));
    EXPECT_EQ(savedPlace(), std::pair(1, 3));
}

TEST_F(ListeningTest, NothingIsFollowedWhileAPageIsOnTopOrOneAyahIsHeard)
{
    const struct {
        const char *name;
        std::function<void(TranslationReaderModel &)> cover;
    } cases[] = {
        {"full player", [](TranslationReaderModel &m) { spawnGuarded(QString(), m.recitation().openFullPlayer()); }},
        {"mushaf", [](TranslationReaderModel &m) { spawnGuarded(QString(), m.openMushaf()); }},
        {"summary", [](TranslationReaderModel &m) { spawnGuarded(QString(), m.finishSession()); }},
        {"one ayah", [](TranslationReaderModel &m) { spawnGuarded(QString(), m.recitation().listenAyah()); }},
    };
    for (const auto &row : cases) {
        // The closed latch keeps an opened page waiting for its answer, so the reader stays
        // covered while positions come in.
        navigator->answerLatch.open = false;
        openPlaying(1, 1);
        row.cover(*model);
        settle();
        // Starts the player directly instead of through the reader's own controls, so the
        // recitation runs on underneath whatever the row put in place. 3100 ms would otherwise
        // move the focus on from ayah 1.
        QCoro::Task<> playing = state().player->play();
        settle();
        at(3100);
        EXPECT_EQ(focused(), QStringLiteral("1:1")) << row.name;
        EXPECT_TRUE(readToday().isEmpty()) << row.name;
        // The covering page gets its answer and finishes before the model it belongs to is
        // destroyed.
        navigator->answerLatch.open = true;
        settle();
        model.reset();
    }
}

TEST_F(ListeningTest, NothingIsFollowedWhileMovingToTheNextAyah)
{
    openPlaying(1, 1);
    // Slow writes keep the move suspended while it stores the read, which opens the gap this test
    // looks into.
    storage->slowWrites = true;
    model->focus()->readNext();
    ASSERT_TRUE(state().navigating);
    // The recitation reaches ayah 3 while the read of ayah 1 is being stored.
    backend->reportPosition(2500);
    // Checked before settle, while the move is still pending. Had the reported position been
    // followed, the focus would be 1:3 here, and the move would not end on 1:2.
    EXPECT_EQ(focused(), QStringLiteral("1:1"));
    settle();
    EXPECT_EQ(focused(), QStringLiteral("1:2"));
    EXPECT_EQ(readToday(), QStringList{QStringLiteral("1:1")});
}

TEST_F(ListeningTest, OneAyahPlaysAloneAndRepeatsUntilRepeatIsOff)
{
    openAt(1, 2);
    backend->calls.clear();
    model->focus()->listen();
    settle();
    EXPECT_EQ(backend->calls, (QStringList{QStringLiteral("pause"), QStringLiteral("seek 1000"), QStringLiteral("play")}));
    // The clip of ayah 2 starts at 1000 ms, and 1950 ms already counts as its end: playback pauses
    // and goes back to the start, so the focus never slips on to ayah 3.
    at(1950);
    EXPECT_EQ(backend->calls.mid(3), (QStringList{QStringLiteral("pause"), QStringLiteral("seek 1000")}));
    EXPECT_FALSE(state().isPlaying);
    EXPECT_EQ(focused(), QStringLiteral("1:2"));

    backend->calls.clear();
    model->focus()->repeat();
    settle();
    EXPECT_TRUE(model->focus()->repeating());
    at(1950);
    at(1950);
    // One play comes from turning repeat on and one from each of the two times the end was
    // reached, which makes three.
    EXPECT_EQ(backend->calls.filter(QStringLiteral("play")).size(), 3) << backend->calls.join(", ").toStdString();
    EXPECT_TRUE(state().isPlaying);
    // Turning repeat off does not cut the ayah short; playback stops the next time its end is
    // reached.
    model->focus()->repeat();
    settle();
    at(1950);
    EXPECT_FALSE(state().isPlaying);
    EXPECT_EQ(backend->calls.last(), QStringLiteral("seek 1000"));
    EXPECT_EQ(focused(), QStringLiteral("1:2"));
    EXPECT_TRUE(readToday().isEmpty());
}

TEST_F(ListeningTest, AnAyahWithoutTimingOrAudioSaysSo)
{
    for (const bool noAudio : {false, true}) {
        // Ayah 7 is left without timing in both passes; the second pass also takes the audio file
        // away. The listener gets the same message either way.
        scripted->timedAyahs = 6;
        scripted->failAudio = noAudio;
        // Cleared before opening, so a message sent by the failed load itself would show up as an
        // extra entry. The one expected comes from listen.
        navigator->messages.clear();
        openAt(1, 7);
        model->focus()->listen();
        settle();
        EXPECT_EQ(navigator->messages, QStringList{ReaderRecitation::kUnavailable}) << noAudio;
        EXPECT_FALSE(state().listenClip);
    }
}

// A build without the reciter's host says so where a retry when connected
// would be no help: "Listen to ayah" and Play alike.
TEST_F(ListeningTest, ABuildWithoutTheRecitationHostSaysSo)
{
    scripted->failAudio = true;
    scripted->servesRecitation = false;
    openAt(1, 2);
    model->focus()->listen();
    settle();
    EXPECT_EQ(navigator->messages, QStringList{QuranRepository::recitationNotInBuildMessage()});
    // Cleared so that the second check can be met by Play alone.
    navigator->messages.clear();
    model->recitation().playPause();
    settle();
    EXPECT_EQ(navigator->messages, QStringList{QuranRepository::recitationNotInBuildMessage()});
}

TEST_F(ListeningTest, AnotherReciterResumesPlayingAtTheSameMillisecond)
{
    openPlaying(1, 1);
    at(2345);
    backend->calls.clear();
    navigator->reciterAnswer = 9;
    model->focus()->chooseReciter();
    settle();
    ASSERT_EQ(navigator->reciterSheets.size(), 1);
    // The second value is the reciter the sheet was opened with, still 7 at that point.
    EXPECT_EQ(navigator->reciterSheets[0].second, 7);
    EXPECT_EQ(state().selectedReciter->id, 9);
    // Loading the new file first seeks to the start of the focused ayah 3, 2000 ms, as any load
    // does here. The seek to 2345 has to come after it, or the listener would be thrown back 345
    // ms.
    EXPECT_EQ(backend->calls, (QStringList{QStringLiteral("stop"), QStringLiteral("url https://audio.test/9/1.mp3"),
                                           QStringLiteral("seek 2000"), QStringLiteral("seek 2345"),
                                           QStringLiteral("play")}));
    EXPECT_TRUE(state().isPlaying);
    EXPECT_EQ(state().activeWord, (ActiveWordInfo{QStringLiteral("1:3"), 1}));
    EXPECT_EQ(preferences.getInt(QStringLiteral("quran_selected_reciter_id")), 9);
}

TEST_F(ListeningTest, PlayAReciterTheFullPlayerAndMovingEndSingleAyahListening)
{
    const struct {
        const char *name;
        std::function<void(TranslationReaderModel &)> act;
    } cases[] = {
        {"play", [](TranslationReaderModel &m) { m.focus()->playPause(); }},
        {"reciter", [](TranslationReaderModel &m) { m.focus()->chooseReciter(); }},
        {"full player", [](TranslationReaderModel &m) { m.focus()->openFullPlayer(); }},
        {"next", [](TranslationReaderModel &m) { m.focus()->readNext(); }},
        {"previous", [](TranslationReaderModel &m) { m.focus()->previous(); }},
    };
    navigator->reciterAnswer = 9;
    for (const auto &row : cases) {
        openAt(1, 3);
        // Repeat sets both the clip and the repeat flag, so each action has to clear the two of
        // them. A clip left behind would keep playback bound to one ayah.
        model->focus()->repeat();
        settle();
        ASSERT_TRUE(state().listenClip) << row.name;
        row.act(*model);
        settle();
        EXPECT_FALSE(state().listenClip) << row.name;
        EXPECT_FALSE(state().repeatAyah) << row.name;
    }
}

TEST_F(ListeningTest, TheFullPlayerBorrowsTheReadersPlayerAndClosingResumesTheSession)
{
    openAt(1, 1);
    // Held closed so the page stays open while its request is examined and used.
    navigator->answerLatch.open = false;
    model->focus()->openFullPlayer();
    settle();
    ASSERT_EQ(navigator->fullPlayers.size(), 1);
    const QuranFullPlayerRequest &request = navigator->fullPlayers[0];
    EXPECT_EQ(request.player, state().player);
    EXPECT_EQ(request.chapter, 1);
    EXPECT_EQ(request.reciters.size(), 2);
    EXPECT_EQ(request.reciter->id, 7);
    // The audio was loaded on opening, so the page can ask for it and get a yes while the reader
    // is covered.
    EXPECT_TRUE(runTask(request.ensureAudio()));
    EXPECT_TRUE(state().away);
    // The reader is away, so 5 s on the clock add nothing to the session. The later check expects
    // before + 3, which shows the same session going on after closing rather than a new one.
    const int before = model->reading().seconds();
    run(5s);
    EXPECT_EQ(model->reading().seconds(), before);

    // The page reports a reciter change through this callback, and the reader takes it over while
    // still covered.
    runTask(request.onReciterChanged(scripted->reciters[1]));
    EXPECT_EQ(state().selectedReciter->id, 9);
    navigator->answerLatch.open = true;
    settle();
    EXPECT_FALSE(state().away);
    run(3s);
    EXPECT_EQ(model->reading().seconds(), before + 3);
}

} // namespace
