#include <gtest/gtest.h>

#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "data/services/calendar/ics_calendar.h"
#include "ics_hostile_feed.h"
#include "ics_test_feeds.h"
#include "../theme/recording_crash_backend.h"

// What each of these feeds costs a read, in processor time and memory, is
// bench/ics_bench's BM_IcsHostileFeed; here, what the reads answer.
namespace {

class IcsHostileFeedTest : public ::testing::Test {
protected:
    IcsHostileFeedTest() { CrashReporter::setBackend(breadcrumbs); }
    ~IcsHostileFeedTest() override { CrashReporter::setBackend(nullptr); }

    QList<BusyBlock> week(const QByteArray &feed) { return blocks(feed, utc(2025, 3, 10, 0, 0), utc(2025, 3, 17, 0, 0)); }

    IcsCalendar::Read readWeek(const QByteArray &feed)
    {
        return IcsCalendar::read(feed, utc(2025, 3, 10, 0, 0), utc(2025, 3, 17, 0, 0));
    }

    ScopedTimeZone zone{"Asia/Colombo"}; // the machine's zone: +05:30, no daylight saving
    std::shared_ptr<RecordingCrashBackend> breadcrumbs = std::make_shared<RecordingCrashBackend>();
};

TEST_F(IcsHostileFeedTest, NeverMatchingRulesGiveTheirStartsAlone)
{
    const QList<BusyBlock> found = week(hostile_feed::neverMatchingRules());
    EXPECT_EQ(starts(found), QList<QDateTime>(300, utc(2025, 3, 10, 9, 0)));
    EXPECT_TRUE(breadcrumbs->breadcrumbs.isEmpty());
}

TEST_F(IcsHostileFeedTest, ABudgetRunOutAnswersNoPartOfTheFeedAndLeavesABreadcrumb)
{
    const IcsCalendar::Read read = IcsCalendar::read(hostile_feed::everySecond(), utc(2025, 3, 10, 0, 0),
                                                     utc(2025, 3, 17, 0, 0));
    EXPECT_FALSE(read.whole);
    EXPECT_TRUE(read.blocks.isEmpty());
    ASSERT_EQ(breadcrumbs->breadcrumbs.size(), 1);
    EXPECT_TRUE(breadcrumbs->breadcrumbs[0].contains(QLatin1String("too complex to read whole: its blocks ran out")))
        << breadcrumbs->breadcrumbs[0].toStdString();
}

// The attacks that held the reader for seconds to a minute per read: their
// rules are refused as never matching (ordinals, BYSETPOS and all), read
// line by line within the bounds, or the read is cut and answers nothing;
// the real meeting at the end is never lost from a read that is whole, and
// a second read answers the same.
TEST_F(IcsHostileFeedTest, AttackFeedsAreRefusedOrCutAndNeverLoseTheRealMeeting)
{
    const BusyBlock meeting{utc(2025, 3, 13, 14, 0), utc(2025, 3, 13, 15, 0)};
    const BusyBlock startAlone{utc(2025, 3, 10, 9, 0), utc(2025, 3, 10, 9, 30)};
    struct Case {
        const char *name;
        QByteArray feed;
        bool whole;
        QList<BusyBlock> expected;
    };
    const Case cases[] = {
        {"fifth weekdays on days 1 to 22", hostile_feed::fifthWeekdaysEarlyInTheMonth(), true, {startAlone, meeting}},
        {"385 late weekdays on days 1 to 28", hostile_feed::lateWeekdaysEarlyInTheMonth(), true, {startAlone, meeting}},
        {"the 40th of at most 28, counted", hostile_feed::fortiethOfTwentyEight(), true, {startAlone, meeting}},
        {"a zone's summer on late weekdays", hostile_feed::zoneOfLateWeekdays(), true,
         {{utc(2025, 3, 11, 7, 0), utc(2025, 3, 11, 8, 0)}, meeting}},
        {"50 daily first Mondays from year 1", hostile_feed::dailyFirstMondaysFromYearOne(), true, {meeting}},
        {"a line of 1.3 million parameters", hostile_feed::millionParameters(), true, {meeting}},
        {"30,000 moves inside the week", hostile_feed::thirtyThousandMoves(), false, {}},
    };
    for (const Case &c : cases) {
        for (int time = 0; time < 2; ++time) {
            const IcsCalendar::Read read = IcsCalendar::read(c.feed, utc(2025, 3, 10, 0, 0), utc(2025, 3, 17, 0, 0));
            EXPECT_EQ(read.whole, c.whole) << c.name;
            EXPECT_EQ(read.blocks, c.expected) << c.name;
        }
    }
}

TEST_F(IcsHostileFeedTest, AnOverlongZoneIdIsReadInTheMachineZone)
{
    EXPECT_EQ(week(hostile_feed::longZoneId()), (QList<BusyBlock>{{utc(2025, 3, 11, 3, 30), utc(2025, 3, 11, 4, 30)}}));
}

TEST_F(IcsHostileFeedTest, ManyOverridesOfOneSeriesEachReplaceTheirOccurrence)
{
    QList<QDateTime> expected;
    for (int day = 10; day < 17; ++day)
        expected << utc(2025, 3, day, 10, 0);
    EXPECT_EQ(starts(week(hostile_feed::manyOverrides())), expected);
    EXPECT_TRUE(breadcrumbs->breadcrumbs.isEmpty());
}

TEST_F(IcsHostileFeedTest, SeriesFromYearOneAreReadAsTheirLaterWeeks)
{
    const IcsCalendar::Read read = readWeek(hostile_feed::weeklyFromYearOne());
    EXPECT_TRUE(read.whole);
    EXPECT_EQ(read.blocks, (QList<BusyBlock>{{utc(2025, 3, 10, 9, 0), utc(2025, 3, 10, 9, 30)}})) << "a Monday of March";
    EXPECT_TRUE(breadcrumbs->breadcrumbs.isEmpty());
}

TEST_F(IcsHostileFeedTest, AZoneOfThousandsOfObservancesIsWorkedOutOncePerYearAndFarExclusionsCostNothing)
{
    QList<QDateTime> expected;
    for (const int day : {10, 11, 13, 14, 15, 16})
        expected << utc(2025, 3, day, 7, 0);
    const IcsCalendar::Read read = readWeek(hostile_feed::zoneOfManyObservances());
    EXPECT_TRUE(read.whole);
    EXPECT_EQ(starts(read.blocks), expected);
    EXPECT_TRUE(breadcrumbs->breadcrumbs.isEmpty());

    // Ten megabytes of the same: more transitions than a feed may have, so
    // not read at all rather than in part.
    const IcsCalendar::Read crowded = readWeek(hostile_feed::zoneOfManyObservances(80000));
    EXPECT_FALSE(crowded.whole);
    EXPECT_TRUE(crowded.blocks.isEmpty());
}

TEST_F(IcsHostileFeedTest, TensOfThousandsOfRefusedRulesGiveTheirSingleEventsOutsideTheWeek)
{
    const IcsCalendar::Read read = readWeek(hostile_feed::manyRefusedRules());
    EXPECT_TRUE(read.whole);
    EXPECT_TRUE(read.blocks.isEmpty());
}

} // namespace
