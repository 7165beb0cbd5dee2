#pragma once

#include <chrono>

// A clock that only moves forward, whatever the wall clock does; injected
// so that tests move it by hand.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::chrono::microseconds now() const = 0;

    // The system's steady clock.
    static const MonotonicClock &system();
};

// Measures the time it has run, paused while stopped.
class Stopwatch {
public:
    explicit Stopwatch(const MonotonicClock &clock = MonotonicClock::system()) : m_clock(clock) {}

    void start();
    void stop();
    // Back to zero; a running stopwatch keeps running from zero.
    void reset();
    bool isRunning() const { return m_running; }
    std::chrono::microseconds elapsed() const;

private:
    const MonotonicClock &m_clock;
    bool m_running = false;
    std::chrono::microseconds m_startedAt{0};
    // Time run before the current start.
    std::chrono::microseconds m_banked{0};
};
