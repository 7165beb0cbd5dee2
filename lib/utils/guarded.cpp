#include "utils/guarded.h"
#include "utils/guarded_start.h"

#include "utils/crash_reporter.h"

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

QCoro::Task<> guardedStart(QString reason, std::function<QCoro::Task<>()> start, std::function<void()> onFailure)
{
    bool failed = false;
    try {
        QCoro::Task<> task = start();
        co_await std::move(task);
    } catch (...) {
        reportCurrentException(reason);
        failed = true;
    }
    if (failed)
        runFailureHandler(reason, onFailure);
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
