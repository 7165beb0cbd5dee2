/*
 * Turns the host's connection, its early end and a timer into at most one hostFailed signal; a
 * connection made first rules out failure.
 */
#include "host_start_wait.h"

#include "host_link.h"
#include "host_process.h"

HostStartWait::HostStartWait(HostLink &link, HostProcess &process, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent)
{
    m_limit.setSingleShot(true);
    connect(&link, &HostLink::hostConnected, this, [this]() {
        m_connected = true;
        m_limit.stop();
    });
    connect(&process, &HostProcess::ended, this, [this]() {
        // Once connected, the link's end says the rest.
        if (!m_connected)
            fail(QStringLiteral("the Windows host ended before it connected"));
    });
    // Rounded down: 1500 ms is reported as 1 s.
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    connect(&m_limit, &QTimer::timeout, this, [this, seconds]() {
        fail(QStringLiteral("the Windows host did not connect within %1 s; stopping it").arg(seconds));
    });
    m_limit.start(limit);
}

void HostStartWait::fail(const QString &reason)
{
    if (failed() || m_connected)
        return;
    // Set before the signal: a receiver that stops the host makes it emit ended, which re-enters
    // here and must find the failure recorded.
    m_failure = reason;
    m_limit.stop();
    emit hostFailed(reason);
}
