/*
 * Feeds command lines to RunnerOptions::parse from tables of cases and compares the outcome with
 * each row. A row's valid flag is matched against whether error is empty, and the other expected
 * fields are compared for valid rows only, so what a rejected row holds there is not checked. The
 * first table covers the host and its port, with links and unknown switches; the second covers the
 * background commands and what they may be combined with.
 */
#include "runner_options.h"

#include <gtest/gtest.h>

TEST(RunnerOptions, ReadsTheHostAndItsPortAndRejectsAnythingElse)
{
    const struct {
        QStringList arguments;
        // No value means that no host was asked for, which the comparison keeps apart from 0, the
        // port expected when --host-exe comes without --host-port.
        std::optional<quint16> hostPort;
        bool valid;
    } cases[] = {
        {{}, std::nullopt, true},
        {{"--host-exe", "M.exe"}, 0, true}, // a free port, printed at start
        {{"--host-exe", "M.exe", "--host-port", "5000"}, 5000, true},
        {{"--host-port", "0", "--host-exe", "M.exe"}, 0, true},
        {{"--phone", "--host-port", "65535", "--screenshot", "x.png", "--host-exe", "M.exe"}, 65535, true},
        {{"--host-port", "5000"}, std::nullopt, false}, // a host the runner does not start has no secret
        {{"--host-exe"}, std::nullopt, false},
        {{"--host-exe", ""}, std::nullopt, false},
        {{"--host-exe", "M.exe", "--host-port"}, std::nullopt, false},
        {{"--host-exe", "M.exe", "--host-port", "65536"}, std::nullopt, false},
        {{"--host-exe", "M.exe", "--host-port", "-1"}, std::nullopt, false},
        {{"--host-exe", "M.exe", "--host-port", "80x"}, std::nullopt, false},
        {{"--host-exe", "M.exe", "--host-port", ""}, std::nullopt, false},
        {{"miqvera://auth-callback?code=abc"}, std::nullopt, true},
        {{"miqvera://auth-callback?code=abc", "second"}, std::nullopt, false},
        {{"--unknown"}, std::nullopt, false},
        {{"--automation", "--host-exe", "M.exe"}, 0, true},
    };
    for (const auto &c : cases) {
        // The program name goes in front because parse is given a whole argument list, as main
        // receives it.
        const RunnerOptions options = RunnerOptions::parse(QStringList{"miqvera-runner"} + c.arguments);
        EXPECT_EQ(options.error.isEmpty(), c.valid) << qPrintable(c.arguments.join(' '));
        if (c.valid) {
            EXPECT_EQ(options.hostPort, c.hostPort) << qPrintable(c.arguments.join(' '));
        }
    }
}

TEST(RunnerOptions, ABackgroundCommandRunsAloneWithAnOptionalArgument)
{
    const struct {
        QStringList arguments;
        QString task;
        // Optional, so that an argument left out is told apart from one that was given.
        std::optional<QString> argument;
        bool dump;
        bool valid;
    } cases[] = {
        {{"--background-task", "backgroundCallback"}, "backgroundCallback", std::nullopt, false, true},
        {{"--background-task", "backgroundCallback", "miqvera://widget?x=1"}, "backgroundCallback",
         "miqvera://widget?x=1", false, true},
        {{"--background-task", "t", "--phone"}, "t", std::nullopt, false, true},
        {{"--widget-dump"}, {}, std::nullopt, true, true},
        {{"--background-task"}, {}, std::nullopt, false, false},
        {{"--background-task", ""}, {}, std::nullopt, false, false},
        {{"--background-task", "t", "a", "b"}, {}, std::nullopt, false, false},
        {{"--background-task", "t", "--widget-dump"}, {}, std::nullopt, false, false},
        {{"--widget-dump", "--screenshot", "x.png"}, {}, std::nullopt, false, false},
        {{"--widget-dump", "--gallery"}, {}, std::nullopt, false, false},
        {{"--background-task", "t", "--host-exe", "M.exe"}, {}, std::nullopt, false, false},
    };
    for (const auto &c : cases) {
        const RunnerOptions options = RunnerOptions::parse(QStringList{"miqvera-runner"} + c.arguments);
        EXPECT_EQ(options.error.isEmpty(), c.valid) << qPrintable(c.arguments.join(' '));
        if (c.valid) {
            // A dump row expects an empty task here; a null and an empty QString compare equal, so
            // either satisfies it.
            EXPECT_EQ(options.backgroundTask, c.task) << qPrintable(c.arguments.join(' '));
            EXPECT_EQ(options.backgroundArgument, c.argument) << qPrintable(c.arguments.join(' '));
            EXPECT_EQ(options.widgetDump, c.dump) << qPrintable(c.arguments.join(' '));
        }
    }
}
