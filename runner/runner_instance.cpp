#include "runner_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtEndian>

#include <unistd.h>

namespace {

// Four bytes of UTF-8 per character at most.
constexpr quint32 kMaxLinkBytes = quint32(RunnerInstance::kMaxLinkLength) * 4;
constexpr char kTaken = 1;

} // namespace

RunnerInstance::RunnerInstance(QString serverName, QObject *parent) : QObject(parent), m_serverName(std::move(serverName))
{
    // Another user's process may not hand this runner anything.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &RunnerInstance::accept);
}

RunnerInstance::~RunnerInstance() { m_server.close(); }

QString RunnerInstance::defaultServerName()
{
    const QString configured = qEnvironmentVariable("MIQVERA_RUNNER_SOCKET");
    if (!configured.isEmpty())
        return configured;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("miqvera-runner"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("miqvera-runner-%1").arg(::getuid()));
}

bool RunnerInstance::forward(const QString &serverName, const QString &link, int timeoutMs)
{
    if (link.isEmpty() || link.size() > kMaxLinkLength)
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray bytes = link.toUtf8();
    char length[4];
    qToBigEndian(quint32(bytes.size()), length);
    socket.write(length, sizeof(length));
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kTaken;
}

bool RunnerInstance::listen()
{
    // Asked first: with the user-only option Qt binds elsewhere and renames
    // over the name, so listening would silently take a live runner's place.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return false;
    }
    // Nobody answers: no socket, or the one of a runner that crashed.
    QLocalServer::removeServer(m_serverName);
    return m_server.listen(m_serverName);
}

void RunnerInstance::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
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
            socket->write(&kTaken, 1);
            socket->flush();
            socket->disconnectFromServer();
            emit linkReceived(link);
        });
    }
}
