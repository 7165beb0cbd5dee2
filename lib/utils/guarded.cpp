#include "utils/guarded.h"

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
