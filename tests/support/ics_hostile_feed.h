#pragma once

#include <QByteArray>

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

} // namespace hostile_feed
