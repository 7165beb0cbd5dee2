#include <gtest/gtest.h>

#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "data/services/calendar/ics_calendar.h"
#include "data/services/calendar/ics_rule.h"
#include "ics_test_feeds.h"
#include "utils/crash_reporter.h"

namespace {

class IcsRecurrenceTest : public ::testing::Test {
protected:
    ScopedTimeZone zone{"Asia/Colombo"}; // the machine's zone: +05:30, no daylight saving
};

QList<QDateTime> seriesStarts(const QByteArray &start, const QByteArray &rule, QDateTime from, QDateTime to)
{
    return starts(blocks(calendar(event("UID:x\r\nDTSTART:" + start + "\r\nDURATION:PT1M\r\nRRULE:" + rule + "\r\n")),
                         from, to));
}

TEST_F(IcsRecurrenceTest, SubDailyRulesWithByPartsAreExpanded)
{
    struct Case {
        const char *rule;
        QList<QDateTime> expected;
    };
    const Case cases[] = {
        {"FREQ=HOURLY;BYHOUR=9,13",
         {utc(2025, 3, 10, 9, 0), utc(2025, 3, 10, 13, 0), utc(2025, 3, 11, 9, 0), utc(2025, 3, 11, 13, 0)}},
        {"FREQ=HOURLY;BYHOUR=9;BYMINUTE=0,30",
         {utc(2025, 3, 10, 9, 0), utc(2025, 3, 10, 9, 30), utc(2025, 3, 11, 9, 0), utc(2025, 3, 11, 9, 30)}},
        {"FREQ=MINUTELY;INTERVAL=90;BYDAY=TU", {utc(2025, 3, 11, 0, 0), utc(2025, 3, 11, 1, 30)}},
        {"FREQ=SECONDLY;BYHOUR=13;BYMINUTE=5;BYSECOND=7", {utc(2025, 3, 10, 13, 5, 7), utc(2025, 3, 11, 13, 5, 7)}},
        {"FREQ=HOURLY;BYMONTHDAY=-21;BYHOUR=9", {utc(2025, 3, 11, 9, 0)}},
    };
    // The series start on Monday 3 March at 09:00; the span holds two days
    // of it (the minutely one until 03:00 on the 11th).
    for (const auto &c : cases) {
        const QDateTime to = QByteArray(c.rule).startsWith("FREQ=MINUTELY") ? utc(2025, 3, 11, 3, 0)
                                                                            : utc(2025, 3, 12, 0, 0);
        const QByteArray start = QByteArray(c.rule).startsWith("FREQ=MINUTELY") ? "20250303T000000Z" : "20250303T090000Z";
        EXPECT_EQ(seriesStarts(start, c.rule, utc(2025, 3, 10, 0, 0), to), c.expected) << c.rule;
    }
}

TEST_F(IcsRecurrenceTest, SetPositionsWeekNumbersOrdinalsAndWeekStartsPickTheirDays)
{
    struct Case {
        const char *start;
        const char *rule;
        QList<QDateTime> expected;
    };
    const auto march = [](int day, int hour = 9) { return utc(2025, 3, day, hour, 0); };
    const Case cases[] = {
        {"20250101T090000Z", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", {march(31)}},
        {"20250101T090000Z", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1,3", {march(3), march(5)}},
        {"20250101T090000Z", "FREQ=MONTHLY;BYMONTHDAY=-1;BYHOUR=8,17;BYSETPOS=-1", {march(31, 17)}},
        {"20250101T090000Z", "FREQ=YEARLY;BYWEEKNO=11;BYDAY=MO", {march(10)}},
        {"20250101T090000Z", "FREQ=YEARLY;BYDAY=10MO", {march(10)}},
        {"20250101T090000Z", "FREQ=MONTHLY;BYDAY=-1SU", {march(30)}},
        {"20250101T090000Z", "FREQ=YEARLY;BYYEARDAY=-300", {march(7)}},
        // A daily rule has no n-th weekday: only the plain one counts.
        {"20250101T090000Z", "FREQ=DAILY;BYDAY=MO,1TU", {march(3), march(10), march(17), march(24), march(31)}},
        // Every other week, the weeks beginning on Monday or on Sunday.
        {"20250304T090000Z", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=MO", {march(4), march(9), march(18), march(23)}},
        {"20250304T090000Z", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU", {march(4), march(16), march(18), march(30)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(seriesStarts(c.start, c.rule, utc(2025, 3, 1, 0, 0), utc(2025, 4, 1, 0, 0)), c.expected) << c.rule;
}

TEST_F(IcsRecurrenceTest, CountedRulesStartedLongAgoGiveTheirOccurrencesInTheSpan)
{
    // Counted from 2000 and from the series' start: the occurrences in the
    // span are those of the same rule without a count.
    const char *rules[] = {
        "FREQ=DAILY",
        "FREQ=DAILY;INTERVAL=3",
        "FREQ=DAILY;INTERVAL=2;BYDAY=MO,TH",
        "FREQ=WEEKLY;BYDAY=MO,WE;BYHOUR=9,15",
        "FREQ=WEEKLY;INTERVAL=2",
        "FREQ=HOURLY;BYHOUR=9,13",
        "FREQ=HOURLY;INTERVAL=5;BYMINUTE=0,30",
        "FREQ=MINUTELY;INTERVAL=7;BYHOUR=10",
        "FREQ=SECONDLY;INTERVAL=3600",
    };
    const QDateTime from = utc(2025, 3, 10, 0, 0), to = utc(2025, 3, 17, 0, 0);
    for (const char *rule : rules) {
        const QList<QDateTime> open = seriesStarts("20000105T090000Z", rule, from, to);
        EXPECT_FALSE(open.isEmpty()) << rule;
        EXPECT_EQ(seriesStarts("20000105T090000Z", QByteArray(rule) + ";COUNT=2000000000", from, to), open) << rule;
    }
}

// The occurrences of a rule's series from start in [lower, upper], walked
// near lower or, with lower at start, from the series' start.
QList<QDateTime> expandRule(const QByteArray &rule, const QDateTime &start, const QDateTime &lower,
                            const QDateTime &upper)
{
    ics::Budget budget({500000, 10000, 10000, 10000});
    QList<QDateTime> result;
    ics::Rule::tryParse(QString::fromLatin1(rule))->expand(start, lower, upper, budget, [&](const QDateTime &wall) {
        result.append(wall);
    });
    return result;
}

TEST_F(IcsRecurrenceTest, CountedMonthlyAndYearlyRulesCountTheirYearsBeforeTheSpanWithoutWalkingThem)
{
    // Each rule, counted so that its series ends just before, inside and
    // after the first occurrences of the span, gives what walking the whole
    // series from its start gives (one start matches none of the rules, the
    // other only a few).
    const char *rules[] = {
        "FREQ=MONTHLY",
        "FREQ=MONTHLY;BYDAY=MO",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR",
        "FREQ=MONTHLY;BYDAY=2TU,-1FR",
        "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=1,-20,31",
        "FREQ=MONTHLY;BYMONTH=3,9;BYMONTHDAY=10,11,12;BYDAY=MO,TU,WE",
        "FREQ=YEARLY",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=2TU",
        "FREQ=YEARLY;BYMONTH=2,3;BYDAY=-3FR,SA",
        "FREQ=YEARLY;BYDAY=10MO",
        "FREQ=YEARLY;BYDAY=-43WE",
        "FREQ=YEARLY;BYMONTHDAY=13,-29",
        "FREQ=YEARLY;INTERVAL=5;BYMONTH=3",
        // Parts with set positions and day numbers of the year.
        "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=2",
        "FREQ=YEARLY;BYYEARDAY=71",
    };
    const QDateTime from = utc(2025, 3, 10, 0, 0), to = utc(2025, 4, 1, 0, 0);
    for (const QByteArray starting : {"20000131T090000Z", "19991231T235959Z"}) {
        QDateTime start = QDateTime::fromString(QString::fromLatin1(starting), "yyyyMMdd'T'HHmmss'Z'");
        start.setTimeSpec(Qt::UTC);
        for (const char *rule : rules) {
            const QList<QDateTime> whole = expandRule(QByteArray(rule) + ";COUNT=1000000", start, start, to);
            const qsizetype firstInSpan = std::find_if(whole.begin(), whole.end(),
                                                       [&](const QDateTime &t) { return t >= from; }) - whole.begin();
            for (qsizetype count = firstInSpan - 1; count <= firstInSpan + 2; ++count) {
                if (count < 1)
                    continue;
                const QByteArray counted = QByteArray(rule) + ";COUNT=" + QByteArray::number(count);
                QList<QDateTime> expected;
                for (qsizetype i = firstInSpan; i < std::min(count, whole.size()); ++i)
                    expected.append(whole[i]);
                EXPECT_EQ(expandRule(counted, start, from, to), expected) << counted.constData() << " from " << starting.constData();
            }
        }
    }
}

TEST_F(IcsRecurrenceTest, AMonthlySeriesCountedFromTheFirstCenturyStillReachesThisYear)
{
    // Walked from its start, half a million weekdays would spend the feed's
    // whole budget before 2025.
    EXPECT_EQ(seriesStarts("00010102T090000Z", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;COUNT=2000000000",
                           utc(2025, 3, 10, 0, 0), utc(2025, 3, 12, 0, 0)),
              (QList<QDateTime>{utc(2025, 3, 10, 9, 0), utc(2025, 3, 11, 9, 0)}));
}

TEST_F(IcsRecurrenceTest, ACountEndsTheSeriesAtItsLastOccurrence)
{
    // Day 0 is 1 January 2000; the last occurrence falls on 12 March 2025.
    const qint64 days = QDate(2000, 1, 1).daysTo(QDate(2025, 3, 12));
    const QDateTime from = utc(2025, 3, 10, 0, 0), to = utc(2025, 3, 17, 0, 0);
    EXPECT_EQ(seriesStarts("20000101T090000Z", "FREQ=DAILY;COUNT=" + QByteArray::number(days + 1), from, to),
              (QList<QDateTime>{utc(2025, 3, 10, 9, 0), utc(2025, 3, 11, 9, 0), utc(2025, 3, 12, 9, 0)}));
    EXPECT_EQ(seriesStarts("20000101T090000Z", "FREQ=HOURLY;BYHOUR=9,13;COUNT=" + QByteArray::number(2 * days + 1),
                           from, to),
              (QList<QDateTime>{utc(2025, 3, 10, 9, 0), utc(2025, 3, 10, 13, 0), utc(2025, 3, 11, 9, 0),
                                utc(2025, 3, 11, 13, 0), utc(2025, 3, 12, 9, 0)}));
    EXPECT_EQ(seriesStarts("20000101T090000Z", "FREQ=MINUTELY;INTERVAL=30;COUNT=" + QByteArray::number(48 * days + 2),
                           from, to)
                  .last(),
              utc(2025, 3, 12, 9, 30));
}

TEST_F(IcsRecurrenceTest, RulesThatCanNeverMatchAreReadAsTheirStartAlone)
{
    const char *rules[] = {
        "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=31",
        "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=DAILY;BYYEARDAY=367",
        "FREQ=DAILY;BYMONTH=1;BYYEARDAY=40",
        "FREQ=HOURLY;BYHOUR=24",
        // The fifth Monday is never among the first three days, no month
        // has a third of two days, week 53 never falls in June, and a day
        // is never the first Monday of anything.
        "FREQ=MONTHLY;BYDAY=5MO;BYMONTHDAY=1,2,3",
        "FREQ=MONTHLY;BYMONTHDAY=1,2;BYSETPOS=3",
        "FREQ=YEARLY;BYWEEKNO=53;BYMONTH=6",
        "FREQ=DAILY;BYDAY=1MO",
        // Refused with a calendar scale that must be freed as well.
        "RSCALE=GREGORIAN;FREQ=NOTAFREQUENCY",
    };
    for (const char *rule : rules)
        EXPECT_EQ(seriesStarts("20250310T090000Z", rule, utc(2025, 1, 1, 0, 0), utc(2030, 1, 1, 0, 0)),
                  QList<QDateTime>{utc(2025, 3, 10, 9, 0)})
            << rule;
    // Only leap years have a 29 February: that rule still recurs.
    EXPECT_EQ(seriesStarts("20200229T090000Z", "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29", utc(2023, 1, 1, 0, 0),
                           utc(2029, 1, 1, 0, 0)),
              (QList<QDateTime>{utc(2024, 2, 29, 9, 0), utc(2028, 2, 29, 9, 0)}));
}

} // namespace
