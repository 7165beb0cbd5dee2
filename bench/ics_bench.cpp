#include <QByteArray>
#include <QDateTime>

#include <array>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "data/services/calendar/ics_calendar.h"
#include "ics_hostile_feed.h"
#include "process_memory.h"
#include "utils/freed_memory.h"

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

// Each read gets bytes of its own (a comment line with the run's number),
// so the reader's cache of parsed feeds does not answer it.
QByteArray fresh(const QByteArray &feed, qint64 run)
{
    QByteArray copy = feed;
    copy.insert(copy.indexOf('\n') + 1, "X-BENCH-RUN:" + QByteArray::number(run) + "\r\n");
    return copy;
}

// The process's largest resident size so far; run one benchmark per
// process (--benchmark_filter) for a figure of that benchmark alone.
double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Reads the week from `from` on, each time as a new feed (cold) or as the
// same one.
void readWeek(benchmark::State &state, const QByteArray &feed, const QDateTime &from, bool cold)
{
    const QDateTime to = from.addDays(7);
    qsizetype blocks = 0;
    qint64 run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray input = cold ? fresh(feed, run++) : feed;
        state.ResumeTiming();
        const auto result = IcsCalendar::busyBlocks(input, from, to);
        blocks = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["feed_bytes"] = double(feed.size());
    state.counters["blocks"] = double(blocks);
    state.counters["peak_rss_mib"] = peakResidentMiB();
    // What the reads let go, kept by the allocator until it is handed back
    // as the calendar source does after each read.
    state.counters["rss_after_reads_mib"] = statusMegabytes("VmRSS");
    FreedMemory::returnNow();
    state.counters["rss_after_return_mib"] = statusMegabytes("VmRSS");
}

const QDateTime kJune2(QDate(2025, 6, 2), QTime(0, 0), Qt::UTC);

void BM_IcsParseAndExpandOneWeek(benchmark::State &state) { readWeek(state, generatedFeed(), kJune2, true); }
BENCHMARK(BM_IcsParseAndExpandOneWeek)->Unit(benchmark::kMillisecond);

// The same feed read again: the parse is cached.
void BM_IcsExpandOneWeekOfACachedFeed(benchmark::State &state) { readWeek(state, generatedFeed(), kJune2, false); }
BENCHMARK(BM_IcsExpandOneWeekOfACachedFeed)->Unit(benchmark::kMillisecond);

// Feeds built to attack the reader: each must cost at most 2 s of
// processor time and 100 MB per read, whatever it answers (the CPU column
// is the figure per read; peak_rss_mib that of the process so far, so run
// one case per process for a figure of its own).
QByteArray hostileFeed(int which)
{
    switch (which) {
    case 8:
        return hostile_feed::fifthWeekdaysEarlyInTheMonth();
    case 9:
        return hostile_feed::fortiethOfTwentyEight();
    case 10:
        return hostile_feed::lateWeekdaysEarlyInTheMonth();
    case 11:
        return hostile_feed::dailyFirstMondaysFromYearOne();
    case 12:
        return hostile_feed::zoneOfLateWeekdays();
    case 13:
        return hostile_feed::thirtyThousandMoves();
    case 14:
        return hostile_feed::millionParameters();
    case 0:
        return hostile_feed::neverMatchingRules();
    case 1:
        return hostile_feed::everySecond();
    case 2:
        return hostile_feed::longZoneId();
    case 3:
        return hostile_feed::manyOverrides();
    case 4:
        return hostile_feed::weeklyFromYearOne();
    case 5:
        return hostile_feed::zoneOfManyObservances();
    case 6:
        return hostile_feed::zoneOfManyObservances(80000);
    default:
        return hostile_feed::manyRefusedRules();
    }
}

void BM_IcsHostileFeed(benchmark::State &state)
{
    // The hostile feeds' events lie in the week from 10 March 2025.
    readWeek(state, hostileFeed(int(state.range(0))), QDateTime(QDate(2025, 3, 10), QTime(0, 0), Qt::UTC), true);
    state.SetLabel(std::array{"never matching rules", "every second", "long zone id", "many overrides",
                              "weekly from year one", "zone of 2,000 observances", "zone of 80,000 observances",
                              "84,000 refused rules", "342 B fifth weekdays", "1.4 KB 40th of 28, counted",
                              "1.9 KB 385 late weekdays", "5.9 KB daily first Mondays", "zone of late weekdays",
                              "30,000 moves (cut)", "1.3 M parameters"}[size_t(state.range(0))]);
}
BENCHMARK(BM_IcsHostileFeed)->DenseRange(0, 14)->Unit(benchmark::kMillisecond);

} // namespace
