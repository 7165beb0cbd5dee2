#pragma once

#include <QCoroTask>
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>

#include "task_wait.h"

// Runs a task to its end and answers the exception of type E that it ended
// with; any other outcome fails the test.
template <typename E, typename T>
std::optional<E> failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const E &error) {
        return error;
    } catch (const std::exception &other) {
        ADD_FAILURE() << "another exception: " << other.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "the task did not fail";
    return std::nullopt;
}
