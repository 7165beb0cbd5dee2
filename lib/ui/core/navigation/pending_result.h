#pragma once

#include <QVariant>

#include <coroutine>
#include <memory>
#include <optional>

// The answer a page, dialog or sheet gives when it leaves: a value when it
// was closed with one, none when it went any other way (back, removed, its
// navigator gone). It is settled once; later answers are ignored. An
// awaiting coroutine resumes from the event loop, never inside the
// navigator call that settled it, so it may navigate again at once.
class PendingResult : public std::enable_shared_from_this<PendingResult> {
public:
    void settle(std::optional<QVariant> value);
    bool isSettled() const { return m_settled; }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<PendingResult> result) : m_result(std::move(result)) {}
        bool await_ready() const noexcept { return m_result->m_settled; }
        void await_suspend(std::coroutine_handle<> waiter) { m_result->m_waiter = waiter; }
        std::optional<QVariant> await_resume() const { return m_result->m_value; }

    private:
        std::shared_ptr<PendingResult> m_result;
    };

private:
    bool m_settled = false;
    std::optional<QVariant> m_value;
    std::coroutine_handle<> m_waiter;
};

// co_await answerOf(result)
inline PendingResult::Awaiter answerOf(std::shared_ptr<PendingResult> result)
{
    return PendingResult::Awaiter(std::move(result));
}
