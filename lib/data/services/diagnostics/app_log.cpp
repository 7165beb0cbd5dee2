/*
 * Forwards straight to CrashReporter and keeps no state; a warning's message travels last, as
 * reason.
 */
#include "data/services/diagnostics/app_log.h"

#include "utils/crash_reporter.h"

void AppLog::d(const QString &message) { CrashReporter::log(message); }

void AppLog::w(const QString &message, const QString &error, const QString &stack)
{
    CrashReporter::recordNonFatal(error, stack, message);
}
