/*
 * Checks how a playback position in milliseconds becomes a verse and a highlighted word, and which
 * commands reach the audio engine. The player under test writes to a fake backend that logs
 * commands as text, so a test loads one of the two chapter shapes below, calls the player and
 * compares answers or the log. Loading, seeking and transport calls are tasks, run to their end
 * before the next step. The command gate is tested without a player: scripted events go in, and
 * callbacks collect what would reach the engine, since its result depends on the order of events.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "data/services/quran/audio/media_command_gate.h"
#include "data/services/quran/quran_audio_player.h"
#include "debug_print_capture.h"
#include "quran/fake_audio_backend.h"
#include "task_wait.h"

namespace {

// Word number, then start and end in milliseconds. The tables below write -1 for a missing time,
// and the lookups are expected to treat such a segment as invalid.
AudioSegment segment(qint64 word, qint64 start, qint64 end) { return AudioSegment{word, start, end}; }

VerseTimings timing(const QString &key, qint64 from, qint64 to, QList<AudioSegment> segments)
{
    return VerseTimings{key, from, to, std::move(segments)};
}

// Chapter 1 as one file: 1:1 and 1:2 share 2000, 1:3's words start after
// the ayah does, a gap follows 1:3, 1:4 has no valid segment and overlaps 1:5.
ChapterAudioFile singleFile()
{
    ChapterAudioFile file;
    file.audioUrl = QStringLiteral("https://audio.example/001.mp3");
    // 1:2 keeps its invalid word 4 between two valid words, so a lookup has to step over it
    // instead of stopping there. 1:6 holds word 3 alone, which shows that a word number is not the
    // segment's place in the list.
    file.verseTimings = {
        timing("1:1", 1000, 2000, {segment(1, 1000, 1500), segment(2, 1500, 2000)}),
        timing("1:2", 2000, 3000, {segment(1, 2000, 2500), segment(4, 2400, -1), segment(2, 2500, 3000)}),
        timing("1:3", 3000, 3900, {segment(1, 3100, 3500), segment(2, 3500, 3900)}),
        timing("1:4", 4200, 5000, {segment(1, -1, -1), segment(2, 4300, -1)}),
        timing("1:5", 4800, 6000, {segment(1, 4800, 5500), segment(2, 5500, 6000)}),
        timing("1:6", 6100, 7000, {segment(3, 6100, 7000)}),
        timing("1:7", 7100, 8000, {segment(1, 7100, 7500), segment(2, 7500, 8000)}),
    };
    return file;
}

// The same chapter as seven per-ayah files; 1:7 has no timing.
ChapterAudioFile playlistFile()
{
    ChapterAudioFile file = singleFile();
    // The other timings keep the chapter's times although each ayah now has its own file, so the
    // playlist cases below use positions such as 1600 for 1:1.
    file.verseTimings.removeLast();
    for (int ayah = 1; ayah <= 7; ++ayah)
        file.verseAudioUrls << QStringLiteral("https://audio.example/001%1.mp3").arg(ayah, 3, 10, QChar('0'));
    return file;
}

// The count lives in the session, which players can share, so it adds up over the players that use
// it.
class CountingSession : public AudioSession {
public:
    void configureForMusic() override { ++configured; }
    int configured = 0;
};

class QuranAudioPlayerTest : public testing::Test {
protected:
    // Members are built in the order they are declared, so the backend and the session must stay
    // above the player that takes them.
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
    std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
    QuranAudioPlayer player{backend, session};
};

TEST_F(QuranAudioPlayerTest, SingleSourceLookupsFollowTheTimings)
{
    runTask(player.loadChapterAudio(singleFile(), 1));
    // A single file has no list of items, so there are no keys to give and the verse is found by
    // time alone.
    EXPECT_TRUE(player.verseKeys().isEmpty());

    struct Case {
        qint64 ms;
        QString verse;
        std::optional<ActiveWordInfo> word;
    };
    // The verse column fits the first timing that ends at or after the position, or the last
    // timing when none does: 4000 is past 1:3's end at 3900, so it gives 1:4, which ends at 5000.
    // A word also needs a timing that contains the position, so 500, 4000 and 9000 have none.
    const std::vector<Case> cases{
        {3600, "1:3", ActiveWordInfo{"1:3", 2}},  // inside the third timing
        {500, "1:1", std::nullopt},               // before the first
        {4000, "1:4", std::nullopt},              // in the gap after 1:3
        {9000, "1:7", std::nullopt},              // after the last
        {2000, "1:1", ActiveWordInfo{"1:1", 2}},  // one's end is the next one's start
        {2700, "1:2", ActiveWordInfo{"1:2", 2}},  // an invalid segment between is skipped
        {4500, "1:4", std::nullopt},              // a timing with no valid segment, nothing else around
        {4900, "1:4", ActiveWordInfo{"1:5", 1}},  // ... passes on to the next that contains it
        {3050, "1:3", ActiveWordInfo{"1:3", 1}},  // before the first valid segment
    };
    for (const Case &c : cases) {
        EXPECT_EQ(player.verseKeyForPosition(c.ms), c.verse) << c.ms;
        // The two answers may name different ayahs. At 4900 the verse is 1:4, which lasts until
        // 5000, but the word belongs to 1:5, because 1:4 has no valid segment to offer.
        EXPECT_EQ(player.getActiveWordInfo(c.ms), c.word) << c.ms;
    }

    runTask(player.seekToVerse("1:3"));
    runTask(player.seekToVerse("9:9"));
    // The first call is the load. 1:3 seeks to the ayah's start at 3000, not to its first word at
    // 3100, and an unknown key falls back to the first ayah at 1000.
    EXPECT_EQ(backend->calls.mid(1), QStringList({"seek 3000", "seek 1000"}));
}

TEST_F(QuranAudioPlayerTest, PlaylistLookupsFollowTheCurrentItem)
{
    runTask(player.loadChapterAudio(playlistFile(), 1));
    EXPECT_EQ(player.verseKeys(), QStringList({"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7"}));
    EXPECT_EQ(backend->calls, QStringList({"playlist 7"}));

    runTask(player.seekToVerse("1:4"));
    runTask(player.seekToVerse("2:1"));
    // The item index counts from zero, so 1:4 is item 3, and the position is 0 within that ayah's
    // own file. Unlike with a single file, an unknown key sends no seek.
    EXPECT_EQ(backend->calls.mid(1), QStringList({"seek 0 @3"}));

    struct Case {
        std::optional<int> index;
        qint64 ms;
        std::optional<QString> verse;
        std::optional<ActiveWordInfo> word;
    };
    // Here the index picks the ayah and the time matters for the word alone. Word 0 means that the
    // ayah is known but no word is, while no value at all means there is no ayah either. At 3050 a
    // single file answers word 1, a playlist word 0.
    const std::vector<Case> cases{
        {std::nullopt, 1600, "1:1", ActiveWordInfo{"1:1", 2}},  // no index reported: the first item
        {6, 7200, "1:7", ActiveWordInfo{"1:7", 0}},             // an ayah without a timing
        {2, 3050, "1:3", ActiveWordInfo{"1:3", 0}},             // before the timing's first segment
        {3, 4500, "1:4", ActiveWordInfo{"1:4", 0}},             // no valid segment
        {7, 0, std::nullopt, std::nullopt},                     // past the last item
    };
    for (const Case &c : cases) {
        backend->reportIndex(c.index);
        EXPECT_EQ(player.verseKeyForPosition(c.ms), c.verse) << c.ms;
        EXPECT_EQ(player.getActiveWordInfo(c.ms), c.word) << c.ms;
    }
}

TEST_F(QuranAudioPlayerTest, NothingLoadedAnswersNothing)
{
    EXPECT_EQ(player.verseKeyForPosition(1000), std::nullopt);
    EXPECT_EQ(player.getActiveWordInfo(1000), std::nullopt);
    // With no chapter there is no first ayah to fall back to, so the seek stops before the
    // backend.
    runTask(player.seekToVerse("1:1"));
    EXPECT_TRUE(backend->calls.isEmpty());
}

TEST_F(QuranAudioPlayerTest, AFailedLoadIsPrintedRethrownAndStillLookedUp)
{
    DebugPrintCapture prints;
    backend->failNextLoad = QStringLiteral("Host not found");
    EXPECT_THROW(runTask(player.loadChapterAudio(singleFile(), 1)), AudioError);
    EXPECT_EQ(prints.lines(), QStringList({"Error loading chapter audio: Host not found"}));
    // 3600 still finds 1:3, so the timings must stay in place even when the engine refuses the
    // address.
    EXPECT_EQ(player.verseKeyForPosition(3600), "1:3");
}

TEST_F(QuranAudioPlayerTest, TheSessionIsConfiguredOncePerPlayer)
{
    runTask(player.loadChapterAudio(singleFile(), 1));
    runTask(player.loadChapterAudio(playlistFile(), 1));
    EXPECT_EQ(session->configured, 1);
    EXPECT_TRUE(player.sessionConfigured());

    // Whether the session was configured is remembered by the player, not by the session: a second
    // player on the same session configures it again and brings the count to 2.
    QuranAudioPlayer another(std::make_shared<FakeAudioBackend>(), session);
    runTask(another.loadChapterAudio(singleFile(), 1));
    EXPECT_EQ(session->configured, 2);
}

TEST_F(QuranAudioPlayerTest, LoadsLeaveTransportSpeedAndLoopAlone)
{
    runTask(player.setSpeed(1.5));
    runTask(player.setLooping(true));
    runTask(player.play());
    // Cleared after the setup so that the log holds what the two loads send. A load that sent
    // speed, loop or play again would add an entry and fail the comparison.
    backend->calls.clear();

    runTask(player.loadChapterAudio(singleFile(), 1));
    runTask(player.loadChapterAudio(playlistFile(), 1));
    EXPECT_EQ(backend->calls, QStringList({"url https://audio.example/001.mp3", "playlist 7"}));
    EXPECT_EQ(player.speed(), 1.5);
    EXPECT_TRUE(player.isLooping());
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(QuranAudioPlayerTest, TransportGoesToTheBackend)
{
    // Nothing is loaded here, yet the commands go through. The second toggle gives a pause because
    // the first has already changed the playing state.
    runTask(player.togglePlayPause());
    runTask(player.togglePlayPause());
    runTask(player.seek(1234));
    runTask(player.setLooping(true));
    runTask(player.setLooping(false));
    EXPECT_EQ(backend->calls, QStringList({"play", "pause", "seek 1234", "loop one", "loop off"}));
    EXPECT_FALSE(player.isLooping());
}

TEST(ActiveWordInfoTest, EqualValuesHashAlike)
{
    const ActiveWordInfo a{"2:255", 3};
    // Joined from two pieces so that equality has to come from the text, not from shared string
    // data.
    const ActiveWordInfo b{QStringLiteral("2:") + QStringLiteral("255"), 3};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // QSet uses qHash and the standard containers use std::hash, so both must agree with equality,
    // or equal words could be stored twice.
    EXPECT_EQ(std::hash<ActiveWordInfo>()(a), std::hash<ActiveWordInfo>()(b));
    EXPECT_NE(a, (ActiveWordInfo{"2:255", 4}));
    EXPECT_EQ(QSet<ActiveWordInfo>({a, b, {"2:255", 4}}).size(), 2);
}

TEST(ReciterPlaybackModeTest, TheFolderDecidesFirst)
{
    struct Case {
        std::optional<QString> folder;
        bool perAyah;
        ReciterPlaybackMode mode;
    };
    // Without a folder the per-ayah flag changes nothing; with one, it chooses between
    // ayah-by-ayah and continuous.
    const std::vector<Case> cases{
        {std::nullopt, true, ReciterPlaybackMode::wordByWord},
        {std::nullopt, false, ReciterPlaybackMode::wordByWord},
        {QStringLiteral("Alafasy_128kbps/"), true, ReciterPlaybackMode::ayahByAyah},
        {QStringLiteral("alafasy/"), false, ReciterPlaybackMode::continuous},
    };
    for (const Case &c : cases) {
        Reciter reciter;
        reciter.audioFolder = c.folder;
        reciter.perAyahFiles = c.perAyah;
        EXPECT_EQ(reciterPlaybackMode(reciter), c.mode);
    }
    EXPECT_EQ(reciterPlaybackModeHeading(ReciterPlaybackMode::ayahByAyah), "Ayah-by-ayah highlighting");
    EXPECT_EQ(toString(ReciterPlaybackMode::continuous), "ReciterPlaybackMode.continuous");
}

// Each case: what happens, in order ("source", "seek N", "speed X",
// "duration N", "position N", "seekable", "error TEXT"), and what reaches
// the engine.
TEST(MediaCommandGateTest, HoldsClampsAndPassesOneFailurePerSource)
{
    struct Case {
        const char *name;
        QStringList events;
        QStringList engine;
    };
    // A held command needs both a position report and a seekable report, in either order. With a
    // duration of 3000 a seek to 5000 becomes 2999, one millisecond before the end, and -20
    // becomes 0. A new source drops the held seek but keeps the chosen speed, which is sent again.
    const std::vector<Case> cases{
        {"a seek before the first position waits for it",
         {"source", "seek 1500", "duration 3000", "seekable", "position 0"}, {"seek 1500"}},
        {"and for the source to be seekable, which a stream finds later",
         {"source", "seek 1500", "position 0", "position 90", "seekable"}, {"seek 1500"}},
        {"the speed waits likewise, and later changes go at once",
         {"source", "speed 1.25", "position 0", "seekable", "speed 2"}, {"speed 1.25", "speed 2"}},
        {"every new source gets the speed again",
         {"source", "speed 1.5", "seekable", "position 0", "source", "seekable", "position 0"}, {"speed 1.5", "speed 1.5"}},
        {"normal speed needs nothing", {"source", "speed 1", "seekable", "position 0"}, {}},
        {"seeks are clamped into the item",
         {"source", "duration 3000", "seekable", "position 0", "seek 5000", "seek -20", "seek 2999"},
         {"seek 2999", "seek 0", "seek 2999"}},
        {"a held seek past the end is clamped when released",
         {"source", "seek 9000", "duration 3000", "seekable", "position 0"}, {"seek 2999"}},
        {"without a duration only the start bounds a seek",
         {"source", "seekable", "position 0", "seek 9000"}, {"seek 9000"}},
        {"a new source drops the held seek and the old duration",
         {"source", "duration 1000", "seek 500", "source", "seekable", "position 0", "seek 5000"}, {"seek 5000"}},
        {"the last held seek wins", {"source", "seek 100", "seek 700", "seekable", "position 0"}, {"seek 700"}},
        {"one failure per source",
         {"source", "error broken", "error broken", "source", "error gone"}, {"fail broken", "fail gone"}},
    };
    for (const Case &c : cases) {
        QStringList engine;
        // The callbacks hold the list by reference, so it is declared before the gate; both are
        // new for each case, so nothing carries over.
        MediaCommandGate gate(MediaCommandGate::Engine{
            [&engine](qint64 ms) { engine << QStringLiteral("seek %1").arg(ms); },
            [&engine](double speed) { engine << QStringLiteral("speed %1").arg(speed); },
            [&engine](const QString &message) { engine << QStringLiteral("fail ") + message; }});
        for (const QString &event : c.events) {
            const QString verb = event.section(' ', 0, 0);
            // Takes the rest of the event after the first space, and is empty for events without a
            // value.
            const QString value = event.section(' ', 1);
            if (verb == "source")
                gate.sourceChanged();
            else if (verb == "seek")
                gate.seek(value.toLongLong());
            else if (verb == "speed")
                gate.setSpeed(value.toDouble());
            else if (verb == "duration")
                gate.durationReported(value.toLongLong());
            else if (verb == "position")
                gate.positionReported(value.toLongLong());
            else if (verb == "seekable")
                gate.seekableReported(true);
            else if (verb == "error")
                gate.failureReported(value);
        }
        // Compares the whole list, so a command too many fails as surely as a missing one.
        EXPECT_EQ(engine, c.engine) << c.name;
    }
}

} // namespace
