/*
 * Routes debug lines into a list by swapping the process-wide sink, then puts the former sink back
 * on destruction, so nested captures must end in reverse order.
 */
#pragma once

#include <QStringList>

#include "utils/debug_print.h"

// Collects the application's debug lines for the lifetime of the object.
class DebugPrintCapture {
public:
    DebugPrintCapture()
    {
        // The sink keeps this object's address, so the object must stay where it was built.
        m_previous = setDebugPrintSink([this](const QString &line) { m_lines << line; });
    }
    ~DebugPrintCapture() { setDebugPrintSink(std::move(m_previous)); }

    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &line : m_lines)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    DebugPrintSink m_previous;
    QStringList m_lines;
};
