/*
 * Builds a working reader from a fixture pack, a fixture server, a fake clock and a fake player,
 * and records what it does. openAt makes a new session and view model, connects recorders to their
 * signals and opens the page; tests then send events and read the recorded lists. Fake time moves
 * when a test advances it, while settle and waitFor run the event loop in real time, so a step
 * that depends on a timer needs the clock advanced and often a settle before the check.
 */
#pragma once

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
#include "ui/features/mushaf/view_models/mushaf_view_model.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/service_locator.h"
#include "utils/stopwatch.h"

using namespace std::chrono_literals;
using Host = QuranFixtureServer::Host;
using ReadMode = MushafRules::ReadMode;

// The mushaf reader's tests share one fixture: the view model over the test
// kit's pack and hosts.

class SilentChecker : public AchievementChecker {
public:
    QCoro::Task<> recheckAchievements() override { co_return; }
};

// Makes a steady clock from the fake time: the span since construction, in milliseconds widened to
// microseconds. Advancing the test's time by 5 s moves it by 5,000,000 microseconds, so the
// session counts seconds without real waiting.
class SessionClock : public MonotonicClock {
public:
    explicit SessionClock(const FakeTime &time) : m_time(time), m_origin(time.now()) {}
    std::chrono::microseconds now() const override { return std::chrono::milliseconds(m_origin.msecsTo(m_time.now())); }

private:
    const FakeTime &m_time;
    QDateTime m_origin;
};

class RecordingMushafNavigator : public MushafNavigator {
public:
    void close(QuranMushafResult result) override { closes.append(result); }
    QCoro::Task<std::optional<QVariant>> openSummary(QuranSessionSummary summary) override
    {
        summaries.append(summary);
        // The call is recorded before the wait, so a test can see that the summary was asked for
        // while the gate is shut. The answer is read after the wait and may still be changed until
        // then.
        QCoro::Task<> waiting = passLatch(&summaryGate);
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
        // The four lists grow together, so the same index in each belongs to one message.
        messages.append(message);
        icons.append(icon);
        colors.append(color);
        durations.append(duration);
    }

    QList<QuranMushafResult> closes;
    QList<QuranSessionSummary> summaries;
    // Lets the summary through unless a test sets open to false.
    ReaderLatch summaryGate;
    std::optional<QVariant> summaryAnswer;
    QList<int> asked;
    std::optional<int> pageAnswer;
    QStringList messages;
    QList<QColor> colors;
    QStringList icons;
    QList<std::chrono::milliseconds> durations;
};

// Timings of a chapter's ayahs, ten seconds each from 0, one word per second.
inline QByteArray timingsJson(int chapter, int ayahs)
{
    QStringList entries;
    for (int ayah = 1; ayah <= ayahs; ++ayah) {
        // Ayah 2 runs from 10000 to 20000, and its third word from 12000 to 13000.
        const int from = (ayah - 1) * 10000;
        QStringList segments;
        for (int word = 1; word <= 10; ++word)
            segments << QStringLiteral("[%1,%2,%3]").arg(word).arg(from + (word - 1) * 1000).arg(from + word * 1000);
        // Each arg call fills the lowest marker left, so their order must follow %1 to %5. The
        // inserted texts hold no percent sign and so cannot be mistaken for a marker.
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
        // Reciter 7 gets chapters 1, 2 and 5, reciter 9999 just chapter 2. A test that plays
        // another chapter has to add its answer first, as one does for chapter 9.
        answerTimings(7, 2, 7);
        answerTimings(7, 5, 2);
        answerTimings(7, 1, 7);
        answerTimings(9999, 2, 7);
    }
    ~MushafTest() override
    {
        // The model was opened with a plain pointer to the session, so it has to go first.
        model.reset();
        session.reset();
        // A coroutine still waiting on one of the clock's timers (a page turn
        // that follows the recitation, say) ends now that its parts are gone;
        // dropped with the clock, its frame would never be freed.
        time.advance(std::chrono::hours(1));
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
        // Preferences and timers go in as plain pointers to the fixture's own objects, so the
        // model must not outlive the fixture.
        MushafServices made;
        made.repository = quran;
        made.loadFont = [this](int page) -> QCoro::Task<> {
            fontPages.append(page);
            co_return;
        };
        // Players are made on request but share one backend, so commands shows the calls whichever
        // player sent them.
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
        // Connected before open, so that requests sent during the opening are recorded too.
        QObject::connect(model.get(), &MushafViewModel::jumpRequested,
                         [this](int index) { moves << QStringLiteral("jump %1").arg(index); });
        QObject::connect(model.get(), &MushafViewModel::animateRequested, [this](int index, int ms) {
            moves << QStringLiteral("animate %1 %2").arg(index).arg(ms);
        });
        QObject::connect(session.get(), &QuranReadingViewModel::changed, [this]() {
            // A page is noted when it differs from the last one noted, so repeated changes on the
            // same page add one entry.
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
        // Measures real time, not the test's clock, and runs for the whole span, so it also suits
        // checks that nothing happens.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    template <typename Predicate>
    bool waitFor(Predicate done)
    {
        // Returns as soon as the condition holds and gives up after 3 real seconds. The last call
        // decides, so a condition met in the final round still counts.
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
        // The button toggles, so call this with the audio stopped or paused. A failed ASSERT
        // leaves just this helper, and the test goes on.
        model->toggleAudio();
        ASSERT_TRUE(waitFor([this]() { return model->playing() && !model->audioLoading(); }));
    }
    int timingRequests() const { return server.requestCount(Host::audioService); }
    QStringList commands() const { return backend->calls; }

    // Declared before the members that take it, since members are built in order and destroyed in
    // reverse.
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
    // openAt does not empty these records, so entries from an earlier opening stay until a test
    // clears them.
    QList<int> fontPages;
    QStringList moves;
    QList<int> savedPages;
};
