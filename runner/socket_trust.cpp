#include "socket_trust.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>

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

RunnerSocketPlace runnerSocketPlace(const QByteArray &runtimeFolder, const QString &tempFolder, uid_t user)
{
    // The session's own folder, when it is what the session promises.
    const QString runtime = QFile::decodeName(runtimeFolder);
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, user))
        return {QDir(runtime).filePath(QString::fromLatin1(kSocketName)), {}};

    // The temporary folder is everyone's: anyone may have made a folder of
    // this name first, so it is taken only after it proves to be ours.
    const QString folder = QDir(tempFolder).filePath(QStringLiteral("miqvera-%1").arg(user));
    // No rights for others from the start; the umask can only take rights away.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return {{}, QStringLiteral("%1 cannot be made (%2)").arg(folder, systemError(errno))};
    QString problem;
    if (!isPrivateFolder(folder, user, &problem))
        return {{}, problem};
    return {QDir(folder).filePath(QString::fromLatin1(kSocketName)), {}};
}
