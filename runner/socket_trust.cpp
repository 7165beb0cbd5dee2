#include "socket_trust.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>

#include "paths/app_directories.h"

namespace {

constexpr char kSocketName[] = "miqvera-runner";

bool fail(QString *problem, const QString &reason)
{
    if (problem)
        *problem = reason;
    return false;
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What lstat says of the path; none, with the reason, when it cannot tell.
std::optional<struct stat> linkStatus(const QString &path, QString *problem)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        fail(problem, QStringLiteral("%1 cannot be read (%2)").arg(path, systemError(errno)));
        return std::nullopt;
    }
    return info;
}

} // namespace

bool isPrivateFolder(const QString &path, uid_t user, QString *problem)
{
    const auto info = linkStatus(path, problem);
    if (!info)
        return false;
    if (!S_ISDIR(info->st_mode))
        return fail(problem, QStringLiteral("%1 is not a folder").arg(path));
    if (info->st_uid != user)
        return fail(problem, QStringLiteral("%1 belongs to another user").arg(path));
    if ((info->st_mode & 077) != 0)
        return fail(problem, QStringLiteral("%1 is open to other users").arg(path));
    return true;
}

bool isUsersSocket(const QString &path, uid_t user, QString *problem)
{
    const auto info = linkStatus(path, problem);
    if (!info)
        return false;
    if (!S_ISSOCK(info->st_mode))
        return fail(problem, QStringLiteral("%1 is not a socket").arg(path));
    if (info->st_uid != user)
        return fail(problem, QStringLiteral("%1 belongs to another user").arg(path));
    return true;
}

bool peerIsUser(qintptr socketDescriptor, uid_t user)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof(credentials))
        return false;
    return credentials.uid == user;
}

RunnerSocketPlace runnerSocketPlace(const QByteArray &runtimeFolder, const QString &dataFolder, uid_t user)
{
    // The session's own folder, when it is what the session promises.
    const QString runtime = QFile::decodeName(runtimeFolder);
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, user))
        return {QDir(runtime).filePath(QString::fromLatin1(kSocketName)), {}};

    // Else the user's own data folder, closed to others: unlike a folder in
    // the temporary folder, nobody else can make it first.
    if (dataFolder.isEmpty() || !QDir::isAbsolutePath(dataFolder))
        return {{}, QStringLiteral("there is no data folder to meet in")};
    if (!AppDirectories::makePrivateFolder(dataFolder))
        return {{}, QStringLiteral("%1 cannot be made").arg(dataFolder)};
    QString problem;
    if (!isPrivateFolder(dataFolder, user, &problem))
        return {{}, problem};
    const QString path = QDir(dataFolder).filePath(QString::fromLatin1(kSocketName));
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return {{}, QStringLiteral("%1 is too long a path for a socket").arg(path)};
    return {path, {}};
}

std::optional<uid_t> tcpPeerOwner(quint32 peerAddress, quint16 peerPort, quint32 localAddress, quint16 localPort,
                                  const QString &table)
{
    // The table prints an address as the 32-bit number its bytes (in
    // network order) make on this machine, and a port as a plain number.
    const auto key = [](quint32 address, quint16 port) {
        const quint32 asPrinted = qToBigEndian(address);
        return QStringLiteral("%1:%2")
            .arg(asPrinted, 8, 16, QLatin1Char('0'))
            .arg(port, 4, 16, QLatin1Char('0'))
            .toUpper()
            .toLatin1();
    };
    const QByteArray own = key(peerAddress, peerPort);
    const QByteArray remote = key(localAddress, localPort);
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    file.readLine(); // the heading
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() < 8 || fields[1] != own || fields[2] != remote)
            continue;
        bool ok = false;
        const uint owner = fields[7].toUInt(&ok);
        if (ok)
            return uid_t(owner);
    }
    return std::nullopt;
}
