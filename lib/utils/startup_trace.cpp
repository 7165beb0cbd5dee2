/*
 * Prints when each start-up phase was reached, once per phase, if the environment variable is set.
 * begin() has to run first: it fixes the zero point and turns tracing on, and until then mark()
 * does nothing. One mutex guards the shared state, so phases may be marked from different threads.
 */
#include "utils/startup_trace.h"

#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {

using TraceClock = std::chrono::steady_clock;

struct Trace {
    std::mutex lock;
    bool enabled = false;
    bool begun = false;
    TraceClock::time_point zero;
    TraceClock::time_point last;
    std::set<std::string> seen;
};

Trace &trace()
{
    static Trace instance;
    return instance;
}

double msBetween(TraceClock::time_point from, TraceClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void print(const char *phase, double atMs, double sinceBeforeMs)
{
    std::printf("start phase %s at %.1f ms (+%.1f ms)\n", phase, atMs, sinceBeforeMs);
    // Output to a pipe or file is buffered, so without the flush a line could appear late.
    std::fflush(stdout);
}

} // namespace

namespace StartupTrace {

void begin()
{
    Trace &t = trace();
    const std::lock_guard guard(t.lock);
    // A second call must not move the zero point that earlier lines were measured from.
    if (t.begun)
        return;
    t.begun = true;
    t.enabled = qEnvironmentVariableIsSet("MIQVERA_START_TRACE");
    t.zero = t.last = TraceClock::now();
    if (!t.enabled)
        return;
    bool ok = false;
    // The value is read as microseconds on the steady clock; if it is not a number, tracing stays
    // on but the process line is left out.
    const qlonglong launchedUs = qEnvironmentVariable("MIQVERA_START_TRACE").toLongLong(&ok);
    const TraceClock::time_point launched{std::chrono::microseconds(launchedUs)};
    // A stamp from another clock or another boot is no launch of this process.
    if (ok && launched <= t.zero && t.zero - launched < std::chrono::minutes(1)) {
        t.seen.insert("process");
        print("process", 0.0, msBetween(launched, t.zero));
    }
}

void mark(const char *phase)
{
    Trace &t = trace();
    const std::lock_guard guard(t.lock);
    // While tracing is off the phase is not recorded; a repeated phase fails the insert and prints
    // nothing.
    if (!t.enabled || !t.seen.insert(phase).second)
        return;
    const TraceClock::time_point now = TraceClock::now();
    // Marks 120 ms and 200 ms after zero make the second line read 200.0 ms (+80.0 ms).
    print(phase, msBetween(t.zero, now), msBetween(t.last, now));
    t.last = now;
}

bool enabled()
{
    Trace &t = trace();
    const std::lock_guard guard(t.lock);
    return t.enabled;
}

} // namespace StartupTrace
