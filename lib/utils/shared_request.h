#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One running request that several callers await: whoever comes first starts
// it, and everyone who asks while it runs (or after it ended) gets the same
// answer or the same error. Waiters are resumed from the event loop, never
// inside the frame that finished the request.
//
//     auto request = SharedRequest<T>::start(fetch());
//     auto waiting = request->wait();   // a named local: GCC 12 and co_await temporaries
//     T value = co_await waiting;
template <typename T>
class SharedRequest {
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> waiter) const { state->waiters.push_back(waiter); }
        T await_resume() const
        {
            if (state->error)
                std::rethrow_exception(state->error);
            return *state->value;
        }
    };

    static std::shared_ptr<SharedRequest> start(QCoro::Task<T> task)
    {
        auto request = std::shared_ptr<SharedRequest>(new SharedRequest());
        drive(request->m_state, std::move(task));
        return request;
    }

    bool done() const { return m_state->done; }
    bool failed() const { return m_state->done && m_state->error; }
    Awaiter wait() const { return Awaiter{m_state}; }

private:
    SharedRequest() : m_state(std::make_shared<State>()) {}

    static QCoro::Task<> drive(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        try {
            T value = co_await task;
            state->value.emplace(std::move(value));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        std::vector<std::coroutine_handle<>> waiters;
        waiters.swap(state->waiters);
        for (std::coroutine_handle<> waiter : waiters) {
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
            else
                waiter.resume();
        }
    }

    std::shared_ptr<State> m_state;
};
