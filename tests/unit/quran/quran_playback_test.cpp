/*
 * Loads and plays recordings through the real audio backend and checks their order, timing,
 * seeking, failures and the addresses that may be opened. SetUp() gives the server its answers and
 * connects to the backend's signals before anything is loaded; the tests then load, play and read
 * the lists those signals filled while the event loop turned. A failed load throws and a failed
 * playback signals, and both raise the same counter. Times are compared with a tolerance because
 * playback runs in real time.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/services/quran/audio/qt_audio_backend.h"
#include "quran/quran_fixture_server.h"
#include "ui/features/quran_reader/view_models/quran_word_audio.h"
#include "task_wait.h"

// Real playback through the media engine, from the kit's recordings served
// with byte ranges on the loopback port. No sound card is needed: the engine
// plays into a silent sink at real-time pace.
namespace {

using Host = QuranFixtureServer::Host;

QByteArray recording(const QString &name)
{
    QFile file(checkoutPath(MIQVERA_QURAN_RECORDINGS "/") + name);
    // An EXPECT, because an ASSERT cannot stand in a function that returns a value. A missing file
    // fails the test and gives empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class QuranPlaybackTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const QString name : {"tone_1s.mp3", "tone_3s.mp3", "truncated.mp3", "not_audio.mp3"}) {
            QuranFixtureServer::Answer answer;
            answer.body = recording(name);
            answer.contentType = name.startsWith("not") ? "text/plain" : "audio/mpeg";
            answer.ranges = true;
            server.setAnswer(Host::chapterAudio, "/" + name, answer);
            // One ayah a file, as a playlist names them.
            if (name == "tone_1s.mp3") {
                // The same one-second tone under three names: the items differ in address but have
                // equal, known lengths.
                for (const QString ayah : {"001.mp3", "002.mp3", "003.mp3"})
                    server.setAnswer(Host::chapterAudio, "/" + ayah, answer);
            }
        }
        // Connected before any load, so the index and duration signals sent during loading are
        // kept too.
        connect();
    }

    QUrl url(const QString &name) const { return QUrl(server.baseUrl(Host::chapterAudio).toString() + "/" + name); }

    void connect()
    {
        // Each position is stored with the item playing at that moment, or -1 without one, so that
        // positions of different items are not compared.
        QObject::connect(&backend, &AudioBackend::positionChanged, [this](qint64 ms) {
            positions << std::make_pair(backend.currentIndex().value_or(-1), ms);
        });
        QObject::connect(&backend, &AudioBackend::durationChanged, [this](std::optional<qint64> ms) {
            // An unknown duration is reported as empty and is not kept.
            if (ms)
                durations << *ms;
        });
        QObject::connect(&backend, &AudioBackend::currentIndexChanged, [this](int index) { indexes << index; });
        QObject::connect(&backend, &AudioBackend::failed, [this](const QString &) { ++failures; });
    }

    // The load's own failure (counted with the reported ones), or "".
    QString loadFailure(QCoro::Task<> load)
    {
        try {
            // Only an AudioError counts as the load's failure; another exception goes on and fails
            // the test.
            runTask(std::move(load));
        } catch (const AudioError &error) {
            ++failures;
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    // Turns the event loop until playback has completed; false means the time ran out first.
    bool waitForCompleted(int timeoutMs)
    {
        return QTest::qWaitFor([this] { return backend.state().processing == AudioProcessing::Completed; },
                               timeoutMs);
    }

    QuranFixtureServer server;
    // The argument permits plain http to the loopback address. A backend built without it refuses
    // this server.
    QtAudioBackend backend{true};
    QList<std::pair<int, qint64>> positions;
    QList<qint64> durations;
    QList<int> indexes;
    int failures = 0;
};

TEST_F(QuranPlaybackTest, APlaylistPlaysItsItemsInOrderToTheEnd)
{
    ASSERT_EQ(loadFailure(backend.setPlaylist({url("001.mp3"), url("002.mp3"), url("003.mp3")})), "");
    runTask(backend.play());
    // Three items of one second play in about three seconds; the rest of the limit is room for a
    // slow machine.
    ASSERT_TRUE(waitForCompleted(10000));

    EXPECT_EQ(indexes, QList<int>({0, 1, 2}));
    // A playlist that has completed still counts as playing, unlike a clip, which ends paused.
    EXPECT_TRUE(backend.state().playing);
    EXPECT_EQ(failures, 0);
    // At least three, since a duration may be reported more than once for an item.
    ASSERT_GE(durations.size(), 3);
    for (qint64 duration : durations)
        EXPECT_NEAR(duration, 1000, 150);
    // Within each item the position only grows, in milliseconds.
    for (qsizetype i = 1; i < positions.size(); ++i) {
        // The position falls back when the next item starts, so only neighbours within one item
        // are compared.
        if (positions[i].first == positions[i - 1].first) {
            EXPECT_GE(positions[i].second, positions[i - 1].second) << i;
        }
    }
    for (int item = 0; item < 3; ++item) {
        // Two positions past 300 ms show that the item was really played and not just passed over.
        const auto played = std::count_if(positions.cbegin(), positions.cend(),
                                          [item](const auto &p) { return p.first == item && p.second > 300; });
        EXPECT_GE(played, 2) << item;
    }
}

TEST_F(QuranPlaybackTest, AWordRecordingPlaysFromTheWordHost)
{
    QuranFixtureServer::Answer answer;
    answer.body = recording(QStringLiteral("word.mp3"));
    answer.contentType = "audio/mpeg";
    answer.ranges = true;
    // The path made here from 2, 255 and 3 has to equal the one the reader builds from "2:255" and
    // word 3, or the load would find nothing.
    server.setAnswer(Host::wordAudio, QuranFixtureServer::wordAudioPath(2, 255, 3), answer);
    const std::optional<QUrl> word =
        wordAudioUrl(server.sources().wordAudioHost, QStringLiteral("2:255"), 3, /*allowLoopbackHttp=*/true);
    ASSERT_TRUE(word);
    ASSERT_EQ(loadFailure(backend.setUrl(*word)), "");
    runTask(backend.play());
    ASSERT_TRUE(waitForCompleted(5000));
    ASSERT_FALSE(durations.isEmpty());
    EXPECT_NEAR(durations.last(), 500, 150);
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().first().target, QStringLiteral("/wbw/002_255_003.mp3"));
}

