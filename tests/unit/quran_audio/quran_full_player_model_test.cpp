/*
 * Tests QuranFullPlayerModel against a real QuranAudioPlayer that runs on a fake backend, with
 * fake time and recorded haptics. A test pushes duration, position and state in through the
 * backend, reads the texts and flags of the model, and checks the commands the backend logged. The
 * two callbacks in the request stand in for the owner of the screen: one loads the chapter into
 * the shared player, the other records a reciter switch or throws. Both read the fixture's flags
 * when they run, so a flag may be set after open(), while tests that edit the request open the
 * model again.
 */
#include <gtest/gtest.h>

#include <coroutine>

#include "data/services/phone/haptics.h"
#include "debug_print_capture.h"
#include "fake_time.h"
#include "quran/fake_audio_backend.h"
#include "task_wait.h"
#include "ui/features/quran_audio/view_models/quran_full_player_model.h"

namespace {

// The defaults give a reciter with neither an audio folder nor files per ayah, which the sections
// test expects under word-by-word highlighting.
Reciter reciter(qint64 id, const QString &name, std::optional<QString> folder = std::nullopt, bool perAyah = false,
                bool available = true)
{
    Reciter r;
    r.id = id;
    r.name = name;
    r.style = QStringLiteral("Murattal");
    r.audioFolder = std::move(folder);
    r.perAyahFiles = perAyah;
    r.available = available;
    return r;
}

// Chapter 2's first five ayahs as one file: ayah n from n*10-9 s to n*10-0.5 s.
ChapterAudioFile chapterFile()
{
    ChapterAudioFile file;
    file.audioUrl = QStringLiteral("https://audio.example/002.mp3");
    for (int ayah = 1; ayah <= 5; ++ayah) {
        // Ayah 1 runs from 1000 to 9500 ms and ayah 2 starts at 11000, so 1.5 s between two ayahs
        // belong to neither.
        const qint64 from = ayah * 10000 - 9000;
        file.verseTimings << VerseTimings{QStringLiteral("2:%1").arg(ayah), from, ayah * 10000 - 500,
                                          {AudioSegment{1, from, from + 2000}}};
    }
    return file;
}

// Keeps the awaiting coroutine until the test resumes it.
struct Hold {
    // Borrowed: the handle is written through this pointer, so the slot must outlive the suspended
    // coroutine.
    std::coroutine_handle<> *slot;
    // False forces the suspension, so the handle reaches the slot each time.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { *slot = handle; }
    void await_resume() const noexcept {}
};

class QuranFullPlayerModelTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so the player already exists when the request
    // takes it.
    QuranFullPlayerModelTest()
    {
        request.surahName = QStringLiteral("Al-Baqarah");
        request.chapter = 2;
        request.player = player;
        request.reciters = {reciter(7, "Mishary Alafasy"), reciter(3, "abdul Basit", "basit/", true),
                            reciter(12001, "Zaki", "zaki/", false, false)};
        request.reciter = request.reciters[0];
        // The coroutine reaches the fixture through the captures of the lambda object, so that
        // object must outlive a held run.
        request.ensureAudio = [this]() -> QCoro::Task<bool> {
            // Counted before the hold, so a test can see the call while the load is still
            // suspended.
            ++ensureCalls;
            if (holdEnsure)
                co_await Hold{&heldEnsure};
            if (ensureAnswer) {
                // Loads into the same player that the model was given, so a true answer means the
                // chapter is ready to play there.
                QCoro::Task<> loading = player->loadChapterAudio(chapterFile(), 2);
                co_await std::move(loading);
            }
            co_return ensureAnswer;
        };
        request.onReciterChanged = [this](Reciter chosen) -> QCoro::Task<> {
            // Noted before the throw, so a failed switch is in the list too.
            switches << chosen.id;
            if (failSwitch)
                throw AudioError("The reciter's audio did not load");
            co_return;
        };
    }

