/*
 * Checks the streak dashboard in two layers. StreakDashboardFigures is plain arithmetic and is
 * tested on hand-set counts: the share of prayers marked, the strongest and weakest prayer, the
 * weekday averages and their sentences. The model is tested over the fixture's stores: a test
 * writes a record, history or rest period, runs load(), and reads the texts and rows. The last
 * tests leave loading to start(), the timer and the refresh signal, and check that nothing goes on
 * once the model is destroyed.
 */
#include "tracking_fixture.h"

#include "data/services/refresh_service.h"
#include "ui/features/home/view_models/home_rows_model.h"
#include "ui/features/tracking/view_models/streak_dashboard_model.h"
#include "utils/shared_stores.h"

namespace {

// The counts stand in the order Fajr, Dhuhr, Asr, Maghrib, Isha, each over the window of 30 days.
StreakDashboardFigures figuresOf(std::array<int, 5> counts, int restDays)
{
    StreakDashboardFigures f;
    f.prayerCounts = counts;
    f.restDays = restDays;
    return f;
}

// Reads one role from each row as text, so numbers and flags are compared as "0" or "true".
QStringList column(HomeRowsModel *rows, const char *role)
{
    QStringList values;
    for (int i = 0; i < rows->count(); ++i)
        values.append(rows->get(i, QString::fromLatin1(role)).toString());
    return values;
}

} // namespace

