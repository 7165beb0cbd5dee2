/*
 * Sends each line to the installed sink, or to standard error as UTF-8, flushed at once.
 */
#include "utils/debug_print.h"

#include <cstdio>

namespace {
DebugPrintSink &currentSink()
{
    static DebugPrintSink sink;
    return sink;
}
} // namespace

void debugPrint(const QString &line)
{
    if (const auto &sink = currentSink()) {
        sink(line);
        return;
    }
    const QByteArray utf8 = line.toUtf8();
    std::fprintf(stderr, "%s\n", utf8.constData());
    std::fflush(stderr);
}

DebugPrintSink setDebugPrintSink(DebugPrintSink sink)
{
    // Moved out before the assignment below overwrites it, so a caller can restore it later.
    DebugPrintSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}
