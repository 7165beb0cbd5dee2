#pragma once

#include <QString>

#include <exception>
#include <memory>

// What a crash-reporting service must offer. None is installed in the
// Windows build, so the facade stays in its print-only state there.
class CrashReportingBackend {
public:
    virtual ~CrashReportingBackend() = default;
    virtual void log(const QString &message) = 0;
    virtual void recordError(const QString &error, const QString &stack, const QString &reason, bool fatal) = 0;
};

// Breadcrumbs, non-fatal and fatal failures. Never throws to its caller.
class CrashReporter {
public:
    static void log(const QString &message);
    static void recordNonFatal(const QString &error, const QString &stack, const QString &reason);
    static void recordFatal(const QString &error, const QString &stack);

    // Ready when a backend is installed; asked at every call.
    static bool isReady();
    static void setBackend(std::shared_ptr<CrashReportingBackend> backend);
};

// The text of an exception for a report ("unknown error" for non-standard ones).
QString describeException(const std::exception_ptr &error);
// The text of the exception being handled, from inside a catch block.
QString describeCurrentException();
