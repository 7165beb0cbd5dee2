/*
 * Checks what the home derives from its days without a model or a clock: HomePresent turns two
 * days and a moment into the current prayer, the next event and the sun's place, and
 * HomeStatistics turns a history of marks into counts, averages and trends. The helpers build
 * fixed days around Wednesday 4 March 2026, so the expected values can be worked out by hand. The
 * statistics tests either build from a whole history or fill the fields themselves to reach a tie
 * or a threshold.
 */
#include <gtest/gtest.h>

#include "ui/features/home/view_models/home_present.h"
#include "ui/features/home/view_models/home_statistics.h"
#include "utils/day_key.h"

namespace {

HomeDay day(QDate date, QTime fajr, QTime sunrise, QTime dhuhr, QTime asr, QTime maghrib, QTime isha)
{
    HomeDay d;
    d.date = date;
    d.sunrise = QDateTime(date, sunrise);
    const std::pair<const char *, QTime> prayers[] = {
        {"Fajr", fajr}, {"Dhuhr", dhuhr}, {"Asr", asr}, {"Maghrib", maghrib}, {"Isha", isha}};
    for (const auto &[name, time] : prayers)
        d.slots_ << HomePrayerSlot{name, name, QDateTime(date, time), false};
    return d;
}

const QDate kToday(2026, 3, 4);

HomeDay today() { return day(kToday, {5, 0}, {6, 15}, {12, 30}, {15, 45}, {18, 20}, {19, 35}); }
HomeDay tomorrow() { return day(kToday.addDays(1), {5, 1}, {6, 14}, {12, 30}, {15, 45}, {18, 21}, {19, 36}); }

// Marks the first prayers of the day in order: marks(2) has Fajr and Dhuhr done and the other
// three present but false. A prayer's count over a history is thus the number of days with at
// least its place in the order.
QMap<QString, bool> marks(int done)
{
    QMap<QString, bool> m;
    for (int i = 0; i < 5; ++i)
        m.insert(HomeStatistics::prayerNames()[i], i < done);
    return m;
}

} // namespace

TEST(HomePresent, OneDayHourByHour)
{
    struct Row {
        QTime now;
        int index;
        bool open;
        const char *next;
        QDateTime nextTime;
        HomeSkyState sky;
        double sun;
    };
    // The last column is a start value plus a share of the segment's width. At 13:00, 30 of the
    // 195 minutes from Dhuhr to Asr have gone, so 0.50 + 0.16 × 30 / 195. At 4:00 the night began
    // at today's Isha taken a day back: 19:35 to 4:00 is 30300 seconds, of 33900 until Fajr at
    // 5:00.
    const Row rows[] = {
        {{4, 0}, -1, true, "Fajr", QDateTime(kToday, {5, 0}), HomeSkyState::isha, 0.12 + 0.76 * 30300 / 33900},
        {{5, 30}, 0, true, "Sunrise", QDateTime(kToday, {6, 15}), HomeSkyState::fajr, 0.06 + 0.08 * 30 / 75},
        {{7, 0}, 0, false, "Dhuhr", QDateTime(kToday, {12, 30}), HomeSkyState::dhuhr, 0.14 + 0.36 * 45 / 375},
        {{13, 0}, 1, true, "Asr", QDateTime(kToday, {15, 45}), HomeSkyState::dhuhr, 0.50 + 0.16 * 30 / 195},
        {{16, 0}, 2, true, "Maghrib", QDateTime(kToday, {18, 20}), HomeSkyState::asr, 0.66 + 0.20 * 15 / 155},
        {{18, 50}, 3, true, "Isha", QDateTime(kToday, {19, 35}), HomeSkyState::maghrib, 0.86 + 0.09 * 30 / 75},
        // After Isha the night runs to tomorrow's Fajr on an arc of its own.
        {{21, 0}, 4, true, "Fajr", QDateTime(kToday.addDays(1), {5, 1}), HomeSkyState::isha, 0.12 + 0.76 * 85 / 566},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.now.toString().toStdString());
        const HomePresent present = HomePresent::at(today(), tomorrow(), QDateTime(kToday, row.now));
        EXPECT_EQ(present.currentIndex, row.index);
        EXPECT_EQ(present.currentWindowOpen, row.open);
        ASSERT_TRUE(present.next);
        EXPECT_EQ(present.next->name, row.next);
        EXPECT_EQ(present.next->time, row.nextTime);
        EXPECT_EQ(present.next->isSunrise, QString(row.next) == "Sunrise");
        EXPECT_EQ(present.skyState, row.sky);
        EXPECT_NEAR(present.sunProgress, row.sun, 1e-9);
    }
}

TEST(HomePresent, TheNightWithoutAFollowingDay)
{
    const QDateTime late(kToday, {21, 0});
    // No next event to name, and the arc runs to today's Fajr a day on.
    const HomePresent alone = HomePresent::at(today(), std::nullopt, late);
    EXPECT_FALSE(alone.next);
    EXPECT_NEAR(alone.sunProgress, 0.12 + 0.76 * 85 / 565, 1e-9);
    // A following day whose Fajr is not after Isha leaves the segment empty:
    // its start value.
    HomeDay broken = tomorrow();
    broken.slots_[0].adhanTime = today().slots_[4].adhanTime;
    EXPECT_DOUBLE_EQ(HomePresent::sunProgressAt(today(), broken, late), 0.12);
}

