#pragma once

#include <QHash>
#include <QObject>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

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
// shortened by coarse timer slack). They are the event loop's own timers on
// one object, not a QTimer each: the clock arms one every second, and a
// QTimer costs an object, a connection and a deferred delete each time.
class QtTimerDriver : public TimerDriver {
public:
    QtTimerDriver();
    ~QtTimerDriver() override;

    TimerId start(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    static QtTimerDriver &instance();

private:
    class Context;
    struct Armed {
        int qtTimer = 0;
        std::function<void()> callback;
    };
    void fire(int qtTimer);

    std::unique_ptr<Context> m_context;
    QHash<TimerId, Armed> m_timers;
    QHash<int, TimerId> m_ids;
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
