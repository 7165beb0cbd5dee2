#include "socket_trust.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <optional>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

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

// The answer of the kernel's socket diagnostics on one connection.
enum class DiagnosticsAnswer { Listed, NotListed, Unavailable };

// One exact lookup of the socket whose own address and port are the first
// pair and whose remote ones the second; its owner lands in owner.
DiagnosticsAnswer askSocketDiagnostics(quint32 ownAddress, quint16 ownPort, quint32 remoteAddress,
                                       quint16 remotePort, uid_t &owner)
{
    const int channel = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (channel < 0)
        return DiagnosticsAnswer::Unavailable;
    // The kernel answers at once; the limit only guards against one that
    // never does.
    const timeval wait{0, 200 * 1000};
    ::setsockopt(channel, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));

    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0U;
    message.request.id.idiag_sport = htons(ownPort);
    message.request.id.idiag_dport = htons(remotePort);
    message.request.id.idiag_src[0] = htonl(ownAddress);
    message.request.id.idiag_dst[0] = htonl(remoteAddress);
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;

    DiagnosticsAnswer answer = DiagnosticsAnswer::Unavailable;
    alignas(nlmsghdr) char reply[8192];
    if (::sendto(channel, &message, sizeof(message), 0, reinterpret_cast<const sockaddr *>(&kernel), sizeof(kernel))
        == ssize_t(sizeof(message))) {
        const ssize_t received = ::recv(channel, reply, sizeof(reply), 0);
        if (received > 0) {
            auto left = static_cast<unsigned int>(received);
            for (auto *header = reinterpret_cast<nlmsghdr *>(reply); NLMSG_OK(header, left);
                 header = NLMSG_NEXT(header, left)) {
                if (header->nlmsg_type == NLMSG_ERROR) {
                    const auto *error = static_cast<const nlmsgerr *>(NLMSG_DATA(header));
                    answer = error->error == -ENOENT ? DiagnosticsAnswer::NotListed : DiagnosticsAnswer::Unavailable;
                    break;
                }
                if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY
                    && header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                    const auto *socket = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
                    // Only an open connection has a program at its end: one
                    // that is closing is left to the kernel, and its owner
                    // is no longer told.
                    if (socket->idiag_state == TCP_ESTABLISHED) {
                        owner = socket->idiag_uid;
                        answer = DiagnosticsAnswer::Listed;
                    } else {
                        answer = DiagnosticsAnswer::NotListed;
                    }
                    break;
                }
            }
        }
    }
    ::close(channel);
    return answer;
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
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    // (after a heading line); the kernel writes about 150 bytes a row.
    for (int row = 0; row <= kMaxTcpTableRows; ++row) {
        // One byte more than a line may have, and the end of line's byte.
        const QByteArray line = file.readLine(kMaxTcpTableLineBytes + 2);
        if (line.isEmpty())
            break;
        if (line.size() > kMaxTcpTableLineBytes && !line.endsWith('\n'))
            return std::nullopt; // not a table this reader knows
        if (row == 0)
            continue; // the heading
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || fields[1] != own || fields[2] != remote)
            continue;
        bool ok = false;
        const uint owner = fields[7].toUInt(&ok);
        if (ok)
            return uid_t(owner);
    }
    return std::nullopt;
}

LoopbackPeer loopbackPeer(quint32 peerAddress, quint16 peerPort, quint32 localAddress, quint16 localPort)
{
    uid_t owner = 0;
    switch (askSocketDiagnostics(peerAddress, peerPort, localAddress, localPort, owner)) {
    case DiagnosticsAnswer::Listed:
        return {owner, false};
    case DiagnosticsAnswer::NotListed:
        return {std::nullopt, true};
    case DiagnosticsAnswer::Unavailable:
        break;
    }
    return {tcpPeerOwner(peerAddress, peerPort, localAddress, localPort), false};
}
