/*
 * Adds up running time in microseconds from an injected clock: stop banks the current run, and
 * elapsed adds the open run to the bank without ending it.
 */
#include "utils/stopwatch.h"

namespace {
class SteadyClock : public MonotonicClock {
public:
    std::chrono::microseconds now() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};
} // namespace

const MonotonicClock &MonotonicClock::system()
{
    static const SteadyClock clock;
    return clock;
}

void Stopwatch::start()
{
    // A second start must not move m_startedAt, or the time since the first one would be lost.
    if (m_running)
        return;
    m_running = true;
    m_startedAt = m_clock.now();
}

void Stopwatch::stop()
{
    if (!m_running)
        return;
    m_banked += m_clock.now() - m_startedAt;
    m_running = false;
}

void Stopwatch::reset()
{
    m_banked = std::chrono::microseconds{0};
    m_startedAt = m_clock.now();
}

std::chrono::microseconds Stopwatch::elapsed() const
{
    return m_running ? m_banked + (m_clock.now() - m_startedAt) : m_banked;
}
