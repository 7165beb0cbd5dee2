#include "runner_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>

#include "paths/app_directories.h"

namespace {

// Four bytes of UTF-8 per character at most.
constexpr quint32 kMaxLinkBytes = quint32(RunnerInstance::kMaxLinkLength) * 4;
constexpr char kTaken = 1;
// Between tries of a later runner that the first turned away.
constexpr unsigned long kRetryPauseMs = 50;

bool fail(QString *problem, const QString &reason)
{
    if (problem)
        *problem = reason;
    return false;
}

bool pathExists(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString heldByAnotherUser(const QString &path)
{
    return QStringLiteral("%1 is held by another user's program").arg(path);
}

// What is left of the deadline for Qt's waits (which take -1 as forever).
int remainingMs(const QDeadlineTimer &deadline) { return int(qMax<qint64>(deadline.remainingTime(), 0)); }

} // namespace

RunnerInstance::RunnerInstance(QString serverName, Settings settings, QObject *parent)
    : QObject(parent), m_serverName(std::move(serverName)), m_settings(settings)
{
    // Another user's process may not hand this runner anything.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &RunnerInstance::accept);
}

RunnerInstance::~RunnerInstance()
{
    m_server.close();
    // Connections still open go with the server; they no longer count.
    for (QLocalSocket *socket : m_server.findChildren<QLocalSocket *>())
        socket->disconnect(this);
}

RunnerSocketPlace RunnerInstance::defaultPlace()
{
#ifdef MIQVERA_TEST_SEAMS
    const QString configured = qEnvironmentVariable("MIQVERA_RUNNER_SOCKET");
    if (!configured.isEmpty())
        return {configured, {}};
#endif
    return runnerSocketPlace(qgetenv("XDG_RUNTIME_DIR"), AppDirectories::defaultDocuments(), ::getuid());
}

RunnerInstance::Handover RunnerInstance::forward(const QString &serverName, const QString &link, int timeoutMs,
                                                 uid_t user, QString *problem)
{
    if (link.isEmpty() || link.size() > kMaxLinkLength || !pathExists(serverName))
        return Handover::NoRunner;
    if (!isUsersSocket(serverName, user, problem))
        return Handover::Untrusted;
    const QByteArray bytes = link.toUtf8();
    char length[4];
    qToBigEndian(quint32(bytes.size()), length);
    const QByteArray frame = QByteArray(length, sizeof(length)) + bytes;

    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (!socket.waitForConnected(remainingMs(deadline)))
            return Handover::NoRunner;
        // The file was this user's a moment ago; the listener must be too.
        if (!peerIsUser(socket.socketDescriptor(), user)) {
            fail(problem, heldByAnotherUser(serverName));
            return Handover::Untrusted;
        }
        socket.write(frame);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(remainingMs(deadline))) {
        }
        while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(remainingMs(deadline))) {
        }
        char answer = 0;
        if (socket.read(&answer, 1) == 1)
            return answer == kTaken ? Handover::Taken : Handover::NoRunner;
        // Closed unread: the first runner had as many connections as it
        // takes. Once more, while there is time.
        if (socket.state() == QLocalSocket::ConnectedState || deadline.hasExpired())
            return Handover::NoRunner;
        QThread::msleep(kRetryPauseMs);
    }
}

bool RunnerInstance::listen(QString *problem)
{
    // Asked first: with the user-only option Qt binds elsewhere and renames
    // over the name, so listening would silently take a live runner's place.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(1000)) {
        const bool ours = peerIsUser(probe.socketDescriptor(), m_settings.user);
        probe.abort();
        return ours ? fail(problem, {}) : fail(problem, heldByAnotherUser(m_serverName));
    }
    // Nobody answers: no socket, or the one of a runner that crashed, which
    // goes. Anything else in the way stays where it is.
    QString notOurs;
    if (pathExists(m_serverName) && !isUsersSocket(m_serverName, m_settings.user, &notOurs))
        return fail(problem, notOurs);
    QLocalServer::removeServer(m_serverName);
    if (!m_server.listen(m_serverName))
        return fail(problem, QStringLiteral("%1 cannot be listened on (%2)").arg(m_serverName, m_server.errorString()));
    return true;
}

void RunnerInstance::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        // The newest goes when the others are still sending: a later runner
        // tries again, and strangers cannot push out one that is under way.
        if (m_connections >= m_settings.maxConnections || !peerIsUser(socket->socketDescriptor(), m_settings.user)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        connect(socket, &QObject::destroyed, this, [this]() { --m_connections; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Qt holds no more than one whole handover.
        socket->setReadBufferSize(qint64(sizeof(quint32)) + kMaxLinkBytes);
        QTimer::singleShot(m_settings.handoverDeadline, socket, [socket]() {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { read(socket); });
    }
}

void RunnerInstance::read(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    char length[4];
    socket->peek(length, sizeof(length));
    const quint32 size = qFromBigEndian<quint32>(length);
    if (size == 0 || size > kMaxLinkBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + size))
        return;
    socket->read(4);
    const QByteArray bytes = socket->read(size);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString link = decoder.decode(bytes);
    if (decoder.hasError() || link.isEmpty() || link.size() > kMaxLinkLength || link.contains(QChar(0))) {
        socket->abort();
        return;
    }
    // Handed on before it is answered: a link answered as taken is never lost.
    emit linkReceived(link);
    socket->write(&kTaken, 1);
    socket->flush();
    socket->disconnectFromServer();
}

namespace {

// Said plainly, since the user would otherwise not know that a second start
// (a sign-in return among them) opens a runner of its own.
QString unprotected(const QString &problem)
{
    return QStringLiteral("single-instance protection is off: %1; links given to this runner stay with it").arg(problem);
}

} // namespace

InstanceStart startInstance(const RunnerSocketPlace &place, const QString &link, int handoverMs)
{
    InstanceStart start;
    if (place.path.isEmpty()) {
        start.message = unprotected(place.problem);
        return start;
    }
    QString problem;
    if (!link.isEmpty()) {
        switch (RunnerInstance::forward(place.path, link, handoverMs, ::getuid(), &problem)) {
        case RunnerInstance::Handover::Taken:
            start.handedOver = true;
            start.message = QStringLiteral("the running runner took the link");
            return start;
        case RunnerInstance::Handover::Untrusted:
            start.message = unprotected(problem);
            return start;
        case RunnerInstance::Handover::NoRunner:
            break;
        }
    }
    auto instance = std::make_unique<RunnerInstance>(place.path);
    if (instance->listen(&problem)) {
        start.instance = std::move(instance);
        return start;
    }
    if (!problem.isEmpty())
        start.message = unprotected(problem);
    else if (link.isEmpty())
        start.message = QStringLiteral("another runner is running: links go to it, and this one opens a window of its own");
    else
        start.message = QStringLiteral("another runner is running but did not take the link: this runner keeps it");
    return start;
}
