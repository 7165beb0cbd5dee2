#include "data/services/calendar/ics_budget.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <ctime>
#endif

namespace ics {
namespace {

// Reading the thread's clock costs a system call on some machines; one look
// per this many units keeps it out of the profile.
constexpr int kUnitsPerClockCheck = 256;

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

} // namespace

Budget::Budget(const Limits &limits)
    : m_steps(limits.steps), m_blocks(limits.blocks), m_transitions(limits.transitions),
      m_cpuDeadlineNs(threadCpuNs() + limits.cpuMs * 1000000)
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

bool Budget::spendBlock() { return spend(m_blocks, "blocks"); }

bool Budget::spendTransition() { return spend(m_transitions, "zone transitions"); }

bool Budget::spendTime()
{
    if (!m_reason && ++m_untilClockCheck >= kUnitsPerClockCheck)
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
    m_untilClockCheck = 0;
    if (threadCpuNs() > m_cpuDeadlineNs)
        m_reason = "processor time";
}

} // namespace ics
