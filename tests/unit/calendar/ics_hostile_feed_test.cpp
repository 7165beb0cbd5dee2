#include <gtest/gtest.h>

#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "data/services/calendar/ics_calendar.h"
#include "ics_hostile_feed.h"
#include "ics_test_feeds.h"
#include "../theme/recording_crash_backend.h"

namespace {

class IcsHostileFeedTest : public ::testing::Test {
protected:
    IcsHostileFeedTest() { CrashReporter::setBackend(breadcrumbs); }
    ~IcsHostileFeedTest() override { CrashReporter::setBackend(nullptr); }

    QList<BusyBlock> week(const QByteArray &feed) { return blocks(feed, utc(2025, 3, 10, 0, 0), utc(2025, 3, 17, 0, 0)); }

    ScopedTimeZone zone{"Asia/Colombo"}; // the machine's zone: +05:30, no daylight saving
    std::shared_ptr<RecordingCrashBackend> breadcrumbs = std::make_shared<RecordingCrashBackend>();
};

TEST_F(IcsHostileFeedTest, NeverMatchingRulesGiveTheirStartsAlone)
{
    const QList<BusyBlock> found = week(hostile_feed::neverMatchingRules());
    EXPECT_EQ(starts(found), QList<QDateTime>(300, utc(2025, 3, 10, 9, 0)));
    EXPECT_TRUE(breadcrumbs->breadcrumbs.isEmpty());
}

TEST_F(IcsHostileFeedTest, ABudgetRunOutEndsWithTheBlocksFoundAndABreadcrumb)
{
    const QList<BusyBlock> found = week(hostile_feed::everySecond());
    // The first event's seconds, in order, up to the blocks a feed may give.
    ASSERT_EQ(found.size(), IcsCalendar::kMaxBlocks);
    EXPECT_EQ(found.first(), (BusyBlock{utc(2025, 3, 11, 9, 0), utc(2025, 3, 11, 9, 0, 1)}));
    EXPECT_EQ(found.last().start, utc(2025, 3, 11, 9, 0).addSecs(IcsCalendar::kMaxBlocks - 1));
    ASSERT_EQ(breadcrumbs->breadcrumbs.size(), 1);
    EXPECT_TRUE(breadcrumbs->breadcrumbs[0].contains(QLatin1String("blocks ran out"))) << breadcrumbs->breadcrumbs[0].toStdString();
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

} // namespace
