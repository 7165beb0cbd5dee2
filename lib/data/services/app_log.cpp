/*
 * Forwards both kinds of log call to CrashReporter; w's message moves from first argument to last.
 */
#include "data/services/app_log.h"

#include "data/services/crash_reporter.h"

void AppLog::d(const QString &message) { CrashReporter::log(message); }

void AppLog::w(const QString &message, const QString &error, const QString &stack)
{
    CrashReporter::recordNonFatal(error, stack, message);
}