TEST(DashboardFiguresTest, ShareRhythmAndSentences)
{
    struct Case {
        const char *name;
        std::array<int, 5> counts;
        int restDays;
        // Marks over five times the eligible days, rounded and held at 100. 99 marks over 150 give
        // 66; 3 over 120 are 2.5 and give 3; 150 over 25 stop at 100. With 30 rest days the result
        // is 0.
        int percent;
        // 30 less the rest days, but at least 1, so the figure is still 1 when the whole window is
        // rest.
        int eligible;
        int strongest; // -1: none
        // In a tie the earlier prayer wins, for the strongest as for the weakest: with Maghrib and
        // Isha both at 12 the weakest is 3, Maghrib.
        int weakest;
        // Empty when strongest and weakest are the same prayer, which happens when all counts are
        // equal.
        const char *anchor;
        const char *rest;
    };
    const Case cases[] = {
        {"nothing marked", {0, 0, 0, 0, 0}, 0, 0, 30, -1, -1, "", ""},
        {"equal counts", {10, 10, 10, 10, 10}, 0, 33, 30, 0, 0, "", ""},
        {"anchor and care", {30, 20, 25, 12, 12}, 0, 66, 30, 0, 3, "Fajr is your anchor - give Maghrib a little care.",
         ""},
        {"Isha weakest", {30, 20, 25, 18, 12}, 0, 70, 30, 0, 4, "Fajr is your anchor - give Isha a little care.", ""},
        {"ten rest days", {20, 20, 20, 20, 20}, 10, 100, 20, 0, 0, "", "10 rest days protected in this window"},
        {"one rest day", {0, 0, 0, 0, 1}, 1, 1, 29, 4, 0, "Isha is your anchor - give Fajr a little care.",
         "1 rest day protected in this window"},
        {"every day a rest day", {3, 0, 0, 0, 0}, 30, 0, 1, 0, 1, "Fajr is your anchor - give Dhuhr a little care.",
         "30 rest days protected in this window"},
        {"a half rounds up", {1, 1, 1, 0, 0}, 6, 3, 24, 0, 3, "Fajr is your anchor - give Maghrib a little care.",
         "6 rest days protected in this window"},
        {"marks on rest days never pass 100", {30, 30, 30, 30, 30}, 25, 100, 5, 0, 0, "",
         "25 rest days protected in this window"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StreakDashboardFigures f = figuresOf(c.counts, c.restDays);
        EXPECT_EQ(f.completionPercent(), c.percent);
        EXPECT_EQ(f.eligibleDays(), c.eligible);
        EXPECT_EQ(f.strongestPrayer().value_or(-1), c.strongest);
        EXPECT_EQ(f.weakestPrayer().value_or(-1), c.weakest);
        EXPECT_EQ(f.anchorSentence(), QString::fromUtf8(c.anchor));
        EXPECT_EQ(f.restDaysSentence(), QString::fromUtf8(c.rest));
    }
}

TEST(DashboardFiguresTest, WeekdayPatterns)
{
    StreakDashboardFigures f;
    EXPECT_FALSE(f.hasPatternData());
    EXPECT_EQ(f.patternSentence(), "");
    // A day without marks still gets a bar of height 6; 5 is the highest average a day can reach.
    EXPECT_EQ(StreakDashboardFigures::barHeight(0), 6);
    EXPECT_EQ(StreakDashboardFigures::barHeight(5), 68);

    // Index 0 is Monday. Monday and Tuesday are level at 2.5 and the earlier day is named, until
    // Sunday gets 3.
    f.weekdayAverages = {2.5, 2.5, 1, 0, 0, 0, 0};
    EXPECT_EQ(f.strongestWeekday(), 0);
    EXPECT_EQ(f.patternSentence(), "Mondays are your strongest days.");
    f.weekdayAverages[6] = 3;
    EXPECT_EQ(f.patternSentence(), "Sundays are your strongest days.");
}

class DashboardModelTest : public TrackingTest {
protected:
    std::unique_ptr<StreakDashboardModel> makeModel()
    {
        // The fixture's clock is passed in, so a test moves the model's timer by advancing time.
        return std::make_unique<StreakDashboardModel>(StreakDashboardModel::Services{
            streaks, cycles, nullptr, locator.get<UserProfileService>(), nullptr, &time, &time});
    }
    // Only awaits load() and never calls start(), so the model reads once and does not refresh
    // itself.
    std::unique_ptr<StreakDashboardModel> loaded()
    {
        auto model = makeModel();
        runTask(model->load());
        return model;
    }
    void recordToday(int current, const Marks &today)
    {
        PrayerStreak record = PrayerStreak::empty(time);
        record.currentStreak = current;
        // The best streak is at least 4, which keeps it apart from the shorter current streaks in
        // the tests.
        record.longestStreak = std::max(current, 4);
        record.lastPrayerDate = time.now();
        record.todayPrayers = today;
        // One entry a day going back from today: a streak of 3 on the 12th gives the 12th, 11th
        // and 10th. A streak of 0 adds none.
        for (int i = 0; i < current; ++i)
            record.streakHistory.append(today.isEmpty() ? time.now() : time.now().date().addDays(-i).startOfDay());
        storeRecord(record);
    }
    static void settle()
    {
        // Loads started by the timer or the signal return no task to await. One step may queue the
        // next, so a single round of events might not finish them.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(DashboardModelTest, FreshInstallShowsTheNightSkyAndEmptyFigures)
{
    auto model = makeModel();
    EXPECT_TRUE(model->loading());
    runTask(model->load());
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->skyColors().first().value<QColor>(), QColor(0xFF0A0F2E));
    EXPECT_EQ(model->streakCount(), 0);
    // Zero takes the plural; only a streak of exactly 1 is shown as "day".
    EXPECT_EQ(model->streakUnit(), "days");
    EXPECT_FALSE(model->showFlame());
    EXPECT_EQ(model->best(), 0);
    EXPECT_EQ(model->todayText(), "0/5");
    EXPECT_EQ(model->completionText(), "0%");
    EXPECT_EQ(model->resumesText(), "");
    EXPECT_EQ(column(model->rhythmRows(), "fraction"), QStringList(5, "0"));
    EXPECT_EQ(column(model->patternBars(), "barHeight"), QStringList(7, "6"));
    EXPECT_EQ(column(model->patternBars(), "letter"), (QStringList{"M", "T", "W", "T", "F", "S", "S"}));
    EXPECT_EQ(model->anchorSentence(), "");
    EXPECT_EQ(model->patternSentence(), "");
    EXPECT_FALSE(model->dhikrVisible());
    EXPECT_EQ(model->achievementsText(), "0 of 54 unlocked");
}

TEST_F(DashboardModelTest, StreakHeroByState)
{
    recordToday(1, marks({"Fajr"}));
    auto one = loaded();
    EXPECT_EQ(one->streakCount(), 1);
    EXPECT_EQ(one->streakUnit(), "day");
    EXPECT_TRUE(one->showFlame());
    EXPECT_EQ(one->skyColors().first().value<QColor>(), QColor(0xFF1A1030));
    EXPECT_EQ(one->best(), 4);
    EXPECT_EQ(one->todayText(), "1/5");

    // A woman's rest period from the 1st to the 5th of March, on the 3rd.
    setNow(QDateTime(QDate(2025, 3, 3), QTime(14, 0)));
    recordToday(2, marks({"Fajr"}));
    womanTrackingCycle();
    addRestPeriod(QDate(2025, 3, 1), QDate(2025, 3, 5));
    auto frozen = loaded();
    EXPECT_TRUE(frozen->frozen());
    EXPECT_FALSE(frozen->showFlame());
    EXPECT_EQ(frozen->skyColors().first().value<QColor>(), QColor(0xFF12233A));
    // The end of the rest period, the 5th of March, written day before month.
    EXPECT_EQ(frozen->resumesText(), "5/3");
    // The 1st, 2nd and 3rd. The window ends today, so the two rest days still to come are not
    // counted.
    EXPECT_EQ(frozen->figures().restDays, 3);
}

TEST_F(DashboardModelTest, AFailedReloadKeepsTheFiguresShown)
{
    recordToday(3, marks({"Fajr", "Dhuhr"}));
    auto model = loaded();
    ASSERT_EQ(model->streakCount(), 3);
    // A record of the wrong type makes the next read throw.
    sharedBox("prayer_data").put("current_streak", QStringLiteral("not a streak"));
    // The error does not leave load(), and loading still ends; the values below are from the first
    // load.
    runTask(model->load());
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->streakCount(), 3);
    EXPECT_EQ(model->todayText(), "2/5");
    EXPECT_EQ(model->best(), 4);
}

TEST_F(DashboardModelTest, WindowCountsTodayFromTheRecordAndLeavesRestDaysOut)
{
    // Wednesday the 12th. Tracking on for a profile that is not a woman's:
    // the rest days still leave the share, but the day is never frozen.
    preferences->setBool("cycle_tracking_enabled", true);
    addRestPeriod(QDate(2025, 3, 10), QDate(2025, 3, 11));
    setDay(today(), fullDay()); // the history's today is not read
    // Only Fajr is marked here while the history has the full day, so Dhuhr at 2 instead of 3
    // shows which source was used.
    recordToday(0, marks({"Fajr"}));
    setDay(QDate(2025, 3, 11), fullDay()); // a rest day: counted, not averaged
    setDay(QDate(2025, 3, 5), fullDay());  // one of four past Wednesdays
    setDay(QDate(2025, 3, 3), marks({"Isha"}));
    auto model = loaded();
    EXPECT_FALSE(model->frozen());
    EXPECT_EQ(model->resumesText(), "");
    EXPECT_EQ(model->figures().restDays, 2);
    // Fajr is marked today, on the 11th and on the 5th; Isha on the 11th, the 5th and the 3rd; the
    // other three on the 11th and the 5th only.
    EXPECT_EQ(column(model->rhythmRows(), "count"), (QStringList{"3", "2", "2", "2", "3"}));
    // 12 marks over 28 × 5.
    EXPECT_EQ(model->completionText(), "9%");
    EXPECT_EQ(model->restDaysSentence(), "2 rest days protected in this window");
    // The five marks of the 5th over four Wednesdays. Today is a Wednesday too but is left out, as
    // the day is not over.
    EXPECT_DOUBLE_EQ(model->figures().weekdayAverages[2], 1.25);
    // Monday the 10th rests: three Mondays remain.
    EXPECT_DOUBLE_EQ(model->figures().weekdayAverages[0], 1.0 / 3);
    EXPECT_EQ(model->patternSentence(), "Wednesdays are your strongest days.");
    EXPECT_EQ(column(model->todayBadges(), "marked"), (QStringList{"true", "false", "false", "false", "false"}));

    // Marking today moves the share, never the patterns.
    const QStringList bars = column(model->patternBars(), "barHeight");
    recordToday(0, fullDay());
    runTask(model->load());
    // Today's four added marks raise each count but Fajr's, which was already marked.
    EXPECT_EQ(column(model->rhythmRows(), "count"), (QStringList{"3", "3", "3", "3", "4"}));
    EXPECT_EQ(column(model->patternBars(), "barHeight"), bars);
}

TEST_F(DashboardModelTest, AchievementsSummary)
{
    QList<Achievement> all = runTask(streaks->getAchievements());
    for (int i = 0; i < 12; ++i)
        all[i].isUnlocked = true;
    runTask(streaks->saveAchievements(all));
    EXPECT_EQ(loaded()->achievementsText(), "12 of 54 unlocked");
}

TEST_F(DashboardModelTest, ReloadsEveryThirtySecondsAndOnTheSignalWhileItLives)
{
    auto model = makeModel();
    // Loads at once and starts the timer for the later reloads.
    model->start();
    settle();
    EXPECT_EQ(model->todayText(), "0/5");

    recordToday(0, marks({"Fajr"}));
    // One second short of the interval, so the new mark must not show yet.
    time.advance(std::chrono::seconds(29));
    settle();
    EXPECT_EQ(model->todayText(), "0/5");
    time.advance(std::chrono::seconds(1));
    settle();
    EXPECT_EQ(model->todayText(), "1/5");

    recordToday(0, marks({"Fajr", "Asr"}));
    RefreshService::instance().triggerRefresh("streak_dashboard");
    settle();
    EXPECT_EQ(model->todayText(), "2/5");

    // The reloads leave a single timer waiting, and destroying the model cancels it.
    EXPECT_EQ(time.pendingTimers(), 1);
    model.reset();
    EXPECT_EQ(time.pendingTimers(), 0);
    // Nothing is left to compare: the signal must simply not reach the destroyed model.
    RefreshService::instance().triggerRefresh("streak_dashboard");
    settle();
}

TEST_F(DashboardModelTest, LoadEndingAfterTheModelIsGoneAppliesNothing)
{
    auto model = makeModel();
    // The task is kept apart from the model and finished after it is gone. An exception from the
    // rest of the load would come out of runTask() and fail the test.
    QCoro::Task<> pending = model->load();
    model.reset();
    runTask(std::move(pending));
}
