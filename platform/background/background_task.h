#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// co_await runInBackground(work): runs work (plain values in, plain values
// out; no Qt objects of the caller's thread) on a pool thread and resumes the
// awaiting coroutine on its own thread's event loop with the result, or
// rethrows work's exception there. For file copies and checksums that would
// otherwise stall the UI thread.
template <typename T>
class BackgroundAwaitable {
public:
    explicit BackgroundAwaitable(std::function<T()> work) : m_work(std::move(work)), m_state(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // A context object of the awaiting thread: the resumption is queued to it.
        auto *context = new QObject();
        QThreadPool::globalInstance()->start([work = m_work, state = m_state, context, awaiting]() {
            try {
                if constexpr (std::is_void_v<T>)
                    work();
                else
                    state->value.emplace(work());
            } catch (...) {
                state->error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                context,
                [context, awaiting]() {
                    context->deleteLater();
                    awaiting.resume();
                },
                Qt::QueuedConnection);
        });
    }

    T await_resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_state->value);
    }

private:
    struct Empty {};
    struct State {
        std::conditional_t<std::is_void_v<T>, std::optional<Empty>, std::optional<T>> value;
        std::exception_ptr error;
    };
    std::function<T()> m_work;
    std::shared_ptr<State> m_state;
};

template <typename F>
auto runInBackground(F work)
{
    using T = std::invoke_result_t<F>;
    return BackgroundAwaitable<T>(std::function<T()>(std::move(work)));
}