    // Replaces the fixture's model, so a reference from an earlier call dangles afterwards. The
    // new model is built before the old one is destroyed.
    QuranFullPlayerModel &open()
    {
        model = std::make_unique<QuranFullPlayerModel>(
            request, QuranFullPlayerModel::Dependencies{&time, haptics, [this](const QString &route) { sheets << route; }});
        return *model;
    }
    // Puts the player into a playing state by backend reports, without a play command. The chapter
    // is loaded before anything is reported about it.
    void loadedAndPlaying(qint64 positionMs, std::optional<qint64> durationMs)
    {
        runTask(player->loadChapterAudio(chapterFile(), 2));
        backend->reportDuration(durationMs);
        backend->reportPosition(positionMs);
        backend->reportState({true, AudioProcessing::Ready});
    }

    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
    std::shared_ptr<QuranAudioPlayer> player = std::make_shared<QuranAudioPlayer>(backend);
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    FakeTime time;
    QuranFullPlayerRequest request;
    // Declared after time, whose address it receives, so it is destroyed before time.
    std::unique_ptr<QuranFullPlayerModel> model;
    QStringList sheets;
    QList<qint64> switches;
    int ensureCalls = 0;
    bool ensureAnswer = true;
    bool holdEnsure = false;
    bool failSwitch = false;
    std::coroutine_handle<> heldEnsure;
};

TEST_F(QuranFullPlayerModelTest, BeforeAudioTheFirstPlayLoadsItWithTheRing)
{
    // Holds the load halfway, so that the busy state can be seen between the press and the audio.
    holdEnsure = true;
    QuranFullPlayerModel &m = open();
    EXPECT_FALSE(m.sliderEnabled());
    EXPECT_EQ(m.sliderValue(), 0);
    EXPECT_EQ(m.elapsedText(), "00:00");
    EXPECT_EQ(m.totalText(), "00:00");
    EXPECT_TRUE(m.streamingNoteShown());
    EXPECT_FALSE(m.isPlaying());

    m.togglePlay();
    EXPECT_TRUE(m.busy());
    EXPECT_EQ(ensureCalls, 1);
    ASSERT_TRUE(heldEnsure);
    // Empties the slot before resuming, so the same handle cannot be resumed twice. The rest of
    // the load and the start of playback run inside resume(), which is why the checks below need
    // no event loop.
    std::exchange(heldEnsure, nullptr).resume();
    EXPECT_FALSE(m.busy());
    EXPECT_EQ(ensureCalls, 1);
    EXPECT_EQ(backend->calls, QStringList({"url https://audio.example/002.mp3", "play"}));
    EXPECT_TRUE(m.isPlaying());
    // One tick for the press, and none for the playback that starts later.
    EXPECT_EQ(haptics->played(), QList<HapticKind>({HapticKind::Light}));
}

TEST_F(QuranFullPlayerModelTest, OfflineTheRingGoesAndNothingPlays)
{
    ensureAnswer = false;
    QuranFullPlayerModel &m = open();
    m.togglePlay();
    EXPECT_FALSE(m.busy());
    EXPECT_EQ(ensureCalls, 1);
    // A false answer from ensureAudio leaves the backend untouched: no address is set and no play
    // is sent.
    EXPECT_TRUE(backend->calls.isEmpty());
}

TEST_F(QuranFullPlayerModelTest, OpenedWhilePlayingItShowsAndFollowsThePlayer)
{
    loadedAndPlaying(12000, 60000);
    QuranFullPlayerModel &m = open();
    EXPECT_TRUE(m.isPlaying());
    EXPECT_TRUE(m.sliderEnabled());
    // 12000 of 60000 ms is 0.2.
    EXPECT_DOUBLE_EQ(m.sliderValue(), 0.2);
    EXPECT_EQ(m.elapsedText(), "00:12");
    EXPECT_EQ(m.totalText(), "01:00");
    EXPECT_FALSE(m.streamingNoteShown());

    backend->reportPosition(30000);
    backend->reportDuration(std::nullopt);  // an unknown duration keeps the last one
    // 30000 over the kept 60000 ms gives 0.5.
    EXPECT_DOUBLE_EQ(m.sliderValue(), 0.5);
    m.togglePlay();
    EXPECT_FALSE(m.isPlaying());
    // The chapter was already loaded when the model opened, so the toggle does not ask for audio.
    EXPECT_EQ(ensureCalls, 0);

    // A quarter of 60000 ms is 15000.
    m.seekToFraction(0.25);
    EXPECT_EQ(backend->calls.last(), "seek 15000");
}

