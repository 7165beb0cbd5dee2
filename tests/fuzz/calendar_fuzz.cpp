// Arbitrary bytes as a downloaded calendar feed, read for a week and for a
// year as the smart reminders read it. The reader must never throw, and
// every block it answers must lie in the span asked for and last a while.

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <cstdlib>

#include "data/services/calendar/ics_calendar.h"
#include "utils/debug_print.h"

namespace {

void read(const QByteArray &feed, const QDateTime &from, const QDateTime &to, const QByteArray &charset)
{
    for (const BusyBlock &block : IcsCalendar::busyBlocks(feed, from, to, charset)) {
        if (!(block.start < block.end) || !(block.end > from) || !(block.start < to))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Zone names are looked up in a zone database that Qt loads once; a
    // fixed machine zone keeps runs comparable.
    qputenv("TZ", "Europe/Berlin");
    // The breadcrumbs of feeds read in part would drown the fuzzer's own
    // output.
    setDebugPrintSink([](const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the charset the content type would have named.
    const char *charsets[] = {"", "utf-8", "iso-8859-1", "utf-16", "no-such-charset"};
    const QByteArray charset = size > 0 ? QByteArray(charsets[data[0] % 5]) : QByteArray();
    const QByteArray feed(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDateTime monday(QDate(2025, 3, 10), QTime(0, 0), Qt::UTC);
    read(feed, monday, monday.addDays(7), charset);
    read(feed, monday.addDays(-200), monday.addDays(200), charset);
    return 0;
}
