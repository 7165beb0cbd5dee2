/*
 * Passes small handwritten calendars to the ICS reader and compares the busy blocks it finds, in
 * UTC, with the expected ones. Most tests build a feed with calendar() and event() and read it
 * with blocks(), often reduced to the start times; the last one also calls IcsCalendar::read on a
 * worker thread. The machine's zone is fixed for each test, so times that name no usable zone have
 * a known result that differs from both UTC and European time.
 */
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include "data/services/calendar/ics_calendar.h"
#include "ics_test_feeds.h"
#include "../prayer/scoped_time_zone.h"

namespace {

// Changes to +01:00 on the last Sunday of October and to +02:00 on the last Sunday of March. The
// start dates lie in 1601, so the offset for 2025 has to be worked out from the yearly rules.
const QByteArray kWEuropeZone = "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
                                "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                                "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
                                "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                                "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// The lines are the inside of one event, without its BEGIN and END. An empty expected list means
// that the event keeps no time busy or cannot be read.
struct SingleEventCase {
    const char *name;
    QByteArray lines;
    QList<BusyBlock> expected;
};

class IcsCalendarTest : public ::testing::Test {
protected:
    ScopedTimeZone zone{"Asia/Colombo"}; // the machine's zone: +05:30, no daylight saving
};

TEST_F(IcsCalendarTest, SingleEventsGiveTheirBlock)
{
    // Berlin is at +01:00 on 14 March, so 09:30 there is 08:30 UTC; 09:00 in the machine's zone at
    // +05:30 is 03:30 UTC. In the folded case the line break and the one space after it vanish, so
    // T09 and 3000 join to T093000.
    const SingleEventCase cases[] = {
        {"folded start in Berlin",
         "DTSTART;TZID=Europe/Berlin:20250314T09\r\n 3000\r\nDTEND;TZID=Europe/Berlin:20250314T100000\r\n",
         {{utc(2025, 3, 14, 8, 30), utc(2025, 3, 14, 9, 0)}}},
        {"quoted parameter holding : and ;",
         "DTSTART;X-NOTE=\"a:b;c\";TZID=Europe/Berlin:20250314T093000\r\nDURATION:PT30M\r\n",
         {{utc(2025, 3, 14, 8, 30), utc(2025, 3, 14, 9, 0)}}},
        {"all-day", "DTSTART;VALUE=DATE:20250314\r\nDTEND;VALUE=DATE:20250315\r\n", {}},
        {"transparent", "DTSTART:20250314T090000Z\r\nDURATION:PT1H\r\nTRANSP:TRANSPARENT\r\n", {}},
        {"free by CDO status", "DTSTART:20250314T090000Z\r\nDURATION:PT1H\r\nX-MICROSOFT-CDO-BUSYSTATUS: free \r\n", {}},
        {"cancelled", "DTSTART:20250314T090000Z\r\nDURATION:PT1H\r\nSTATUS:CANCELLED\r\n", {}},
        {"prefixed zone id", "DTSTART;TZID=/citadel.org/20070227_1/America/Argentina/Buenos_Aires:20250314T090000\r\n"
                             "DURATION:PT1H\r\n",
         {{utc(2025, 3, 14, 12, 0), utc(2025, 3, 14, 13, 0)}}},
        {"unknown zone without a definition: machine zone",
         "DTSTART;TZID=W. Europe Standard Time:20250314T090000\r\nDURATION:PT1H\r\n",
         {{utc(2025, 3, 14, 3, 30), utc(2025, 3, 14, 4, 30)}}},
        {"floating time: machine zone", "DTSTART:20250314T090000\r\nDURATION:PT1H\r\n",
         {{utc(2025, 3, 14, 3, 30), utc(2025, 3, 14, 4, 30)}}},
        {"DURATION PT45M", "DTSTART:20250314T090000Z\r\nDURATION:PT45M\r\n",
         {{utc(2025, 3, 14, 9, 0), utc(2025, 3, 14, 9, 45)}}},
        {"DURATION P1W", "DTSTART:20250314T090000Z\r\nDURATION:P1W\r\n",
         {{utc(2025, 3, 14, 9, 0), utc(2025, 3, 21, 9, 0)}}},
        {"neither end nor duration", "DTSTART:20250314T090000Z\r\n", {}},
        {"end before start", "DTSTART:20250314T090000Z\r\nDTEND:20250314T080000Z\r\n", {}},
        {"month 13", "DTSTART:20251314T090000Z\r\nDURATION:PT1H\r\n", {}},
        {"30 February", "DTSTART:20250230T090000Z\r\nDURATION:PT1H\r\n", {}},
        {"hour 24", "DTSTART:20250314T240000Z\r\nDURATION:PT1H\r\n", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(blocks(calendar(event(c.lines))), c.expected) << c.name;
}

TEST_F(IcsCalendarTest, CustomZoneDefinitionGivesItsOffsetsInWinterAndSummer)
{
    // The same zone name without a definition falls back to the machine's zone in the test above.
    // Here the definition gives 09:00 - 1 h = 08:00 UTC in January and 09:00 - 2 h = 07:00 UTC in
    // July.
    const QByteArray feed = calendar(kWEuropeZone
                                     + event("DTSTART;TZID=W. Europe Standard Time:20250115T090000\r\nDURATION:PT1H\r\n")
                                     + event("DTSTART;TZID=W. Europe Standard Time:20250715T090000\r\nDURATION:PT1H\r\n"));
    EXPECT_EQ(starts(blocks(feed)), (QList<QDateTime>{utc(2025, 1, 15, 8, 0), utc(2025, 7, 15, 7, 0)}));
}

TEST_F(IcsCalendarTest, ZoneIdFoldedInsideACharacterFindsItsDefinition)
{
    // "ü" is two bytes in UTF-8; the fold splits them.
    const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Z\xC3\xBCrich\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                            "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // Folds have to be undone on the bytes before the text is decoded, or neither half of the
    // character is valid and the id does not match. The +03:00 offset gives 06:00 UTC, while the
    // machine's zone would give 03:30.
    const QByteArray feed = calendar(zone + event("DTSTART;TZID=Z\xC3\r\n \xBCrich:20250314T090000\r\nDURATION:PT1H\r\n"));
    EXPECT_EQ(starts(blocks(feed)), QList<QDateTime>{utc(2025, 3, 14, 6, 0)});
}

TEST_F(IcsCalendarTest, ByteOrderMarkChangesNothing)
{
    const QByteArray feed = calendar(event("DTSTART:20250314T090000Z\r\nDURATION:PT1H\r\n"));
    EXPECT_EQ(blocks("\xEF\xBB\xBF" + feed), blocks(feed));
    // Two empty results would be equal as well, so the feed must be shown to give its block.
    EXPECT_EQ(blocks(feed).size(), 1);
}

TEST_F(IcsCalendarTest, BlocksTouchingTheSpanAreLeftOut)
{
    // The span is 09:00 to 10:00. The first event ends as it begins and the second begins as it
    // ends, so neither overlaps it; the third starts inside and is kept although it runs a minute
    // past the end.
    const QByteArray feed = calendar(event("DTSTART:20250314T080000Z\r\nDTEND:20250314T090000Z\r\n")
                                     + event("DTSTART:20250314T100000Z\r\nDTEND:20250314T110000Z\r\n")
                                     + event("DTSTART:20250314T093000Z\r\nDTEND:20250314T100100Z\r\n"));
    EXPECT_EQ(starts(blocks(feed, utc(2025, 3, 14, 9, 0), utc(2025, 3, 14, 10, 0))),
              QList<QDateTime>{utc(2025, 3, 14, 9, 30)});
}

TEST_F(IcsCalendarTest, WeeklySeriesWithMovedAndCancelledOverridesAndExclusions)
{
    // Five Mondays at 09:00 Berlin time: 3, 10, 17, 24 and 31 March.
    const QByteArray master = event("UID:weekly\r\nDTSTART;TZID=Europe/Berlin:20250303T090000\r\nDURATION:PT1H\r\n"
                                    "RRULE:FREQ=WEEKLY;COUNT=5\r\n"
                                    "EXDATE;TZID=Europe/Berlin:20250317T090000\r\n"
                                    "EXDATE;VALUE=DATE:20250324\r\n");
    // The shared UID ties this to the series, and RECURRENCE-ID names the original time it
    // replaces. The 10 March occurrence therefore disappears, and 14:00 on the 11th, 13:00 UTC,
    // appears in its place.
    const QByteArray moved = event("UID:weekly\r\nRECURRENCE-ID;TZID=Europe/Berlin:20250310T090000\r\n"
                                   "DTSTART;TZID=Europe/Berlin:20250311T140000\r\nDURATION:PT1H\r\n");
    const QByteArray cancelled = event("UID:weekly\r\nRECURRENCE-ID;TZID=Europe/Berlin:20250331T090000\r\n"
                                       "DTSTART;TZID=Europe/Berlin:20250331T090000\r\nDURATION:PT1H\r\nSTATUS:CANCELLED\r\n");
    auto found = starts(blocks(calendar(master + moved + cancelled)));
    // The test makes no claim about the order of the blocks, so they are sorted before comparing.
    std::sort(found.begin(), found.end());
    // 3 March, the moved 10 March on the 11th, 24 March (an all-day EXDATE
    // removes nothing); 17 March excluded, 31 March cancelled. Berlin moves
    // to summer time on 30 March.
    EXPECT_EQ(found, (QList<QDateTime>{utc(2025, 3, 3, 8, 0), utc(2025, 3, 11, 13, 0), utc(2025, 3, 24, 8, 0)}));
}

TEST_F(IcsCalendarTest, SeriesEndInUtcIsAnInstant)
{
    // 09:00 London in June is 08:00 UTC: an end at 08:00:00Z keeps 10 June.
    const auto occurrences = [](const QByteArray &until) {
        // The start is in London time and the end in UTC, so both have to be compared as instants.
        // Read as London time, an end at 08:00 would come before the 09:00 occurrence and drop 10
        // June.
        return starts(blocks(calendar(event("DTSTART;TZID=Europe/London:20250527T090000\r\nDURATION:PT30M\r\n"
                                            "RRULE:FREQ=WEEKLY;UNTIL=" + until + "\r\n"))));
    };
    EXPECT_EQ(occurrences("20250610T080000Z"),
              (QList<QDateTime>{utc(2025, 5, 27, 8, 0), utc(2025, 6, 3, 8, 0), utc(2025, 6, 10, 8, 0)}));
    // One second earlier than the occurrence on 10 June, which is therefore left out.
    EXPECT_EQ(occurrences("20250610T075959Z"), (QList<QDateTime>{utc(2025, 5, 27, 8, 0), utc(2025, 6, 3, 8, 0)}));
}

TEST_F(IcsCalendarTest, UnreadableFeedsGiveNothing)
{
    // A web page, nothing at all, and a calendar that breaks off inside its event.
    for (const QByteArray &feed : {QByteArray("<html><body>Not found</body></html>"), QByteArray(),
                                   QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20250314T090000Z\r\n")})
        EXPECT_TRUE(blocks(feed).isEmpty()) << feed.constData();
}

TEST_F(IcsCalendarTest, RunawayRulesDoNotHoldUpTheFeedOrTheUiThread)
{
    // Read in feed order: the normal event, a rule that can never match
    // (read as its single start, in 2020), a minutely series counted from
    // 2020 (one block a minute), then a series busy every second, which
    // gives more blocks than a feed may: that feed is not read whole, and
    // no part of it is answered.
    const QByteArray head =
        event("UID:normal\r\nDTSTART:20250314T090000Z\r\nDURATION:PT1H\r\n")
        + event("UID:never\r\nDTSTART:20200101T000000Z\r\nDURATION:PT1S\r\n"
                "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n")
        + event("UID:c\r\nDTSTART:20200101T000000Z\r\nDURATION:PT1S\r\nRRULE:FREQ=MINUTELY;COUNT=2147483647\r\n");
    const QByteArray feed =
        calendar(head + event("UID:s\r\nDTSTART:20200101T000000Z\r\nDURATION:PT1S\r\nRRULE:FREQ=SECONDLY\r\n"));
    const QDateTime from = utc(2025, 3, 14, 0, 0), to = utc(2025, 3, 15, 0, 0);

    QTimer ticker;
    int ticks = 0;
    // The timer fires on this thread, so a tick proves that its event loop kept running during the
    // read.
    QObject::connect(&ticker, &QTimer::timeout, [&ticks]() { ++ticks; });
    ticker.start(1);
    QFutureWatcher<IcsCalendar::Read> watcher;
    // The lambda captures the feed and the span by reference; they stay valid because the loop
    // below does not leave before the read has finished.
    watcher.setFuture(QtConcurrent::run([&]() { return IcsCalendar::read(feed, from, to); }));
    // Events are handled while waiting, for up to 50 ms at a time. Simply blocking until the
    // result is there would keep the timer from firing and leave ticks at 0.
    while (!watcher.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    const IcsCalendar::Read read = watcher.result();
    EXPECT_FALSE(read.whole);
    EXPECT_TRUE(read.blocks.isEmpty());
    EXPECT_GT(ticks, 0);

    // The same feed without the series that runs every second, to show that the rest can be read
    // whole.
    const QList<BusyBlock> found = blocks(calendar(head), from, to);
    // One block from the normal event and 24 * 60 = 1440 from the minutely series; the rule that
    // never matches gives only its start in 2020, outside this day. The count also shows that the
    // minutely blocks inside the normal event's hour are not merged into it. From 2020 to this day
    // about 2.7 million minutes pass, far fewer than COUNT, so the series is still running.
    ASSERT_EQ(found.size(), 1 + 1440);
    EXPECT_EQ(found[0], (BusyBlock{utc(2025, 3, 14, 9, 0), utc(2025, 3, 14, 10, 0)}));
    EXPECT_EQ(found[1].start, from);
    // Index 0 is the normal event, so index 1440 is the last minute of the day.
    EXPECT_EQ(found[1440].start, utc(2025, 3, 14, 23, 59));
}

} // namespace
