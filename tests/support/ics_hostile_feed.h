#pragma once

#include <QByteArray>
#include <QDateTime>

// Feeds that attacked the calendar reader, built at run time (the largest
// is megabytes). Each is a whole calendar; their events lie in the week
// from Monday 10 March 2025, 00:00 UTC.
namespace hostile_feed {

// 300 events whose rule no date can satisfy.
inline QByteArray neverMatchingRules()
{
    QByteArray body;
    for (int i = 0; i < 300; ++i)
        body += "BEGIN:VEVENT\r\nUID:never-" + QByteArray::number(i)
              + "\r\nDTSTART:20250310T090000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\r\n"
                "END:VEVENT\r\n";
    return "BEGIN:VCALENDAR\r\n" + body + "END:VCALENDAR\r\n";
}

// 1,000 events busy every second from inside the week on.
inline QByteArray everySecond()
{
    QByteArray body;
    for (int i = 0; i < 1000; ++i)
        body += "BEGIN:VEVENT\r\nUID:second-" + QByteArray::number(i)
              + "\r\nDTSTART:20250311T090000Z\r\nDURATION:PT1S\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n";
    return "BEGIN:VCALENDAR\r\n" + body + "END:VCALENDAR\r\n";
}

// One event whose zone id has 300,000 "/"-separated parts, the last of
// them a real zone's name.
inline QByteArray longZoneId()
{
    QByteArray id;
    for (int i = 0; i < 300000; ++i)
        id += "x/";
    id += "Europe/Berlin";
    return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:zone\r\nDTSTART;TZID=" + id
         + ":20250311T090000\r\nDURATION:PT1H\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A daily series from 1990 and 55,000 overrides of it, one a day, each
// moved from 09:00 to 10:00 and each carrying a rule of its own (one
// occurrence), so every one of them is expanded.
inline QByteArray manyOverrides()
{
    QByteArray body = "BEGIN:VEVENT\r\nUID:moved\r\nDTSTART:19900101T090000Z\r\nDURATION:PT30M\r\n"
                      "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n";
    const QDate first(1990, 1, 1);
    for (int i = 0; i < 55000; ++i) {
        const QByteArray day = first.addDays(i).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        body += "BEGIN:VEVENT\r\nUID:moved\r\nRECURRENCE-ID:" + day + "T090000Z\r\nDTSTART:" + day
              + "T100000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=YEARLY;COUNT=1\r\nEND:VEVENT\r\n";
    }
    return "BEGIN:VCALENDAR\r\n" + body + "END:VCALENDAR\r\n";
}

// 300 weekly series from 1 January of year 1 on the Mondays of February,
// and one on the Mondays of March: started that early, the expander walks
// its own calendar for ages per step and misplaces the weekday.
inline QByteArray weeklyFromYearOne()
{
    QByteArray body;
    for (int i = 0; i < 300; ++i)
        body += "BEGIN:VEVENT\r\nUID:ancient-" + QByteArray::number(i)
              + "\r\nDTSTART:00010101T090000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=WEEKLY;BYDAY=MO;BYMONTH=2\r\n"
                "END:VEVENT\r\n";
    body += "BEGIN:VEVENT\r\nUID:ancient-march\r\nDTSTART:00010101T090000Z\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=WEEKLY;BYDAY=MO;BYMONTH=3\r\nEND:VEVENT\r\n";
    return "BEGIN:VCALENDAR\r\n" + body + "END:VCALENDAR\r\n";
}

// A zone of its own with `observances` yearly observances, and a daily
// series at 09:00 in it with an excluded date in each of `years` distinct
// years (from year 1 on) besides Wednesday 12 March 2025, which is excluded
// too. The zone is two hours ahead of UTC on the week's days.
inline QByteArray zoneOfManyObservances(int observances = 2000, int years = 9999)
{
    QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Crowded\r\n";
    for (int i = 0; i < observances; ++i) {
        // Each begins in a year of its own before 2000, in late autumn, so the
        // last one in force in March 2025 is the last in the list.
        const QByteArray year = QByteArray::number(1000 + i % 999).rightJustified(4, '0');
        zone += "BEGIN:STANDARD\r\nDTSTART:" + year + "1101T030000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n";
    }
    zone += "END:VTIMEZONE\r\n";
    QByteArray exdates = "EXDATE;TZID=Crowded:20250312T090000";
    for (int year = 1; year <= years; ++year)
        if (year != 2025)
            exdates += "," + QByteArray::number(year).rightJustified(4, '0') + "0612T090000";
    return "BEGIN:VCALENDAR\r\n" + zone
         + "BEGIN:VEVENT\r\nUID:crowded\r\nDTSTART;TZID=Crowded:20250101T090000\r\nDURATION:PT1H\r\n"
           "RRULE:FREQ=DAILY\r\n"
         + exdates + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// `count` events whose rule no date can satisfy, each a single event on
// 1 June 2025 (outside the week) once its rule is refused.
inline QByteArray manyRefusedRules(int count = 84000)
{
    QByteArray feed = "BEGIN:VCALENDAR\r\n";
    feed.reserve(count * 110);
    for (int i = 0; i < count; ++i)
        feed += "BEGIN:VEVENT\r\nDTSTART:20250601T090000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY="
              + QByteArray::number(30 + i % 2) + "\r\nEND:VEVENT\r\n";
    return feed + "END:VCALENDAR\r\n";
}

// ---- rules that held the reader for seconds in one call of the expander ----
// Each feed ends with the user's real meeting, Thursday 13 March 2025 from
// 14:00 to 15:00 UTC, which a read must not lose.

inline QByteArray withRealMeeting(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\n" + body
         + "BEGIN:VEVENT\r\nUID:real-meeting\r\nDTSTART:20250313T140000Z\r\nDTEND:20250313T150000Z\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The days 1 to `last` of a month, as a BYMONTHDAY list.
inline QByteArray monthDaysUpTo(int last)
{
    QByteArray days;
    for (int day = 1; day <= last; ++day)
        days += (day > 1 ? "," : "") + QByteArray::number(day);
    return days;
}

// 385 weekday picks (the most a rule holds), each the fifth or a later one of
// its month, so never on days 1 to 28.
inline QByteArray lateWeekdayPicks()
{
    const char *weekdays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    QByteArray picks;
    for (int i = 0; i < 385; ++i)
        picks += (i ? "," : "") + QByteArray::number(5 + i / 7 % 49) + weekdays[i % 7];
    return picks;
}

// One monthly rule on the fifth weekdays that only allows days 1 to 22
// (342 bytes with its meeting left out).
inline QByteArray fifthWeekdaysEarlyInTheMonth()
{
    return withRealMeeting("BEGIN:VEVENT\r\nUID:fifth\r\nDTSTART:20250310T090000Z\r\nDURATION:PT30M\r\n"
                           "RRULE:FREQ=MONTHLY;BYDAY=5MO,5TU,5WE,5TH,5FR,5SA,5SU;BYMONTHDAY="
                           + monthDaysUpTo(22) + "\r\nEND:VEVENT\r\n");
}

// 385 late weekday picks with the days 1 to 28 (1.9 KB).
inline QByteArray lateWeekdaysEarlyInTheMonth()
{
    return withRealMeeting("BEGIN:VEVENT\r\nUID:late\r\nDTSTART:20250310T090000Z\r\nDURATION:PT30M\r\n"
                           "RRULE:FREQ=MONTHLY;BYDAY=" + lateWeekdayPicks() + ";BYMONTHDAY=" + monthDaysUpTo(28)
                           + "\r\nEND:VEVENT\r\n");
}

// Every weekday 55 times over with the days 1 to 28, and the 40th of a
// month's at most 28 picked, counted two thousand million times (1.4 KB).
inline QByteArray fortiethOfTwentyEight()
{
    QByteArray weekdays;
    for (int i = 0; i < 55; ++i)
        weekdays += QByteArray(i ? "," : "") + "MO,TU,WE,TH,FR,SA,SU";
    return withRealMeeting("BEGIN:VEVENT\r\nUID:fortieth\r\nDTSTART:20250310T090000Z\r\nDURATION:PT30M\r\n"
                           "RRULE:FREQ=MONTHLY;BYDAY=" + weekdays + ";BYMONTHDAY=" + monthDaysUpTo(28)
                           + ";BYSETPOS=40;COUNT=2000000000\r\nEND:VEVENT\r\n");
}

// A zone of its own whose summer time follows the 385 late weekday picks,
// and a meeting at 09:00 in it on Tuesday 11 March 2025. Its summer rule
// never matches, so summer time begins once, in March 1970, and the zone is
// two hours ahead of UTC from then on.
inline QByteArray zoneOfLateWeekdays()
{
    return withRealMeeting(
        "BEGIN:VTIMEZONE\r\nTZID:Late\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
        "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700301T020000\r\nTZOFFSETFROM:+0100\r\n"
        "TZOFFSETTO:+0200\r\nRRULE:FREQ=MONTHLY;BYDAY=" + lateWeekdayPicks() + ";BYMONTHDAY=" + monthDaysUpTo(28)
        + "\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
          "BEGIN:VEVENT\r\nUID:in-late\r\nDTSTART;TZID=Late:20250311T090000\r\nDURATION:PT1H\r\nEND:VEVENT\r\n");
}

// 50 daily rules from year 1 on the first Monday, which a day never is
// (5.9 KB).
inline QByteArray dailyFirstMondaysFromYearOne()
{
    QByteArray body;
    for (int i = 0; i < 50; ++i)
        body += "BEGIN:VEVENT\r\nUID:first-monday-" + QByteArray::number(i)
              + "\r\nDTSTART:00010101T090000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY;BYDAY=1MO\r\nEND:VEVENT\r\n";
    return withRealMeeting(body);
}

// One line of 1.3 million parameters (about 5 MB) before the real meeting.
inline QByteArray millionParameters()
{
    QByteArray line = "X-NOTE";
    line.reserve(1300000 * 4 + 16);
    for (int i = 0; i < 1300000; ++i)
        line += ";A=";
    return withRealMeeting(line + ":x\r\n");
}

// One weekly meeting moved 30,000 times, every move inside the week: more
// blocks than a feed may give, so it can only be read in part.
inline QByteArray thirtyThousandMoves()
{
    QByteArray body = "BEGIN:VEVENT\r\nUID:moved-often\r\nDTSTART:20250310T080000Z\r\nDURATION:PT1M\r\n"
                      "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n";
    body.reserve(30000 * 140);
    const QDateTime week(QDate(2025, 3, 10), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 30000; ++i) {
        const QByteArray moved = week.addSecs(qint64(i) * 20).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        const QByteArray original = week.addDays(7 * (i + 1)).addSecs(8 * 3600)
                                        .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        body += "BEGIN:VEVENT\r\nUID:moved-often\r\nRECURRENCE-ID:" + original + "\r\nDTSTART:" + moved
              + "\r\nDURATION:PT1M\r\nEND:VEVENT\r\n";
    }
    return withRealMeeting(body);
}

} // namespace hostile_feed