TEST_F(QuranFullPlayerModelTest, SpeedCyclesThroughTheSteps)
{
    QuranFullPlayerModel &m = open();
    QStringList labels;
    QList<bool> active;
    // Six presses go once round the steps from 1.0x: up to 2.0x, on to 0.5x, and back to 1.0x, the
    // one speed that is not marked active.
    for (int press = 0; press < 6; ++press) {
        m.changeSpeed();
        labels << m.speedLabel();
        active << m.speedActive();
    }
    EXPECT_EQ(labels, QStringList({"1.25x", "1.5x", "2.0x", "0.5x", "0.75x", "1.0x"}));
    EXPECT_EQ(active, QList<bool>({true, true, true, true, true, false}));
    EXPECT_EQ(backend->calls.first(), "speed 1.25");

    // 1.1 is not one of the steps. A model opened later takes it from the shared player and shows
    // it as it is, and the next press goes to the lowest step, not to the nearest one.
    runTask(player->setSpeed(1.1));
    QuranFullPlayerModel &again = open();
    EXPECT_EQ(again.speedLabel(), "1.1x");
    again.changeSpeed();
    EXPECT_EQ(again.speedLabel(), "0.5x");
}

TEST_F(QuranFullPlayerModelTest, SkipsStayInsideTheItem)
{
    struct Case {
        qint64 position;
        std::optional<qint64> duration;
        int delta;
        QString seek;
    };
    // 4000 - 10000 would be -6000 and is held at 0; 55000 + 10000 would be 65000 and is held at
    // 60000. With no known duration the upper limit is 0 as well, so both directions seek to the
    // start.
    const std::vector<Case> cases{
        {4000, 60000, -10000, "seek 0"},
        {55000, 60000, 10000, "seek 60000"},
        {20000, 60000, 10000, "seek 30000"},
        {4000, std::nullopt, 10000, "seek 0"},
        {4000, std::nullopt, -10000, "seek 0"},
    };
    for (const Case &c : cases) {
        // Reported before the model opens. A model that had seen 60000 would keep it when the
        // duration becomes unknown, so each case needs a fresh one.
        backend->reportDuration(c.duration);
        backend->reportPosition(c.position);
        QuranFullPlayerModel &m = open();
        m.seekBy(c.delta);
        EXPECT_EQ(backend->calls.last(), c.seek) << c.position << " " << c.delta;
        backend->reportDuration(std::nullopt);
    }
}

TEST_F(QuranFullPlayerModelTest, TimesDropTheHours)
{
    // 65 minutes and 7 seconds lose the full hour and leave 05:07.
    EXPECT_EQ(QuranFullPlayerModel::clockText((65 * 60 + 7) * 1000), "05:07");
    // Part seconds are cut off, not rounded, or this would read 01:00.
    EXPECT_EQ(QuranFullPlayerModel::clockText(59999), "00:59");
}

TEST_F(QuranFullPlayerModelTest, TheSubtitleNamesTheReciterAndTheAyah)
{
    runTask(player->loadChapterAudio(chapterFile(), 2));
    QuranFullPlayerModel &m = open();
    EXPECT_EQ(m.subtitle(), "Mishary Alafasy");  // before the first ayah
    // 42000 lies inside ayah 5, which runs from 41000 to 49500.
    backend->reportPosition(42000);
    EXPECT_EQ(m.subtitle(), "Mishary Alafasy · Ayah 5");
    // Ayah 4 ended at 39500 and ayah 5 starts at 41000, so no ayah is named.
    backend->reportPosition(40200);  // the gap before 2:5
    EXPECT_EQ(m.subtitle(), "Mishary Alafasy");

    request.reciter.reset();
    backend->reportPosition(40200);
    EXPECT_EQ(open().subtitle(), "");
}

TEST_F(QuranFullPlayerModelTest, ReciterSectionsGroupSortAndMarkTheTiles)
{
    // Reciters 3 and 5 have files per ayah, 12001 has a folder without them, and 7 has neither,
    // which gives the three groups below.
    request.reciters << reciter(5, "Basfar", "basfar/", true);
    const QVariantList sections = open().reciterSections();
    ASSERT_EQ(sections.size(), 3);
    QStringList headings;
    for (const QVariant &section : sections)
        headings << section.toMap()["heading"].toString();
    EXPECT_EQ(headings, QStringList({"Word-by-word highlighting · 1", "Ayah-by-ayah highlighting · 2",
                                     "Continuous recitation · 1"}));
    const QVariantList ayahByAyah = sections[1].toMap()["reciters"].toList();
    // The order ignores case; by code unit the capital B would come first.
    EXPECT_EQ(ayahByAyah[0].toMap()["name"], "abdul Basit");
    EXPECT_EQ(ayahByAyah[1].toMap()["name"], "Basfar");
    const QVariantMap unavailable = sections[2].toMap()["reciters"].toList()[0].toMap();
    EXPECT_EQ(unavailable["subtitle"], "Murattal · source unavailable");
    EXPECT_FALSE(unavailable["available"].toBool());
    EXPECT_TRUE(sections[0].toMap()["reciters"].toList()[0].toMap()["current"].toBool());

    // Groups without a reciter give no section, so one heading is left.
    request.reciters = {reciter(1, "A", "a/", true), reciter(2, "B", "b/", true)};
    const QVariantList only = open().reciterSections();
    ASSERT_EQ(only.size(), 1);
    EXPECT_EQ(only[0].toMap()["heading"], "Ayah-by-ayah highlighting · 2");
}

