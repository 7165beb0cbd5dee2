#include "utils/guarded.h"
#include "utils/guarded_start.h"

#include "utils/crash_reporter.h"

#include <exception>

namespace {

void reportCurrentException(const QString &reason)
{
    CrashReporter::recordNonFatal(describeException(std::current_exception()), QString(), reason);
}

QCoro::Task<> guardedTask(QString reason, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportCurrentException(reason);
    }
}

void runFailureHandler(const QString &reason, const std::function<void()> &onFailure)
{
    if (!onFailure)
        return;
    try {
        onFailure();
    } catch (...) {
        reportCurrentException(reason);
    }
}

QCoro::Task<> guardedTaskTelling(QString reason, QCoro::Task<> task, std::function<void()> onFailure)
{
    bool failed = false;
    try {
        co_await std::move(task);
    } catch (...) {
        reportCurrentException(reason);
        failed = true;
    }
    if (failed)
        runFailureHandler(reason, onFailure);
}

// A task that fails as making the real one did, so that the failure goes
// through the same report as a failure while it runs.
QCoro::Task<> failingWith(std::exception_ptr failure)
{
    std::rethrow_exception(failure);
    co_return;
}

QCoro::Task<> madeTask(const std::function<QCoro::Task<>()> &start)
{
    try {
        return start();
    } catch (...) {
        return failingWith(std::current_exception());
    }
}

QCoro::Task<> guardedStart(QString reason, std::function<QCoro::Task<>()> start, std::function<void()> onFailure)
{
    // start stays alive in this frame while its task runs: a coroutine
    // lambda's captures live in it.
    co_await guardedTaskTelling(reason, madeTask(start), std::move(onFailure));
}

} // namespace

void runGuarded(const QString &reason, const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        reportCurrentException(reason);
    }
}

bool runGuarded(const QString &reason, const std::function<void()> &action, const std::function<void()> &onFailure)
{
    try {
        action();
        return true;
    } catch (...) {
        reportCurrentException(reason);
    }
    runFailureHandler(reason, onFailure);
    return false;
}

void spawnGuarded(const QString &reason, QCoro::Task<> task, std::function<void()> onFailure)
{
    guardedTaskTelling(reason, std::move(task), std::move(onFailure));
}

void spawnGuarded(const QString &reason, QCoro::Task<> task)
{
    // The wrapper runs on by itself once started; nobody awaits it.
    guardedTask(reason, std::move(task));
}

void spawnGuarded(const QString &reason, std::function<QCoro::Task<>()> start, std::function<void()> onFailure)
{
    if (!start)
        return;
    guardedStart(reason, std::move(start), std::move(onFailure));
}
