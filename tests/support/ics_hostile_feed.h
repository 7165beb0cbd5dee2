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

} // namespace hostile_feed
