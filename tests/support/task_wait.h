#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a task to its end in a nested event loop and answers its result, or
// rethrows its exception. (QCoro 0.8's own waitFor never returns when the
// task fails after it has suspended.)
namespace task_wait_detail {
template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error)
{
    try {
        value.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
}

inline QCoro::Task<> capture(QCoro::Task<> task, std::exception_ptr &error)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
}
} // namespace task_wait_detail

template <typename T>
T runTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(task_wait_detail::capture(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        QCoro::waitFor(task_wait_detail::capture(std::move(task), value, error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}
