#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/services/quran/quran_audio_player.h"
#include "fake_time.h"
#include "phone_at_rest.h"
#include "phone_screen_test.h"
#include "quran/fake_audio_backend.h"
#include "task_wait.h"
#include "ui/features/quran_audio/view_models/quran_full_player_model.h"
#include "ui/features/quran_audio/view_models/quran_full_player_request.h"

namespace {

// The full player over a borrowed player of scripted events, on a page
// pushed over another, with the sleep timer on fake time.
// The clock outlives the pages, whose sleep timers it cancels as they go.
struct FullPlayerClock {
    FakeTime time;
};

// The clock has to be the first base: bases are built in order and destroyed in reverse, so time
// is still there when PhoneScreenTest goes. As a member of this class it would be destroyed before
// that.
class QuranFullPlayerScreenTest : protected FullPlayerClock, public PhoneScreenTest {
protected:
    void registerServices() override
    {
        // The empty deleter leaves time to the fixture, which owns it as a plain member; the usual
        // one would delete memory that was never allocated by itself.
        sl.registerLazySingleton<TimerDriver>([this]() { return std::shared_ptr<TimerDriver>(&time, [](TimerDriver *) {}); });
    }

    static Reciter reciter(qint64 id, const QString &name, const QString &style, std::optional<QString> folder,
                           bool perAyah, bool available = true)
    {
        return Reciter{id, name, style, std::move(folder), perAyah, available};
    }

    QuranFullPlayerRequest request()
    {
        QuranFullPlayerRequest r;
        r.surahName = QStringLiteral("Al-Kahf");
        r.chapter = 18;
        r.player = player;
        // Chosen to fill each group of the reciter sheet: 7 and 1 have no folder and come under
        // word-by-word, 10001 and 10002 have a folder and perAyah set, and 10003 has a folder
        // without it and is continuous. 10002 alone is unavailable.
        r.reciters = {reciter(7, "Mishary Rashid Alafasy", "Murattal", std::nullopt, false),
                      reciter(1, "AbdulBaset AbdulSamad", "Mujawwad", std::nullopt, false),
                      reciter(10001, "Saad Al-Ghamdi", "Murattal", "Ghamadi_40kbps/", true),
                      reciter(10002, "Maher Al Muaiqly", "Murattal", "MaherAlMuaiqly128kbps/", true, false),
                      reciter(10003, "Yasser Al-Dosari", "Murattal", "yasser_ad-dussary/", false)};
        r.reciter = r.reciters[0];
        // Answers false, as if no audio could be had, and counts its calls so that a test can see
        // how often one tap asks.
        r.ensureAudio = [this]() -> QCoro::Task<bool> {
            ++ensureCalls;
            co_return false;
        };
        r.onReciterChanged = [](Reciter) -> QCoro::Task<> { co_return; };
        return r;
    }

    void openPlayer()
    {
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(QStringLiteral("QuranReaderStandIn"), {}, PageTransitions::Instant)));
        settle();
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().push(QStringLiteral("QuranFullAudioPlayerScreen"),
                       {{QStringLiteral("request"), QVariant::fromValue(request())}}, PageTransitions::Instant)));
        settle();
        waitForRowsPlaced(harness.window());
    }
    QuranFullPlayerModel *model() const
    {
        // Reads the page on top, so it is meant for use while the player page is the current one.
        return qobject_cast<QuranFullPlayerModel *>(nav().currentPage()->property("model").value<QObject *>());
    }
    QQuickItem *item(const QString &name) const
    {
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    QString text(const QString &name) const { return item(name)->property("text").toString(); }
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        // A failed ASSERT leaves this function but not the test that called it, so the name is
        // printed to show which click was missed.
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        EXPECT_TRUE(waitForPhoneAtRest(harness.window())) << name.toStdString();
    }
    QStringList texts(QQuickItem *root, const QString &name) const
    {
        QStringList found;
        for (QQuickItem *child : root->childItems()) {
            // Hidden items are left out, but the search still goes on below them. The texts come
            // depth first, in the order of the child items.
            if (child->objectName() == name && child->isVisible())
                found << child->property("text").toString();
            found << texts(child, name);
        }
        return found;
    }

    // Ayah 5 of chapter 18 runs from 40 to 50 s of the chapter file.
    void playAyahFive()
    {
        ChapterAudioFile file;
        file.audioUrl = QStringLiteral("https://audio.example/018.mp3");
        for (int ayah = 1; ayah <= 110; ++ayah) {
            // Each ayah has a slot of 10 s and sounds for 9.5 s of it: ayah 5 begins at (5 - 1) *
            // 10000 = 40000 and ends at 49500. All 110 slots make 1100000 ms, the duration
            // reported below.
            const qint64 from = (ayah - 1) * 10000;
            file.verseTimings << VerseTimings{QStringLiteral("18:%1").arg(ayah), from, from + 9500,
                                              {AudioSegment{1, from, from + 9500}}};
        }
        // Loaded before the backend reports anything, since a position gets its ayah from these
        // timings: 43500 lies in ayah 5.
        runTask(player->loadChapterAudio(file, 18));
        runTask(player->setSpeed(1.25));
        backend->reportDuration(1100000);
        backend->reportPosition(43500);
        backend->reportState({true, AudioProcessing::Ready});
    }

    // Stands before player because members are initialised in this order and player is built from
    // it.
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
    std::shared_ptr<QuranAudioPlayer> player = std::make_shared<QuranAudioPlayer>(backend);
    int ensureCalls = 0;
};

} // namespace

