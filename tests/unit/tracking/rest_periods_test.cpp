/*
 * Tests the rules of the rest period repository, whose list is one JSON string in preferences: at
 * most 15 days counting both ends, no new shared days, newest start first, and no write over text
 * it cannot read. A refusal arrives as an exception, which refusalOf() turns into text so that one
 * table can hold accepted and refused cases. Lists with shared days are written straight into
 * preferences, because addCycle() would refuse them.
 */
#include "tracking_fixture.h"

#include "utils/refusal.h"

namespace {

QDateTime utcDay(QDate date) { return date.startOfDay(Qt::UTC); }
CyclePeriod period(QDate first, QDate last) { return CyclePeriod{utcDay(first), utcDay(last)}; }

// Only a Refusal becomes text; another exception passes through and fails the test, so a broken
// store is not mistaken for a rule at work.
QString refusalOf(QCoro::Task<> task)
{
    try {
        runTask(std::move(task));
    } catch (const Refusal &refusal) {
        return refusal.message();
    }
    return QStringLiteral("(accepted)");
}

} // namespace

class RestPeriodTest : public TrackingTest {
protected:
    const QDate march1{2025, 3, 1};
    // Works as an offset from 1 March, so zero and negative days fall in February: march(0) is the
    // 28th and march(-14) the 14th.
    QDate march(int day) const { return march1.addDays(day - 1); }
    QList<CyclePeriod> all() { return runTask(cycles->getAllCycles()); }
    // Stored as the versions that let two periods share a day stored them,
    // newest start first.
    void storeAsEarlierVersionsDid(const QList<CyclePeriod> &periods)
    {
        // Entries keep the order given, so callers must pass the newest start first. The closing Z
        // is fixed text in the format and is right only because period() builds UTC dates.
        QStringList entries;
        for (const CyclePeriod &p : periods)
            entries << QStringLiteral(R"({"startDate":"%1","endDate":"%2"})")
                           .arg(p.startDate.toString("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"),
                                p.endDate.toString("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
        preferences->setString("menstrual_cycles", "[" + entries.join(",") + "]");
    }
};

TEST_F(RestPeriodTest, LengthAndOverlapRules)
{
    // A span has last - first + 1 days. From -13 to 1 is exactly 15, so that case passes the
    // length rule and is refused for the shared day alone, while 1 to 16 breaks both rules and
    // gets the length text.
    struct Case {
        const char *name;
        int first, last;
        const char *result;
    };
    // Stored: the 1st to the 5th.
    const Case cases[] = {
        {"16 days is refused before the overlap", 1, 16, "Cycle duration cannot exceed 15 days"},
        {"starting inside", 4, 8, "This cycle overlaps with an existing cycle"},
        {"wholly inside", 2, 3, "This cycle overlaps with an existing cycle"},
        {"starting on its last day", 5, 8, "This cycle overlaps with an existing cycle"},
        {"one day on its last day", 5, 5, "This cycle overlaps with an existing cycle"},
        {"one day on its first day", 1, 1, "This cycle overlaps with an existing cycle"},
        {"ending on its first day", -13, 1, "This cycle overlaps with an existing cycle"},
        {"starting the day after", 6, 8, "(accepted)"},
        {"15 days ending the day before", -14, 0, "(accepted)"},
    };
    runTask(cycles->addCycle(period(march(1), march(5))));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf(cycles->addCycle(period(march(c.first), march(c.last)))), c.result);
    }
    // Newest start first.
    const QList<CyclePeriod> stored = all();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].startDate, utcDay(march(6)));
    EXPECT_EQ(stored[2].startDate, utcDay(march(-14)));
    EXPECT_EQ(stored[2].durationInDays(), 15);
    // Three periods are stored, so 3 is the first index past the end.
    EXPECT_EQ(refusalOf(cycles->deleteCycle(3)), "Invalid cycle index");
    EXPECT_EQ(refusalOf(cycles->updateCycle(-1, period(march(20), march(21)))), "Invalid cycle index");
}

