#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

// What the single-instance socket may trust on a machine that other users
// share: a folder or socket file is this user's only when lstat says so (a
// link is never followed, since its target can be swapped after the check),
// and a connected peer only when the kernel's record of its credentials does.

// Where the runners of one user meet, or why there is no such place.
struct RunnerSocketPlace {
    QString path;    // empty when problem is set
    QString problem; // says why single-instance protection is off
};

// The socket in runtimeFolder (the session's XDG_RUNTIME_DIR) when that is a
// private folder of the user; else in the user's data folder, made (or
// closed to) mode 0700. A data folder that is not the user's private one (a
// link, another user's) is never used: the place is then empty, with the
// reason.
RunnerSocketPlace runnerSocketPlace(const QByteArray &runtimeFolder, const QString &dataFolder, uid_t user);

// A real folder (not a link) owned by the user, with no rights for anyone
// else; the reason when not.
bool isPrivateFolder(const QString &path, uid_t user, QString *problem = nullptr);

// The file is a socket owned by the user; the reason when not. Missing is
// not the user's either, and says so.
bool isUsersSocket(const QString &path, uid_t user, QString *problem = nullptr);

// The process at the other end of the connected local socket runs as the
// user (root included only when the user is root).
bool peerIsUser(qintptr socketDescriptor, uid_t user);

// The user whose program holds the other end of a TCP connection over IPv4
// loopback: the owner of the socket that the kernel's table (the file in
// /proc) lists with the peer's address as its own and this end's as its
// remote one. None when the table does not list it within its first
// kMaxTcpTableRows rows, or has a line longer than kMaxTcpTableLineBytes:
// another user's flood can lengthen the table, and the lookup runs for each
// connection.
constexpr int kMaxTcpTableRows = 65536;
constexpr qint64 kMaxTcpTableLineBytes = 512;
std::optional<uid_t> tcpPeerOwner(quint32 peerAddress, quint16 peerPort, quint32 localAddress, quint16 localPort,
                                  const QString &table = QStringLiteral("/proc/net/tcp"));

// What the kernel tells of the program at the other end of a TCP connection
// over IPv4 loopback.
struct LoopbackPeer {
    // The user whose socket it is, when the kernel could be asked and lists it.
    std::optional<uid_t> owner;
    // The kernel was asked and holds no such open connection: the peer has
    // closed its end, or the connection was never what it claimed.
    bool gone = false;
};

// Asks the kernel's socket diagnostics for the one socket at the other end
// (a single lookup, however many connections the machine holds); where they
// cannot be asked, the table above tells, and a connection it does not list
// is not taken for gone.
LoopbackPeer loopbackPeer(quint32 peerAddress, quint16 peerPort, quint32 localAddress, quint16 localPort);
