#pragma once

#include <QtGlobal>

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

    explicit Budget(const Limits &limits);

    // Each spends one unit and answers whether the work may go on.
    bool spendStep();
    bool spendSteps(qint64 count);
    bool spendBlock();
    bool spendTransition();
    // For loops that spend nothing else (reading lines): only the clock.
    bool spendTime();

    bool exhausted() const { return m_reason != nullptr; }
    // Which share ran out, for the breadcrumb.
    const char *reason() const { return m_reason; }

private:
    bool spend(qint64 &left, const char *what);
    void checkClock();

    qint64 m_steps;
    qint64 m_blocks;
    qint64 m_transitions;
    qint64 m_cpuDeadlineNs;
    int m_untilClockCheck = 0;
    const char *m_reason = nullptr;
};

} // namespace ics
