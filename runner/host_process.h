#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The Windows host that the runner starts under Wine for its link. Only the
// runner can start it: the link's port and secret reach the host through the
// environment given here, and nobody else learns the secret.
class HostProcess : public QObject {
    Q_OBJECT
public:
    explicit HostProcess(QObject *parent = nullptr);
    ~HostProcess() override;

    // False when Wine is missing or the host cannot be started.
    bool start(const QString &executable, const QProcessEnvironment &environment);
    // Once the link is closed the host quits too: waits for that, and gives
    // its exit code, or -1 when it crashed or had to be stopped.
    int finish();
    // Ends a host that will not connect; its exit code is then -1.
    void stop();
    // The host's process id on this machine (Wine runs it as a process of
    // its own); 0 when it is not running.
    qint64 processId() const { return m_process.processId(); }

signals:
    void ended();

private:
    QProcess m_process;
};
