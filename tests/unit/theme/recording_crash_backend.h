#pragma once

#include <QStringList>

#include <memory>

#include "utils/crash_reporter.h"

// Keeps the breadcrumbs the code leaves while it is installed.
class RecordingCrashBackend : public CrashReportingBackend {
public:
    void log(const QString &message) override { breadcrumbs << message; }
    void recordError(const QString &error, const QString &, const QString &reason, bool) override
    {
        errors << error << reason;
    }

    QStringList breadcrumbs;
    QStringList errors; // each recorded error and its reason
};

// Installs a recording backend for the lifetime of the object.
class BreadcrumbCapture {
public:
    BreadcrumbCapture() : m_backend(std::make_shared<RecordingCrashBackend>())
    {
        CrashReporter::setBackend(m_backend);
    }
    ~BreadcrumbCapture() { CrashReporter::setBackend(nullptr); }

    const QStringList &breadcrumbs() const { return m_backend->breadcrumbs; }

private:
    std::shared_ptr<RecordingCrashBackend> m_backend;
};
