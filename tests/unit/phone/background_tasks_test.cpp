/*
 * Registers coroutines by name and runs them to completion through runTask, covering a task's own
 * true or false, an unknown name, which gives no value, and a task that throws, which gives false
 * and a printed line.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/services/phone/background_tasks.h"
#include "debug_print_capture.h"
#include "task_wait.h"

TEST(LocalBackgroundTasks, RunsAnEntryByNameWithItsArgument)
{
    LocalBackgroundTasks tasks;
    std::optional<QString> received;
    tasks.registerTask("widget", [&](std::optional<QString> argument) -> QCoro::Task<bool> {
        received = argument;
        co_return argument.has_value();
    });
    tasks.registerTask("failing", [](std::optional<QString>) -> QCoro::Task<bool> {
        throw std::runtime_error("no day to show");
        // Never reached, but co_return makes the lambda a coroutine, so the throw happens inside
        // the task.
        co_return true;
    });
    // Sorted by name: "widget" was registered first.
    EXPECT_EQ(tasks.names(), (QStringList{"failing", "widget"}));

    EXPECT_EQ(runTask(tasks.run("widget", QStringLiteral("miqvera://x"))), std::optional<bool>(true));
    EXPECT_EQ(received, QStringLiteral("miqvera://x"));
    EXPECT_EQ(runTask(tasks.run("widget", std::nullopt)), std::optional<bool>(false));
    EXPECT_EQ(runTask(tasks.run("nothing", std::nullopt)), std::nullopt);

    DebugPrintCapture printed;
    EXPECT_EQ(runTask(tasks.run("failing", std::nullopt)), std::optional<bool>(false));
    EXPECT_TRUE(printed.lines().contains("Background task failing failed: no day to show"));
}
