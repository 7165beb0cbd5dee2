/*
 * Wraps property lines into an event and events into a calendar, hands the bytes to the reader and
 * keeps just the start times for comparing. The wrappers add no line break after what they are
 * given, so the lines passed in must end with their own CRLF.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include "data/services/calendar/ics_calendar.h"

// Small builders for the calendar reader's tests.
inline QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

inline QByteArray calendar(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + body + "END:VCALENDAR\r\n";
}

inline QByteArray event(const QByteArray &lines) { return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n"; }

inline QList<BusyBlock> blocks(const QByteArray &feed, QDateTime from = utc(2025, 1, 1, 0, 0),
                               QDateTime to = utc(2026, 1, 1, 0, 0))
{
    return IcsCalendar::busyBlocks(feed, from, to);
}

inline QList<QDateTime> starts(const QList<BusyBlock> &list)
{
    QList<QDateTime> result;
    for (const auto &block : list)
        result.append(block.start);
    return result;
}
