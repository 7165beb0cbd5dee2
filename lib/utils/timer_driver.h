#pragma once

#include <QHash>
#include <QObject>

#include <chrono>
#include <coroutine>
#include <functional>

// Arms one-shot timers, injected so that tests fire them by moving time.
class TimerDriver {
public:
    using TimerId = quint64;

    virtual ~TimerDriver() = default;
    // Calls callback once after delay on the UI thread; returns an id that
    // cancel takes. Ids are never 0.
    virtual TimerId start(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    // Cancelling a timer that fired or was cancelled does nothing.
    virtual void cancel(TimerId id) = 0;
};

// Real timers on the Qt event loop (precise, so a 3-second toast is not
// shortened by coarse timer slack).
class QtTimerDriver : public TimerDriver {
public:
    TimerId start(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    static QtTimerDriver &instance();

private:
    QObject m_context;
    QHash<TimerId, class QTimer *> m_timers;
    TimerId m_nextId = 1;
};

// co_await delay(driver, 2500ms): resumes the coroutine when the timer fires.
struct DelayAwaitable {
    TimerDriver &driver;
    std::chrono::milliseconds duration;

    bool await_ready() const noexcept { return duration.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle) { driver.start(duration, [handle]() { handle.resume(); }); }
    void await_resume() const noexcept {}
};

inline DelayAwaitable delay(TimerDriver &driver, std::chrono::milliseconds duration)
{
    return DelayAwaitable{driver, duration};
}
