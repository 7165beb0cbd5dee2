#include <QByteArray>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include "data/services/calendar/ics_calendar.h"

namespace {

// A feed like a busy work calendar's export: about 2 MB, 5,000 events over
// two years, 200 of them recurring series with exclusions and moved
// occurrences, in several zones (IANA names, a custom definition, UTC and
// floating times).
QByteArray generatedFeed()
{
    const char *zones[] = {"TZID=Europe/Berlin", "TZID=America/New_York", "TZID=W. Europe Standard Time",
                           "TZID=/prefix/Asia/Colombo", ""};
    QByteArray feed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
                      "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                      "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
                      "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                      "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const QByteArray description = "DESCRIPTION:" + QByteArray(300, 'x') + "\r\n";
    const QDate first(2025, 1, 1);
    int count = 0;
    for (int series = 0; series < 200; ++series, ++count) {
        const QDate day = first.addDays(series % 60);
        const QByteArray zone = zones[series % 5];
        const QByteArray prefix = zone.isEmpty() ? QByteArray(":") : ";" + zone + ":";
        const QByteArray start = day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T"
                               + QByteArray::number(8 + series % 9).rightJustified(2, '0') + "0000";
        const QByteArray uid = "series-" + QByteArray::number(series);
        feed += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART" + prefix + start + "\r\nDURATION:PT45M\r\n"
              + (series % 2 ? "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR\r\n" : "RRULE:FREQ=DAILY;INTERVAL=2\r\n")
              + "EXDATE" + prefix + day.addDays(14).toString(QStringLiteral("yyyyMMdd")).toLatin1() + start.mid(8)
              + "\r\nSUMMARY:Series " + QByteArray::number(series) + "\r\n" + description + "END:VEVENT\r\n";
        // One moved occurrence per series.
        const QByteArray moved = day.addDays(28).toString(QStringLiteral("yyyyMMdd")).toLatin1() + start.mid(8);
        feed += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nRECURRENCE-ID" + prefix + moved + "\r\nDTSTART" + prefix
              + moved.left(9) + "1500\r\n" + "DURATION:PT45M\r\n" + description + "END:VEVENT\r\n";
        ++count;
    }
    for (int i = 0; count < 5000; ++i, ++count) {
        const QDate day = first.addDays(i % 700);
        const QByteArray zone = zones[i % 5];
        const QByteArray prefix = zone.isEmpty() ? QByteArray(":") : ";" + zone + ":";
        const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        const QByteArray hour = QByteArray::number(8 + i % 10).rightJustified(2, '0');
        feed += "BEGIN:VEVENT\r\nUID:single-" + QByteArray::number(i) + "\r\nDTSTART" + prefix + date + "T" + hour
              + "0000\r\nDTEND" + prefix + date + "T" + hour + "3000\r\nSUMMARY:Meeting "
              + QByteArray::number(i) + "\r\n" + description + "END:VEVENT\r\n";
    }
    feed += "END:VCALENDAR\r\n";
    return feed;
}

void BM_IcsParseAndExpandOneWeek(benchmark::State &state)
{
    const QByteArray feed = generatedFeed();
    const QDateTime from(QDate(2025, 6, 2), QTime(0, 0), Qt::UTC);
    const QDateTime to = from.addDays(7);
    qsizetype blocks = 0;
    for (auto _ : state) {
        const auto result = IcsCalendar::busyBlocks(feed, from, to);
        blocks = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["feed_bytes"] = double(feed.size());
    state.counters["blocks"] = double(blocks);
}
BENCHMARK(BM_IcsParseAndExpandOneWeek)->Unit(benchmark::kMillisecond);

} // namespace