TEST_F(QuranPlaybackTest, SeeksLandNearTheirTargetEvenWhenAskedEarly)
{
    ASSERT_EQ(loadFailure(backend.setUrl(url("tone_3s.mp3"))), "");
    // Asked before the engine has played anything: held until it does.
    runTask(backend.seek(1500));
    // The target is reported at once, although the engine has not moved there yet.
    EXPECT_EQ(backend.positionMs(), 1500);
    runTask(backend.play());
    // Positions of 0 are waited past. Had the held seek been lost, the first position above 0
    // would lie near the start and not near 1500.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !positions.isEmpty() && positions.last().second > 0; }, 5000));
    EXPECT_NEAR(positions.last().second, 1500, 150);

    // Emptied so that the first entry afterwards belongs to the seek back to 600.
    positions.clear();
    runTask(backend.seek(600));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !positions.isEmpty(); }, 5000));
    EXPECT_NEAR(positions.first().second, 600, 150);

    // Past the end the engine would start again at 0: the seek is clamped.
    runTask(backend.seek(60000));
    ASSERT_TRUE(waitForCompleted(5000));
    EXPECT_EQ(failures, 0);
}

TEST_F(QuranPlaybackTest, ABrokenSourceFailsExactlyOnce)
{
    // The first name has no answer on the server; the second is delivered but holds no audio.
    for (const QString name : {"missing.mp3", "not_audio.mp3"}) {
        failures = 0;
        EXPECT_NE(loadFailure(backend.setUrl(url(name))), "") << name.toStdString();
        // Playing after a failed load must not report the same failure again; the half second
        // below leaves time for a late signal.
        runTask(backend.play());
        QTest::qWait(500);
        EXPECT_EQ(failures, 1) << name.toStdString();
        EXPECT_FALSE(backend.state().playing);
    }
}

TEST_F(QuranPlaybackTest, AClipEndsPausedAtItsEnd)
{
    ASSERT_EQ(loadFailure(backend.setClip(url("tone_3s.mp3"), 1000, 2000)), "");
    runTask(backend.play());
    ASSERT_TRUE(waitForCompleted(5000));
    EXPECT_FALSE(backend.state().playing);
    // Positions count from the start of the recording, not of the clip, so the end is 2000 and not
    // 1000.
    EXPECT_NEAR(backend.positionMs(), 2000, 100);
    // A position between 100 and 900 would mean that the part before the clip was heard. Values
    // close to 0 or to the clip's start are left out.
    const auto beforeStart = std::count_if(positions.cbegin(), positions.cend(),
                                           [](const auto &p) { return p.second > 100 && p.second < 900; });
    EXPECT_EQ(beforeStart, 0);
}

TEST_F(QuranPlaybackTest, OnlyPermittedAddressesAndAssetsAreOpened)
{
    // Built without the loopback permission, so even the test server's own address is refused,
    // like other plain http, local files, ftp and relative addresses.
    QtAudioBackend strict;
    for (const QUrl &address : {QUrl("http://audio.example/001.mp3"), QUrl(url("tone_1s.mp3")),
                                QUrl("file:///etc/passwd"), QUrl("ftp://audio.example/001.mp3"), QUrl("001.mp3")})
        EXPECT_THROW(runTask(strict.setUrl(address)), AudioError) << address.toString().toStdString();
    // The permission covers the loopback only: plain http to another host is still refused.
    EXPECT_THROW(runTask(backend.setUrl(QUrl("http://audio.example/001.mp3"))), AudioError);

    QTemporaryDir folder;
    QDir(folder.path()).mkpath("assets/audio");
    QFile::copy(checkoutPath(MIQVERA_QURAN_RECORDINGS "/tone_1s.mp3"), folder.filePath("assets/audio/tone.mp3"));
    AssetBundle assets(folder.path());
    AssetBundle *previous = AssetBundle::shared();
    // The shared bundle belongs to the whole process, so the previous one is put back at the end.
    // The checks between are EXPECTs, which do not leave the test before that.
    AssetBundle::setShared(&assets);
    EXPECT_THROW(runTask(backend.setAssetFile("assets/audio/../../../etc/passwd")), AudioError);
    EXPECT_THROW(runTask(backend.setAssetFile("assets/audio/none.mp3")), AudioError);
    EXPECT_EQ(loadFailure(backend.setAssetFile("assets/audio/tone.mp3")), "");
    AssetBundle::setShared(previous);
}

} // namespace