TEST_F(QuranFullPlayerScreenTest, BeforeAudioTheSliderWaitsAndOfflineNothingPlays)
{
    openPlayer();
    ASSERT_EQ(nav().currentRoute(), "QuranFullAudioPlayerScreen");
    EXPECT_TRUE(shown("streamingNote"));
    EXPECT_FALSE(item("seekSlider")->isEnabled());
    EXPECT_EQ(item("seekSlider")->property("value").toDouble(), 0);
    EXPECT_EQ(text("elapsedText"), "00:00");
    EXPECT_EQ(text("totalText"), "00:00");
    EXPECT_EQ(text("subtitle"), "Mishary Rashid Alafasy");
    EXPECT_EQ(text("medallionChapter"), "18");
    shots("quran-full-player-before-audio");

    click("playButton");
    // The wait ends at the first call, so the exact count is checked after it. ensureAudio said
    // no, and so the backend must not have been called at all.
    EXPECT_TRUE(QTest::qWaitFor([this] { return ensureCalls > 0; }));
    EXPECT_EQ(ensureCalls, 1);
    EXPECT_TRUE(shown("playIcon"));
    EXPECT_FALSE(shown("playSpinner"));
    EXPECT_TRUE(backend->calls.isEmpty());
}

TEST_F(QuranFullPlayerScreenTest, PlayingShowsTheAyahSpeedAndSleepTimer)
{
    playAyahFive();
    openPlayer();
    model()->startSleepTimer(30);
    EXPECT_TRUE(QTest::qWaitFor([this] { return texts(item("sleepOption"), "optionLabel") == QStringList({"30m"}); }));
    EXPECT_FALSE(shown("streamingNote"));
    EXPECT_TRUE(item("seekSlider")->isEnabled());
    EXPECT_EQ(text("subtitle"), "Mishary Rashid Alafasy · Ayah 5");
    // 43500 ms is cut to whole seconds, and 1100000 ms is 1100 s, which is 18 minutes and 20
    // seconds.
    EXPECT_EQ(text("elapsedText"), "00:43");
    EXPECT_EQ(text("totalText"), "18:20");
    // The icon shows what a tap would do, so it is pause while the player runs.
    EXPECT_EQ(item("playIcon")->property("name").toString(), "pause_rounded");
    EXPECT_EQ(texts(item("speedOption"), "optionLabel"), QStringList({"1.25x"}));
    EXPECT_EQ(texts(item("sleepOption"), "optionLabel"), QStringList({"30m"}));
    shots("quran-full-player-playing");
}

TEST_F(QuranFullPlayerScreenTest, TheReciterSheetGroupsTheReciters)
{
    openPlayer();
    click("menuButton");
    QQuickItem *sheet = item("quranFullPlayerReciterSheet");
    ASSERT_NE(sheet, nullptr);
    // At most 0.65 of a window 844 high, which is 548.6, with a pixel to spare for rounding.
    EXPECT_LE(sheet->height(), 844 * 0.65 + 1);
    EXPECT_EQ(texts(sheet, "sectionHeading"),
              QStringList({"Word-by-word highlighting · 2", "Ayah-by-ayah highlighting · 2", "Continuous recitation · 1"}));
    // An unavailable reciter stays listed, and counted in its heading, but cannot be chosen.
    EXPECT_FALSE(item("reciterTile_10002")->isEnabled());
    EXPECT_EQ(texts(item("reciterTile_10002"), "reciterSubtitle"), QStringList({"Murattal · source unavailable"}));
    shots("quran-full-player-reciters");

    click("reciterTile_10001");
    EXPECT_EQ(nav().openModals(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->reciter()->id == 10001; }));
}

TEST_F(QuranFullPlayerScreenTest, TheSleepSheetOffersTurnOffOnlyWithATimer)
{
    playAyahFive();
    openPlayer();
    click("sleepOption");
    // shown is false for a missing item as well as for a hidden one, so either way of leaving the
    // row out passes.
    EXPECT_FALSE(shown("sleepTurnOff"));
    click("sleepRow_15");
    EXPECT_EQ(model()->sleepMinutes(), 15);
    click("sleepOption");
    EXPECT_TRUE(shown("sleepTurnOff"));
    shots("quran-full-player-sleep");
    click("sleepTurnOff");
    EXPECT_FALSE(model()->sleepActive());
    // Turning off has to cancel the timer at the driver too, or it would still come due later.
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(QuranFullPlayerScreenTest, ClosingLeavesThePlayerPlaying)
{
    playAyahFive();
    openPlayer();
    model()->startSleepTimer(15);
    // Drops the calls made by playAyahFive, so that the list read at the end holds only what came
    // afterwards.
    backend->calls.clear();
    click("collapseButton");
    EXPECT_EQ(nav().currentRoute(), "QuranReaderStandIn");
    // The page, let go once it has slid out, takes its sleep timer along.
    EXPECT_TRUE(QTest::qWaitFor([this] { return time.pendingTimers() == 0; }));
    // Goes past the 15 minutes that were set: a timer that had outlived the page would come due
    // here.
    time.advance(std::chrono::minutes(20));
    EXPECT_TRUE(backend->calls.isEmpty());
    EXPECT_TRUE(player->isPlaying());
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(QuranFullPlayerScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    playAyahFive();
    // The audio is set up once, as the player belongs to the fixture, while the page and its sleep
    // timer are made anew whenever the lambda runs.
    sweep({{"QuranFullAudioPlayerScreen", [this] {
        openPlayer();
        model()->startSleepTimer(30);
        waitForFrame(harness.window());
    }}});
}
