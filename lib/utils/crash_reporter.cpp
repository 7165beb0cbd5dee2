/*
 * Passes breadcrumbs and failures to one process-wide backend held in a function-local static.
 * Each reporting call takes its own shared_ptr copy first, so a backend replaced during the call
 * lives until it returns. Both record functions print before looking for a backend, so the failure
 * is seen even with none installed, and what the backend throws is caught here.
 */
#include "utils/crash_reporter.h"

#include "utils/debug_print.h"

namespace {
std::shared_ptr<CrashReportingBackend> &backend()
{
    static std::shared_ptr<CrashReportingBackend> instance;
    return instance;
}

// Call only from inside a catch block: the bare throw re-raises the exception being handled, and
// with none in flight it ends the process through std::terminate.
QString currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace

bool CrashReporter::isReady() { return backend() != nullptr; }

void CrashReporter::setBackend(std::shared_ptr<CrashReportingBackend> newBackend) { backend() = std::move(newBackend); }

void CrashReporter::log(const QString &message)
{
    auto current = backend();
    if (!current)
        return;
    try {
        current->log(message);
    } catch (...) {
        // A breadcrumb that cannot be kept is not worth a line of its own.
    }
}

void CrashReporter::recordNonFatal(const QString &error, const QString &stack, const QString &reason)
{
    debugPrint(QStringLiteral("⚠️ ") + reason + QStringLiteral(": ") + error);
    auto current = backend();
    if (!current)
        return;
    try {
        current->recordError(error, stack, reason, false);
    } catch (...) {
        debugPrint(QStringLiteral("Crashlytics recordNonFatal dropped: ") + currentExceptionText());
    }
}

void CrashReporter::recordFatal(const QString &error, const QString &stack)
{
    debugPrint(QStringLiteral("🔥 Fatal: ") + error + QLatin1Char('\n') + stack);
    auto current = backend();
    if (!current)
        return;
    try {
        current->recordError(error, stack, {}, true);
    } catch (...) {
        debugPrint(QStringLiteral("Crashlytics recordFatal dropped: ") + currentExceptionText());
    }
}

QString describeCurrentException() { return describeException(std::current_exception()); }

QString describeException(const std::exception_ptr &error)
{
    // A null pointer must not reach std::rethrow_exception; describeCurrentException passes one
    // when no exception is being handled.
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (...) {
        return currentExceptionText();
    }
}
