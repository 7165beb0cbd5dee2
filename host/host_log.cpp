/*
 * Keeps one process-wide sink, empty at first, which SetHostLogSink swaps and HostLog consults for
 * each line before turning to standard error.
 */
#include "host_log.h"

#include <cstdio>
#include <utility>

namespace {

HostLogSink &Sink()
{
    static HostLogSink sink;
    return sink;
}

} // namespace

void HostLog(std::string_view line)
{
    if (const HostLogSink &sink = Sink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "Miqvera: %.*s\n", static_cast<int>(line.size()), line.data());
}

HostLogSink SetHostLogSink(HostLogSink sink) { return std::exchange(Sink(), std::move(sink)); }