TEST_F(RestPeriodTest, AdjustingTheCurrentPeriod)
{
    struct Case {
        const char *name;
        int first, last; // the period holding today (the 10th)
        int days;
        const char *result;
        int lastAfter;
    };
    // Taking 2 days from an end on the 12th leaves the 10th alone, which is allowed, while taking
    // 3 ends on the 9th, before the start. From -4 to 10 is already 15 days, so one more breaks
    // the limit. The next period starts on the 13th, so an end on the 12th is the furthest
    // allowed.
    const Case cases[] = {
        {"two days shorter leaves one day", 10, 12, -2, "(accepted)", 10},
        {"three days shorter ends before the start", 10, 12, -3, "Cycle end date cannot be before start date", 12},
        {"one day more than 15", -4, 10, 1, "Cycle duration cannot exceed 15 days", 10},
        {"onto the next period's first day", 8, 12, 1, "This cycle overlaps with an existing cycle", 12},
        {"up to the day before the next period", 8, 11, 1, "(accepted)", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences->clear();
        setNow(QDateTime(march(10), QTime(9, 0)));
        runTask(cycles->addCycle(period(march(13), march(14))));
        runTask(cycles->addCycle(period(march(c.first), march(c.last))));
        EXPECT_EQ(refusalOf(cycles->adjustCurrentCycle(c.days)), c.result);
        // The period from the 13th starts later and sits at index 0, so the adjusted one is at 1.
        // After a refusal its end must be unchanged.
        EXPECT_EQ(all()[1].endDate, utcDay(march(c.lastAfter)));
    }
    preferences->clear();
    EXPECT_EQ(refusalOf(cycles->adjustCurrentCycle(1)), "No active cycle found to adjust");
}

TEST_F(RestPeriodTest, TheLaterStartIsActiveOnASharedDay)
{
    setNow(QDateTime(march(5), QTime(23, 30)));
    storeAsEarlierVersionsDid({period(march(5), march(7)), period(march(1), march(5))});
    EXPECT_EQ(runTask(cycles->getActiveCycle())->startDate, utcDay(march(5)));
    // Moving its end keeps the day it already shares, and no more.
    runTask(cycles->adjustCurrentCycle(1));
    // The end moves from the 7th to the 8th although both periods hold the 5th: a day shared
    // before the change does not block it.
    EXPECT_EQ(all()[0].endDate, utcDay(march(8)));
    EXPECT_EQ(all()[1].endDate, utcDay(march(5)));
    // A start on the 4th would share a second day with the older period, so this is refused where
    // the adjustment was not.
    EXPECT_EQ(refusalOf(cycles->updateCycle(0, period(march(4), march(8)))), "This cycle overlaps with an existing cycle");

    struct Day {
        int day;
        bool inside;
    };
    // Whole days are compared: 23:59 on the 8th is inside, although the stored end is the midnight
    // that begins that day.
    for (const Day d : {Day{0, false}, Day{1, true}, Day{8, true}, Day{9, false}})
        EXPECT_EQ(runTask(cycles->isDateInCycle(QDateTime(march(d.day), QTime(23, 59)))), d.inside) << d.day;
}

TEST_F(RestPeriodTest, EveryDayIsListedOnceAcrossAClockChange)
{
    // London's clocks go back on 26 October 2025.
    const QDate first(2025, 10, 20);
    // The periods run from the 29th to the 31st and from the 20th to the 29th. The shared 29th
    // must appear once, which leaves 12 days.
    storeAsEarlierVersionsDid({period(first.addDays(9), first.addDays(11)), period(first, first.addDays(9))});
    QList<QDateTime> expected;
    // Steps by calendar day and takes each local midnight. Adding 24 hours at a time would fall an
    // hour short after the 26th, which has 25 hours.
    for (int i = 11; i >= 0; --i)
        expected.append(first.addDays(i).startOfDay());
    EXPECT_EQ(runTask(cycles->getAllCycleDates()), expected);
}

TEST_F(RestPeriodTest, OneMalformedEntryHidesAllAndIsNeverOverwritten)
{
    // The second entry has no end date. The first covers the 2nd, so today would count as a rest
    // day if the broken entry were merely skipped; instead the whole list reads as empty.
    const QString stored = R"([{"startDate":"2025-03-01T00:00:00.000Z","endDate":"2025-03-03T00:00:00.000Z"},)"
                           R"({"startDate":"2025-03-10T00:00:00.000Z"}])";
    preferences->setString("menstrual_cycles", stored);
    setNow(QDateTime(march(2), QTime(12, 0)));
    EXPECT_TRUE(all().isEmpty());
    EXPECT_FALSE(runTask(cycles->isTodayInCycle()));
    EXPECT_EQ(runTask(cycles->getActiveCycle()), std::nullopt);
    EXPECT_TRUE(runTask(cycles->getAllCycleDates()).isEmpty());
    // A write based on that empty reading would lose the readable period too, so adding is
    // refused. Deleting finds no index 0 in the empty list and stops before writing.
    EXPECT_EQ(refusalOf(cycles->addCycle(period(march(20), march(21)))), "Stored rest periods cannot be read");
    EXPECT_EQ(refusalOf(cycles->deleteCycle(0)), "Invalid cycle index");
    EXPECT_EQ(preferences->getString("menstrual_cycles"), stored);
}

TEST_F(RestPeriodTest, MissingFlagsReadWithDefaultsAndAreWrittenBack)
{
    // The end is a bare date without a zone, so it is read as local midnight and written back
    // without a Z, while the start keeps its UTC mark.
    preferences->setString("menstrual_cycles", R"([{"startDate":"2025-03-01T00:00:00.000Z","endDate":"2025-03-03"}])");
    const QList<CyclePeriod> read = all();
    ASSERT_EQ(read.size(), 1);
    EXPECT_FALSE(read[0].isActive);
    EXPECT_EQ(read[0].notes, "");
    EXPECT_EQ(read[0].endDate, QDate(2025, 3, 3).startOfDay());
    runTask(cycles->addCycle(period(march(10), march(11))));
    EXPECT_EQ(preferences->getString("menstrual_cycles"),
              R"([{"startDate":"2025-03-10T00:00:00.000Z","endDate":"2025-03-11T00:00:00.000Z","isActive":false,"notes":""},)"
              R"({"startDate":"2025-03-01T00:00:00.000Z","endDate":"2025-03-03T00:00:00.000","isActive":false,"notes":""}])");
}
