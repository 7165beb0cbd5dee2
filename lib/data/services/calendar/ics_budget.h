#pragma once

#include <QtGlobal>

#include <atomic>

namespace ics {

// The work one feed may cost. A feed is hostile bytes from the network: a
// rule can ask for an occurrence every second, a zone for thousands of
// transitions. When any share runs out the reader stops where it is and
// answers what it has found.
class Budget {
public:
    struct Limits {
        qint64 steps;       // recurrence expander steps, over every rule
        qint64 blocks;      // busy blocks answered
        qint64 transitions; // time-zone transitions worked out
        qint64 cpuMs;       // processor time of the reading thread
    };

    // Work that may take long on its own (one step of the expander, a rule
    // parsed, a conversion through the zone database): the clock is looked
    // at after each.
    static constexpr int kCall = 64;

    // The read also stops once abandoned is set (by a caller that no longer
    // waits for the answer).
    explicit Budget(const Limits &limits, const std::atomic<bool> *abandoned = nullptr);

    // Each spends one unit and answers whether the work may go on.
    bool spendStep();
    bool spendSteps(qint64 count);
    bool spendBlock();
    bool spendTransition();
    // Work that spends no share, only time: weight is its cost in cheap
    // units (kCall for a costly one).
    bool spendTime(int weight = 1);
    // A step of the expander: one step, and a costly one.
    bool spendExpanderCall();

    bool exhausted() const { return m_reason != nullptr; }
    bool abandoned() const { return m_reason == kAbandoned; }
    // Which share ran out, for the breadcrumb.
    const char *reason() const { return m_reason; }

private:
    static constexpr const char *kAbandoned = "caller";

    bool spend(qint64 &left, const char *what);
    void checkClock();

    qint64 m_steps;
    qint64 m_blocks;
    qint64 m_transitions;
    const std::atomic<bool> *m_abandoned;
    qint64 m_cpuDeadlineNs;
    // The last reading of the thread's clock: the processor time left then,
    // and the monotonic time it was read at.
    qint64 m_cpuLeftNs;
    qint64 m_cpuReadAtNs;
    int m_untilClockCheck;
    const char *m_reason = nullptr;
};

} // namespace ics
