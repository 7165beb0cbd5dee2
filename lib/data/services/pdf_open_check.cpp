/*
 * Runs the checker program on a path and turns its exit, its failure to start or the time limit
 * into one finished signal. The process and limit of the current check are held in members; end()
 * clears both through drop() before it emits, so whichever outcome comes first settles the check
 * and later ones find nothing to match.
 */
#include "data/services/pdf_open_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>

#include <utility>

#include "utils/debug_print.h"

PdfOpenCheck::PdfOpenCheck(std::shared_ptr<TimerDriver> timers, QObject *parent)
    : QObject(parent), m_timers(std::move(timers))
{
}

PdfOpenCheck::~PdfOpenCheck() { drop(); }

QString PdfOpenCheck::checkerPath()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("miqvera-pdf-check.exe");
#else
    const QString name = QStringLiteral("miqvera-pdf-check");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void PdfOpenCheck::start(const QString &path)
{
    drop();
    auto *process = new QProcess(this);
    m_process = process;
    process->setProgram(checkerPath());
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Only a normal exit with code 0 counts as opened: a crash or any other code gives false.
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (process == m_process)
            end(status == QProcess::NormalExit && code == 0);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A crash is reported by finished; a checker that never started only here.
        if (error != QProcess::FailedToStart || process != m_process)
            return;
        debugPrint(QStringLiteral("PDF check not started: ") + process->errorString());
        end(false);
    });
    // The driver is shared and may outlive this object, so the callback tests the guard before
    // touching a member.
    const QPointer<PdfOpenCheck> self(this);
    m_limit = m_timers->start(kLimit, [self, process]() {
        if (self && self->m_process == process) {
            // This limit has fired, so its id is cleared and drop() has nothing to cancel.
            self->m_limit = 0;
            self->end(false);
        }
    });
    // Started last, so a failure reported from within this call finds the handlers and the limit
    // already in place.
    process->start();
}

void PdfOpenCheck::end(bool opened)
{
    drop();
    emit finished(opened);
}

void PdfOpenCheck::drop()
{
    if (m_limit != 0)
        m_timers->cancel(std::exchange(m_limit, 0));
    QProcess *process = std::exchange(m_process, nullptr);
    if (!process)
        return;
    // Without this the kill below would still report to this object as a finished check.
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    process->kill();
    // Deleted once it has gone: deleting a running QProcess waits for it on this thread.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

#include "moc_pdf_open_check.cpp"
