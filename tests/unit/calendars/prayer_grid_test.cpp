/*
 * Pins the arithmetic that lays a month out on a Monday-first grid, and the model that fills the
 * cells from it. The model gets its month, today, selection, rest days and completion through
 * separate setters, and the look and bar of a day are worked out from all of them together.
 */
#include <gtest/gtest.h>

#include "ui/features/calendars/view_models/month_grid_layout.h"
#include "ui/features/calendars/view_models/prayer_month_grid_model.h"

namespace {

using Look = PrayerMonthGridModel::Look;

// Blanks count the days from Monday to the 1st, and rows are blanks plus days, divided by 7 and
// rounded up. March 2025 gives 5 + 31 = 36, so 6 rows; February 2026 gives 6 + 28 = 34, so 5.
TEST(MonthGridLayoutTest, BlanksAndRowsFollowTheFirstWeekday)
{
    const struct {
        QDate month;
        int blanks;
        int rows;
    } cases[] = {
        {{2021, 2, 1}, 0, 4},  // Monday, 28 days
        {{2025, 3, 1}, 5, 6},  // Saturday, 31 days
        {{2026, 6, 1}, 0, 5},  // Monday
        {{2026, 2, 1}, 6, 5},  // Sunday
        {{2026, 8, 1}, 5, 6},  // Saturday, 31 days
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(MonthGridLayout::leadingBlanks(c.month), c.blanks);
        EXPECT_EQ(MonthGridLayout::rows(c.month), c.rows);
    }
}

TEST(PrayerMonthGridTest, CellsHoldTheMonthsDaysAfterTheBlanks)
{
    PrayerMonthGridModel grid;
    // Any day names its month, here the 17th. Six rows make 42 cells: 0 to 4 blank, 5 to 35 the 31
    // days, 36 to 41 blank again.
    grid.setMonth({2025, 3, 17});
    ASSERT_EQ(grid.rowCount(), 42);
    EXPECT_FALSE(grid.dateAt(4).isValid());
    EXPECT_EQ(grid.dateAt(5), QDate(2025, 3, 1));
    EXPECT_EQ(grid.dateAt(35), QDate(2025, 3, 31));
    for (int cell = 36; cell < 42; ++cell)
        EXPECT_FALSE(grid.dateAt(cell).isValid()) << cell;
    EXPECT_EQ(grid.data(grid.index(4), PrayerMonthGridModel::LookRole).toInt(), int(Look::Blank));
}

TEST(PrayerMonthGridTest, EachDayHasItsLookAndBar)
{
    PrayerMonthGridModel grid;
    grid.setMonth({2026, 3, 1});
    grid.setToday({2026, 3, 15});
    grid.setSelected({2026, 3, 10});
    grid.setRestDays({"2026-03-12", "2026-03-16"});
    // Logs the first prayers of the day and stores the rest as false, so marks(0) is a day with
    // entries but nothing logged, unlike a day that is absent.
    const auto marks = [](int logged) {
        const char *names[] = {"fajr", "dhuhr", "asr", "maghrib", "isha"};
        PrayerMonthGridModel::Completion day;
        for (int i = 0; i < 5; ++i)
            day.insert(names[i], i < logged);
        return day;
    };
    grid.setCompletion({{"2026-03-01", marks(1)}, {"2026-03-02", marks(2)}, {"2026-03-03", marks(3)},
                        {"2026-03-04", marks(4)}, {"2026-03-05", marks(5)}, {"2026-03-06", marks(0)},
                        {"2026-03-15", marks(1)}, {"2026-03-20", marks(5)}});

    // One logged prayer gives 0.48 and each further one adds 0.13, up to 1.0 for five. A day with
    // none logged has no bar at all, whether its entries are false (the 6th) or missing (the 7th).
    const struct {
        int day;
        Look look;
        double bar;
    } cases[] = {
        {1, Look::Plain, 0.48}, {2, Look::Plain, 0.61}, {3, Look::Plain, 0.74}, {4, Look::Plain, 0.87},
        {5, Look::Plain, 1.0},  {6, Look::Plain, 0},     {7, Look::Plain, 0},     {10, Look::Selected, 0},
        {12, Look::Rest, 0},    {15, Look::Today, 0.48}, {16, Look::Rest, 0},
        {20, Look::Plain, 0}, // a future day never has a bar
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day);
        const QDate day(2026, 3, c.day);
        EXPECT_EQ(grid.lookOf(day), c.look);
        EXPECT_NEAR(grid.barOpacity(day), c.bar, 1e-9);
    }

    // The 15th was plain Today above; adding rest gives it a combined look, and selecting it then
    // hides both.
    grid.setRestDays({"2026-03-15"});
    EXPECT_EQ(grid.lookOf({2026, 3, 15}), Look::TodayRest);
    grid.setSelected({2026, 3, 15});
    EXPECT_EQ(grid.lookOf({2026, 3, 15}), Look::Selected) << "the selection wins over today and rest";
}

} // namespace
