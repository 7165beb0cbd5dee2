/*
 * Exercises a reading session's view model over the fixture's repository, with doubles for the
 * clock, the achievement checker and analytics. A session is loaded first, then resumed to start
 * timing; pause, finish and dispose each save the time still unsaved. One test clock moves both
 * the calendar day and the stopwatch, so advancing it yields ticks and saves without waiting that
 * long. Achievement rechecks and repository events arrive after the call that caused them, which
 * is why settle stands before the checks on them.
 */
#include <gtest/gtest.h>

#include "data/repositories/achievement_checker.h"
#include "data/services/diagnostics/analytics_service.h"
#include "debug_print_capture.h"
#include "quran_reading_fixture.h"
#include "task_wait.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/service_locator.h"
#include "utils/stopwatch.h"

using namespace std::chrono_literals;

namespace {

// The stopwatch's clock runs with the test's clock.
class FollowingMonotonicClock : public MonotonicClock {
public:
    // Keeps a reference, so the FakeTime must outlive this clock. The origin is taken here, so a
    // test that replaces the time does so before opening its session.
    explicit FollowingMonotonicClock(const FakeTime &time) : m_time(time), m_origin(time.now()) {}
    std::chrono::microseconds now() const override
    {
        return std::chrono::milliseconds(m_origin.msecsTo(m_time.now()));
    }

private:
    const FakeTime &m_time;
    QDateTime m_origin;
};

// Counts a check before it throws, so a failing recheck is counted too.
class CountingChecker : public AchievementChecker {
public:
    QCoro::Task<> recheckAchievements() override
    {
        ++checks;
        if (fail)
            throw std::runtime_error("the streak cannot be read");
        co_return;
    }
    int checks = 0;
    bool fail = false;
};

// Keeps the event names in order and drops their parameters.
class RecordingEventNames : public AnalyticsBackend {
public:
    void logEvent(const QString &name, const std::optional<QVariantMap> &) override { events << name; }
    QStringList events;
};

// Wires the doubles to a view model. The constructor registers the checker before a session can
// look it up, and the analytics backend is static, so the destructor clears it to keep later tests
// from logging into this recorder.
class Session : public ReadingRepositoryTest {
protected:
    Session()
    {
        locator.registerLazySingleton<AchievementChecker>([this]() { return checker; });
        AnalyticsService::setBackend(analytics);
    }
    ~Session() override { AnalyticsService::setBackend(nullptr); }

    std::unique_ptr<QuranReadingViewModel> open()
    {
        // Each session gets a stopwatch clock that starts at zero from the present test time.
        monotonic = std::make_unique<FollowingMonotonicClock>(time);
        return std::make_unique<QuranReadingViewModel>(
            QuranReadingViewModel::Dependencies{repository, &locator, monotonic.get(), &time});
    }
    // Opens a session, loads it and, unless told otherwise, starts timing.
    QuranReadingViewModel &start(bool timing = true)
    {
        model = open();
        runTask(model->load());
        if (timing)
            model->resume();
        return *model;
    }
    // A day without a record reads as zero seconds.
    int savedSeconds(const QString &day) const { return stored().days.value(day).seconds; }
    // Advancing alone leaves the saves started by timers unfinished; settling lets them end before
    // the test looks.
    void run(std::chrono::seconds span)
    {
        time.advance(span);
        settle();
    }

    ServiceLocator locator;
    std::shared_ptr<CountingChecker> checker = std::make_shared<CountingChecker>();
    std::shared_ptr<RecordingEventNames> analytics = std::make_shared<RecordingEventNames>();
    // Declared before the model so that it is destroyed after it: the model is handed a raw
    // pointer to this clock.
    std::unique_ptr<FollowingMonotonicClock> monotonic;
    std::unique_ptr<QuranReadingViewModel> model;
};

const QString kReadingDay = QStringLiteral("2026-03-10");

TEST_F(Session, NothingRunsOrIsReadBeforeTheLoad)
{
    model = open();
    model->resume();
    EXPECT_EQ(time.pendingTimers(), 0);
    // Before the load a read is refused with false instead of an exception, and nothing is
    // written.
    EXPECT_FALSE(runTask(model->read("1:1", place(1, 1))));
    EXPECT_EQ(storage->writes, 0);
}

TEST_F(Session, ReadsCountWhatTheSessionAddedToADay)
{
    auto &session = start(false);
    storage->slowWrites = true;
    QCoro::Task<bool> first = session.read("1:1", place(1, 1));
    EXPECT_TRUE(session.saving());
    // While the slow write holds the first read open, a second read is refused, not queued.
    EXPECT_FALSE(runTask(session.read("1:2", place(1, 2))));
    EXPECT_TRUE(runTask(std::move(first)));
    storage->slowWrites = false;
    settle();
    EXPECT_EQ(checker->checks, 1);

    // Read again the same day: recorded, but neither counted nor re-checked.
    EXPECT_TRUE(runTask(session.read("1:1", place(1, 1))));
    settle();
    EXPECT_EQ(checker->checks, 1);
    EXPECT_EQ(session.todayCount(), 1);

    // The same ayah on the next day is new to that day.
    time.advance(24h);
    EXPECT_TRUE(runTask(session.read("1:1", place(1, 1))));
    // The two are 1:1 on the first day and 1:1 on the second. The refused 1:2 and the repeat on
    // the same day add nothing.
    EXPECT_EQ(runTask(session.finish()).ayahsRead, 2);
}

TEST_F(Session, TimeIsSavedEveryFifteenSecondsToTheDayItFallsOn)
{
    // Ten seconds before midnight, so the first save at fifteen seconds has to be split over two
    // days.
    time = FakeTime(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 50)));
    auto &session = start();
    run(9s);
    EXPECT_EQ(storage->writes, 0);
    run(5s);
    EXPECT_EQ(storage->writes, 0);
    EXPECT_EQ(session.seconds(), 14);
    run(1s);
    // The second that ends at 00:00:00 counts for the new day, so fifteen seconds from 23:59:50
    // make 9 and 6.
    EXPECT_EQ(savedSeconds(kReadingDay), 9);
    EXPECT_EQ(savedSeconds("2026-03-11"), 6);
    run(5s);
    // Pausing saves the last five seconds without waiting for the next fifteen, which takes the
    // new day from 6 to 11, and stops the timer.
    runTask(session.pause());
    EXPECT_EQ(savedSeconds(kReadingDay), 9);
    EXPECT_EQ(savedSeconds("2026-03-11"), 11);
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(Session, UnsavedTimeStaysUntilASaveSucceeds)
{
    auto &session = start();
    storage->failWrites = true;
    run(15s);
    EXPECT_EQ(session.errorMessage(), QuranReadingViewModel::kTimeFailed);
    storage->failWrites = false;
    run(15s);
    // The fifteen seconds of the failed save are still held and go out with the next fifteen.
    EXPECT_EQ(savedSeconds(kReadingDay), 30);
    EXPECT_EQ(session.errorMessage(), QString());
}

