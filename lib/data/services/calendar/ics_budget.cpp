#include "data/services/calendar/ics_budget.h"

#include <chrono>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <ctime>
#endif

namespace ics {
namespace {

// Cheap units between looks at the clock. A look reads the monotonic clock
// (no system call); the thread's own clock, which costs one on some
// machines, is read only when that much time has passed that the share
// could be used up.
constexpr int kUnitsPerClockCheck = 64;

// Processor time of the calling thread, so other busy threads do not eat
// into this feed's share.
qint64 threadCpuNs()
{
#ifdef Q_OS_WIN
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME &t) { return (qint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) * 100;
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
#endif
}

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

Budget::Budget(const Limits &limits, const std::atomic<bool> *abandoned)
    : m_steps(limits.steps), m_blocks(limits.blocks), m_transitions(limits.transitions), m_abandoned(abandoned),
      m_cpuDeadlineNs(threadCpuNs() + limits.cpuMs * 1000000), m_cpuLeftNs(limits.cpuMs * 1000000),
      m_cpuReadAtNs(monotonicNs()), m_untilClockCheck(kUnitsPerClockCheck)
{
}

bool Budget::spendStep() { return spend(m_steps, "expander steps"); }

bool Budget::spendSteps(qint64 count)
{
    if (count > m_steps) {
        m_steps = 0;
        return spendStep();
    }
    m_steps -= count - 1;
    return spendStep();
}

bool Budget::spendExpanderCall() { return spendStep() && spendTime(kCall); }

bool Budget::spendBlock() { return spend(m_blocks, "blocks"); }

bool Budget::spendTransition() { return spend(m_transitions, "zone transitions"); }

bool Budget::spendTime(int weight)
{
    if (m_reason)
        return false;
    m_untilClockCheck -= weight;
    if (m_untilClockCheck <= 0)
        checkClock();
    return !m_reason;
}

bool Budget::spend(qint64 &left, const char *what)
{
    if (m_reason)
        return false;
    if (left <= 0) {
        m_reason = what;
        return false;
    }
    --left;
    return spendTime();
}

void Budget::checkClock()
{
    m_untilClockCheck = kUnitsPerClockCheck;
    if (m_abandoned && m_abandoned->load(std::memory_order_relaxed)) {
        m_reason = kAbandoned;
        return;
    }
    // A thread cannot use more processor time than passes.
    const qint64 now = monotonicNs();
    if (now - m_cpuReadAtNs < m_cpuLeftNs)
        return;
    m_cpuReadAtNs = now;
    m_cpuLeftNs = m_cpuDeadlineNs - threadCpuNs();
    if (m_cpuLeftNs <= 0)
        m_reason = "processor time";
}

} // namespace ics
