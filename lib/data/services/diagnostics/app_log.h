#pragma once

#include <QString>

// Debug and warning lines of the whole application.
class AppLog {
public:
    // A breadcrumb for the crash log.
    static void d(const QString &message);
    // A warning, reported as a non-fatal failure with the message as reason.
    static void w(const QString &message, const QString &error = {}, const QString &stack = {});
};