TEST(HomeStatistics, TheHistoryCounts)
{
    // Today and every day before it: i prayers on the day i days ago (mod 6).
    QList<QMap<QString, bool>> history;
    for (int i = 0; i < HomeStatistics::kHistoryDays; ++i)
        history << marks(i % 6 == 5 ? 0 : i % 6);
    // 2026-03-04 is a Wednesday; 2 days ago (Monday) is a rest day.
    const QSet<QString> rest = {dayKey(kToday.addDays(-2))};
    const HomeStatistics stats = HomeStatistics::build(kToday, history, rest);

    EXPECT_EQ(stats.dailyCounts.size(), 112);
    // 111 days ago is the oldest of the 112 days, and 111 mod 6 is 3.
    EXPECT_EQ(stats.dailyCounts.value(dayKey(kToday.addDays(-111))), 111 % 6);
    EXPECT_EQ(stats.dailyCounts.value(dayKey(kToday.addDays(-2))), 2);
    // Over i = 0..29 the counts 1 to 4 come five times each.
    EXPECT_EQ(stats.prayerCounts30.value("Fajr"), 20);
    EXPECT_EQ(stats.prayerCounts30.value("Maghrib"), 5);
    EXPECT_EQ(stats.prayerCounts30.value("Isha"), 0);
    // Mondays among days 1..29: 2, 9, 16, 23 days ago; the rest day drops out.
    const double monday = double((9 % 6) + (16 % 6 == 5 ? 0 : 16 % 6) + (23 % 6 == 5 ? 0 : 23 % 6)) / 3;
    // The three Mondays left hold 3, 4 and 0 prayers, so the average is 7 / 3.
    EXPECT_DOUBLE_EQ(stats.weekdayAverages[0], monday);
    // Wednesdays: 7, 14, 21, 28 days ago, not today.
    EXPECT_DOUBLE_EQ(stats.weekdayAverages[2], double(1 + 2 + 3 + 4) / 4);

    int sum = 0;
    for (int i = 0; i < 30; ++i)
        sum += i % 6 == 5 ? 0 : i % 6;
    // Six days in a row hold 0 + 1 + 2 + 3 + 4 + 0 = 10 prayers, so thirty days hold 50, out of 30
    // × 5 = 150 possible.
    EXPECT_DOUBLE_EQ(stats.completion30(kToday), sum / 150.0);
    EXPECT_EQ(stats.weakestPrayer(kToday), "Isha");
    EXPECT_EQ(stats.strongestPrayer(kToday), "Fajr");
    EXPECT_TRUE(stats.hasInsights());
}

TEST(HomeStatistics, WeeklyTrendNeedsMoreThanOnePrayer)
{
    struct Row {
        int thisWeek;
        int lastWeek;
        int trend;
    };
    // A difference of one either way counts as level: 8 against 7 gives 0, 9 against 7 gives 1 and
    // 5 against 7 gives -1.
    for (const Row &row : {Row{8, 7, 0}, Row{9, 7, 1}, Row{6, 7, 0}, Row{5, 7, -1}}) {
        HomeStatistics stats;
        stats.dailyCounts.insert(dayKey(kToday.addDays(-3)), row.thisWeek);
        stats.dailyCounts.insert(dayKey(kToday.addDays(-10)), row.lastWeek);
        EXPECT_EQ(stats.weeklyTrend(kToday), row.trend) << row.thisWeek << " against " << row.lastWeek;
    }
}

TEST(HomeStatistics, TiesAndEmptyHistory)
{
    const HomeStatistics none;
    EXPECT_EQ(none.completion30(kToday), 0.0);
    EXPECT_FALSE(none.hasInsights());
    EXPECT_EQ(none.bestWeekday(), "Mondays");
    EXPECT_EQ(none.weakestPrayer(kToday), "Isha");
    EXPECT_EQ(none.strongestPrayer(kToday), "Fajr");

    HomeStatistics stats;
    stats.weekdayAverages = {1, 3, 2, 3, 0, 0, 0};
    // Tuesday and Thursday tie at 3, and the earlier weekday wins.
    EXPECT_EQ(stats.bestWeekday(), "Tuesdays");
    stats.prayerCounts30 = {{"Fajr", 1}, {"Dhuhr", 0}, {"Asr", 0}, {"Maghrib", 1}, {"Isha", 2}};
    const QDate friday(2026, 3, 6);
    // Dhuhr and Asr tie at 0 and Dhuhr, the earlier, is named; the date passed in decides whether
    // it reads Jummah.
    EXPECT_EQ(stats.weakestPrayer(friday), "Jummah");
    EXPECT_EQ(stats.weakestPrayer(kToday), "Dhuhr");
    EXPECT_EQ(stats.strongestPrayer(friday), "Isha");
    EXPECT_FALSE(stats.hasInsights());
    // The counts added up to 4 before this and add up to 5 after it, which is enough for insights.
    stats.prayerCounts30["Asr"] = 1;
    EXPECT_TRUE(stats.hasInsights());
    stats.prayerCounts30 = {{"Fajr", 0}, {"Dhuhr", 3}, {"Asr", 3}, {"Maghrib", 1}, {"Isha", 2}};
    EXPECT_EQ(stats.strongestPrayer(friday), "Jummah");
}
