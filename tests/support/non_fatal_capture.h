/*
 * Registers a recording backend with CrashReporter on construction and clears it on destruction,
 * so a test reads the non-fatal reports made in between. No backend is set afterwards, whichever
 * one was there before.
 */
#pragma once

#include <QStringList>

#include <memory>

#include "utils/crash_reporter.h"

// Collects the reasons of the non-fatal failures recorded while it lives.
class NonFatalCapture {
public:
    NonFatalCapture() : m_backend(std::make_shared<Backend>()) { CrashReporter::setBackend(m_backend); }
    ~NonFatalCapture() { CrashReporter::setBackend(nullptr); }

    const QStringList &reasons() const { return m_backend->reasons; }
    const QStringList &errors() const { return m_backend->errors; }

private:
    struct Backend : CrashReportingBackend {
        void log(const QString &) override {}
        void recordError(const QString &error, const QString &, const QString &reason, bool fatal) override
        {
            // Both lists grow together, so errors()[i] and reasons()[i] belong to the same report.
            if (!fatal) {
                errors << error;
                reasons << reason;
            }
        }
        QStringList errors;
        QStringList reasons;
    };
    std::shared_ptr<Backend> m_backend;
};
