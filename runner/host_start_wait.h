#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class HostLink;
class HostProcess;

// The runner's wait for the Windows host it started: it ends when the host
// connects, and fails when the host ends first or has not connected within
// the limit (a hung Wine, a host that never reaches its link). A failure is
// told once, as one line that says which.
class HostStartWait : public QObject {
    Q_OBJECT
public:
    // The host tries to connect for ten seconds once it runs; Wine starts
    // even a fresh prefix in well under the rest of this.
    static constexpr std::chrono::milliseconds kLimit{120000};

    HostStartWait(HostLink &link, HostProcess &process, std::chrono::milliseconds limit = kLimit,
                  QObject *parent = nullptr);

    // The wait ended without the host, and said why.
    bool failed() const { return !m_failure.isEmpty(); }

signals:
    // The reason, worded for the runner's output.
    void hostFailed(const QString &reason);

private:
    void fail(const QString &reason);

    QTimer m_limit;
    bool m_connected = false;
    QString m_failure;
};
