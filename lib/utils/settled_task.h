#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

// Waits for a task started beside others, keeping the first failure among
// them for later, so that every task started together is still awaited
// before the failure is raised.
template <typename T>
QCoro::Task<std::optional<T>> settledTask(QCoro::Task<T> task, std::exception_ptr *failure)
{
    try {
        const T value = co_await std::move(task);
        co_return value;
    } catch (...) {
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return std::nullopt;
}
