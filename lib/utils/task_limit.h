#pragma once

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "utils/timer_driver.h"

namespace task_limit_detail {

// Where a raced call meets the one waiting for it: its answer, or the limit
// running out first. Whichever comes first wins; the other is dropped.
template <typename T>
struct RaceState {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;
    TimerDriver::TimerId timer = 0;

    void finish()
    {
        done = true;
        if (std::coroutine_handle<> handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

template <typename T>
struct RaceAwaitable {
    std::shared_ptr<RaceState<T>> state;

    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    T await_resume() const
    {
        if (state->error)
            std::rethrow_exception(state->error);
        return std::move(*state->value);
    }
};

template <typename T>
QCoro::Task<> feedRace(QCoro::Task<T> task, std::shared_ptr<RaceState<T>> state, TimerDriver *timers)
{
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    if (state->done)
        co_return; // the limit ran out first
    timers->cancel(state->timer);
    state->value = std::move(value);
    state->error = error;
    state->finish();
}

} // namespace task_limit_detail

// The answer of the task that start begins, or the error that timeoutError
// makes once limit has passed without one. A late answer is dropped; the
// task itself runs on to its end.
template <typename T>
QCoro::Task<T> withinLimit(TimerDriver *timers, std::chrono::milliseconds limit,
                           std::function<QCoro::Task<T>()> start, std::function<std::exception_ptr()> timeoutError)
{
    using namespace task_limit_detail;
    auto state = std::make_shared<RaceState<T>>();
    // Armed before the task starts, so that a task which answers at once
    // finds the timer to cancel.
    state->timer = timers->start(limit, [state, timeoutError = std::move(timeoutError)]() {
        if (state->done)
            return;
        state->error = timeoutError();
        state->finish();
    });
    QCoro::Task<T> running = start();
    feedRace<T>(std::move(running), state, timers);
    RaceAwaitable<T> race{state};
    T answer = co_await race;
    co_return answer;
}