TEST_F(QuranFullPlayerModelTest, SwitchingReciterClearsTheRingWhateverHappens)
{
    QuranFullPlayerModel &m = open();
    // An unavailable reciter is turned away before the callback runs.
    m.chooseReciter(12001);  // unavailable
    EXPECT_TRUE(switches.isEmpty());

    // When the callback throws, the model keeps reciter 7 and still ends its busy state.
    failSwitch = true;
    m.chooseReciter(3);
    EXPECT_FALSE(m.busy());
    EXPECT_EQ(m.reciter()->id, 7);

    failSwitch = false;
    m.chooseReciter(3);
    EXPECT_FALSE(m.busy());
    EXPECT_EQ(m.reciter()->id, 3);
    // One 3 from the failed switch and one from the good one; 12001 never got here.
    EXPECT_EQ(switches, QList<qint64>({3, 3}));
}

TEST_F(QuranFullPlayerModelTest, TheSleepTimerPausesOnceAndGoesWithTheScreen)
{
    loadedAndPlaying(1000, 60000);
    QuranFullPlayerModel &m = open();
    EXPECT_EQ(m.sleepLabel(), "Sleep");
    m.startSleepTimer(30);
    // If the 30-minute timer were left running, it would still be pending at the count below.
    m.startSleepTimer(15);  // a new choice starts again from its full length
    EXPECT_EQ(m.sleepLabel(), "15m");
    EXPECT_TRUE(m.sleepActive());
    EXPECT_TRUE(m.sleepOptions()[0].toMap()["checked"].toBool());
    // Stops one second short of the end, so the next step pins the exact moment of the pause.
    time.advance(std::chrono::minutes(15) - std::chrono::seconds(1));
    EXPECT_TRUE(m.isPlaying());
    time.advance(std::chrono::seconds(1));
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(m.sleepLabel(), "Sleep");
    EXPECT_EQ(time.pendingTimers(), 0);

    m.startSleepTimer(45);
    m.cancelSleepTimer();
    EXPECT_FALSE(m.sleepActive());
    EXPECT_EQ(time.pendingTimers(), 0);

    // The timer above paused the player, so it has to play again before the closing case.
    runTask(player->play());
    open().startSleepTimer(15);
    // Drops the earlier commands, so an empty list proves that neither the closing nor the 20
    // minutes sent one.
    backend->calls.clear();
    model.reset();  // closing: the timer goes, the player plays on
    time.advance(std::chrono::minutes(20));
    EXPECT_TRUE(backend->calls.isEmpty());
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(QuranFullPlayerModelTest, FailedPlayerCallsArePrintedNotThrown)
{
    DebugPrintCapture prints;
    QuranFullPlayerModel &m = open();
    // From here the backend refuses commands, so each of the three calls below prints one message.
    backend->failCommands = QStringLiteral("engine gone");
    m.seekBy(10000);
    m.changeSpeed();
    m.toggleRepeat();
    EXPECT_EQ(prints.count(QStringLiteral("⚠️ Full player: could not")), 3);
    // The loop flag and the speed show the new choice even though the backend refused it.
    EXPECT_TRUE(m.isLooping());
    EXPECT_EQ(m.speedLabel(), "1.25x");
}

TEST_F(QuranFullPlayerModelTest, SheetsOpenWithATick)
{
    QuranFullPlayerModel &m = open();
    m.showReciterSheet();
    m.showSleepSheet();
    EXPECT_EQ(sheets, QStringList({"QuranFullPlayerReciterSheet", "QuranFullPlayerSleepSheet"}));
    // One tick for each sheet.
    EXPECT_EQ(haptics->played().size(), 2);
}

} // namespace
