/*
 * Starts the host executable under Wine as a child process and reduces the way it ends to one exit
 * code, with stop for killing it at once and finish for letting it quit by itself.
 */
#include "host_process.h"

#include <QStandardPaths>

#include <cstdio>

namespace {

// A guard against a host that hangs, not a measure of anything.
constexpr int kQuitWaitMs = 30000;

} // namespace

HostProcess::HostProcess(QObject *parent) : QObject(parent)
{
    connect(&m_process, &QProcess::finished, this, &HostProcess::ended);
}

// Blocks for up to 30 seconds while the host still runs, then kills it.
HostProcess::~HostProcess() { finish(); }

bool HostProcess::start(const QString &executable, const QProcessEnvironment &environment)
{
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty()) {
        std::fprintf(stderr, "cannot start the Windows host: wine is not installed\n");
        return false;
    }
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.start(wine, {executable});
    if (!m_process.waitForStarted()) {
        std::fprintf(stderr, "cannot start the Windows host %s: %s\n", qPrintable(executable),
                     qPrintable(m_process.errorString()));
        return false;
    }
    return true;
}

void HostProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kQuitWaitMs);
}

int HostProcess::finish()
{
    // waitForFinished also returns false for a process that has already ended, so without the
    // state check a normal exit would count as a hang.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(kQuitWaitMs)) {
        std::fprintf(stderr, "the Windows host did not quit; stopping it\n");
        m_process.kill();
        m_process.waitForFinished();
        return -1;
    }
    // A killed process counts as crashed, so finish after stop gives -1.
    if (m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}
