/*
 * Drives playback through a fake player and checks which commands it receives and how the page
 * follows the recited ayah. Tests start the audio, report positions as the player would, and move
 * the fake clock past the waits. Two windows steer the outcome: after a start or a seek the model
 * settles and holds the page, and during a page turn of its own it does not take the view's page
 * events for the user's. The fixture's ayahs last ten seconds each, so position 12000 is in ayah 2
 * and ayah 5 starts at 40000.
 */
#include <gtest/gtest.h>

#include "mushaf_test_fixture.h"

// The mushaf's recitation: starting and pausing, following the recited ayah
// across pages, seeking, the reciter and the audio's failures.

namespace {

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
    // The pack becomes ready after the opening, which has left the model without a reciter, so the
    // button must neither reach the player nor ask for timings.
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
    // 600 ms closes the settling window opened by the start. Position 12000 lies between 10000 and
    // 20000, which is ayah 2:2.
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
    // Index 2 is page 3, which does not hold 2:2, so play starts afresh at 2:5, (5 - 1) * 10000 =
    // 40000. The chapter is already loaded, so no url command appears.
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
    // 51000 is in 2:6 on page 3, while the start aimed at 0. The active ayah follows the report at
    // once, but the page waits until the window has run out.
    backend->reportPosition(51000);
    EXPECT_EQ(model->activeVerseKey(), QStringLiteral("2:6"));
    EXPECT_EQ(model->currentPage(), 2) << "far from the target: the page holds";
    time.advance(600ms);
    EXPECT_FALSE(model->settling());
    // With the window over, the same ayah turns the page. Unlike goToPage, the follow sets the
    // current page at once and asks the view for index 2 in 420 ms.
    backend->reportPosition(52000);
    EXPECT_EQ(model->currentPage(), 3);
    EXPECT_EQ(moves, QStringList{QStringLiteral("animate 2 420")});
    EXPECT_TRUE(model->programmaticTurn());
    backend->calls.clear();
    // This is the view landing on the page the model chose; while that turn runs, such an event
    // must not seek.
    model->pagerPageChanged(2);
    time.advance(420ms);
    settle();
    EXPECT_FALSE(model->programmaticTurn());
    EXPECT_TRUE(commands().isEmpty()) << "the view landing during the follow leaves the audio alone";

    // The turn is over, so this event counts as the user's. Page 2 starts with 2:1 at 0, and the
    // seek opens a new settling window.
    model->pagerPageChanged(1);
    ASSERT_TRUE(waitFor([this]() { return commands().contains(QStringLiteral("seek 0")); }))
        << "the user's own turn moves the audio to page 2's start";
    ASSERT_TRUE(model->settling());
    backend->reportPosition(2500);
    EXPECT_TRUE(model->settling()) << "2.5 s from the target is still too far";
    EXPECT_EQ(model->currentPage(), 2);
    // The target is 0: 2500 was too far off, but 1000 is near enough to close the window before
    // its time is up.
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
    // During a drag the shown position comes from the slider, and the page does not follow until
    // the release. The report of 0 must not pull the handle back.
    model->sliderMoved(15000);
    backend->reportPosition(0);
    EXPECT_EQ(model->positionMs(), 15000) << "the player's reports wait while dragging";
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(model->currentPage(), 104);
    // 15000 falls in ayah 2, on page 106. From page 104 the gap is two pages, which one animation
    // covers.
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

    // Index 100 is page 101, five pages from 106. The model then jumps to index 104, the page
    // before the target, waits 24 ms and animates the last step.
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
    // Both stages of the follow come back as page events. Taken for the user's own turns, they
    // would move the audio away from the position just chosen.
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
    // Skipping back from 3000 would pass the start and stops at 0; skipping forward from 66000
    // would pass the reported duration and stops at 70000.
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
    // 21000 is one second into 2:3. The switch seeks to the start of that ayah, 20000, and not to
    // the old position.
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
    // Listening picks a free port and closing gives it up, so a connection to that port is refused
    // without using an outside network.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    QUrl refused;
    refused.setScheme(QStringLiteral("http"));
    refused.setHost(QStringLiteral("127.0.0.1"));
    refused.setPort(closed.serverPort());
    closed.close();

    // arrange replaces the repository or the server's answers, and has to run before openAt, which
    // hands the repository to the new model.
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
             // The answer stalls, so the 200 ms timeout ends the request, well inside the 3
             // seconds waitFor allows.
             QuranSources sources = server.sources();
             sources.audioTimingsTimeout = 200ms;
             quran = std::make_shared<QuranRepository>(fixture.pack, sources);
             failTimings({.status = 200, .body = QByteArray(400, ' '), .stall = true});
         }, MushafViewModel::kNoInternet},
        {"not found", [&]() {
             failTimings({.status = 404, .body = "{}"});
             quran = std::make_shared<QuranRepository>(fixture.pack, server.sources());
         }, MushafViewModel::kAudioFailed},
        {"no host in this build", [&]() {
             QuranSources sources = server.sources();
             sources.audioService = QUrl();
             quran = std::make_shared<QuranRepository>(fixture.pack, sources);
         }, QuranRepository::recitationNotInBuildMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old model goes before its repository is swapped, and the lists are emptied so that
        // one case's message cannot satisfy the next.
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
        // A failed switch has its own text, seen here after the 404, but a missing connection and
        // an unset host keep the message they gave on play.
        const bool noRetry = c.text == QuranRepository::recitationNotInBuildMessage();
        EXPECT_EQ(navigator->messages.first(),
                  c.text == MushafViewModel::kNoInternet || noRetry ? c.text : MushafViewModel::kSwitchFailed);
    }
}

} // namespace