TEST_F(Session, TheLabelShowsMinutesAndSeconds)
{
    // Minutes do not roll over into hours: 6000 seconds are 100 full minutes.
    for (const auto &[seconds, label] : {std::pair{0, "00:00"}, {75, "01:15"}, {6000, "100:00"}})
        EXPECT_EQ(QuranReadingViewModel::elapsedLabel(seconds), QString::fromLatin1(label));
    auto &session = start();
    run(75s);
    EXPECT_EQ(session.elapsedLabel(), QStringLiteral("01:15"));
}

TEST_F(Session, FinishSumsUpAndRestartCountsAfresh)
{
    // Recorded before the session opens, so these ayahs belong to the day but not to the session's
    // own count of 0.
    runTask(repository->recordReads({"1:1", "1:2", "1:3"}, place(1, 3)));
    auto &session = start();
    run(4s);
    const QuranSessionSummary summary = runTask(session.finish());
    EXPECT_EQ(summary.ayahsRead, 0);
    EXPECT_EQ(summary.seconds, 4);
    EXPECT_EQ(summary.progress.days.value(kReadingDay), (QuranReadingDay{{"1:1", "1:2", "1:3"}, 4, false}));
    EXPECT_EQ(summary.endedAt, time.now());
    EXPECT_EQ(analytics->events, QStringList{"quran_reading_session_completed"});

    session.restartSession();
    EXPECT_EQ(session.elapsedLabel(), QStringLiteral("00:00"));
    // The restart clears the session's time and count, while today's count comes from the day's
    // record and stays at 3.
    EXPECT_EQ(session.todayCount(), 3);
    run(2s);
    EXPECT_EQ(runTask(session.finish()).seconds, 2);
}

TEST_F(Session, ADisposedSessionStillSavesItsLastSeconds)
{
    // Slow writes keep the final save running after the model is destroyed, so that save must not
    // depend on the model being there.
    storage->slowWrites = true;
    start();
    run(7s);
    model->dispose();
    model.reset();
    settle();
    EXPECT_EQ(savedSeconds(kReadingDay), 7);
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(Session, AFailingRecheckNeverFailsTheRead)
{
    checker->fail = true;
    DebugPrintCapture debug;
    // The read succeeds although the recheck throws; the failure shows only as a debug line.
    EXPECT_TRUE(runTask(start().read("1:1", place(1, 1))));
    settle();
    EXPECT_EQ(debug.count(QStringLiteral("Achievement recheck skipped: ")), 1);
}

TEST_F(Session, EachFailureShowsItsMessageUntilTheNextSuccess)
{
    storage->failReads = true;
    model = open();
    // A failed load does not throw. It shows in the message and in loaded(), and the same model
    // can load again.
    runTask(model->load());
    EXPECT_EQ(model->errorMessage(), QuranReadingViewModel::kLoadFailed);
    EXPECT_FALSE(model->loaded());
    storage->failReads = false;
    runTask(model->load());
    EXPECT_EQ(model->errorMessage(), QString());

    storage->failWrites = true;
    EXPECT_FALSE(runTask(model->read("1:1", place(1, 1))));
    EXPECT_EQ(model->errorMessage(), QuranReadingViewModel::kReadFailed);
    // The flag has to fall after a failure too, or later reads would be refused as if a save were
    // still running.
    EXPECT_FALSE(model->saving());
    runTask(model->savePosition(place(1, 1)));
    EXPECT_EQ(model->errorMessage(), QuranReadingViewModel::kPlaceFailed);
    storage->failWrites = false;
    runTask(model->savePosition(place(1, 1)));
    EXPECT_EQ(model->errorMessage(), QString());
    storage->failWrites = true;
    EXPECT_FALSE(runTask(model->read("1:1", place(1, 1))));
    storage->failWrites = false;
    EXPECT_TRUE(runTask(model->read("1:1", place(1, 1))));
    EXPECT_EQ(model->errorMessage(), QString());
}

TEST_F(Session, SavedRecordsFromElsewhereReachTheSession)
{
    auto &session = start();
    int notified = 0;
    QObject::connect(&session, &QuranReadingViewModel::changed, [&notified]() { ++notified; });
    // The goal is set past the session, which learns of it through the repository's event once
    // settle has run.
    runTask(repository->setGoal(25));
    settle();
    EXPECT_EQ(session.dailyGoal(), 25);
    EXPECT_GE(notified, 1);
}

} // namespace
