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
    if (failed && onFailure) {
        try {
            onFailure();
        } catch (...) {
            reportCurrentException(reason);
        }
    }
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
