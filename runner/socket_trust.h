#pragma once

#include <QByteArray>
#include <QString>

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
// private folder of the user; else in "miqvera-<uid>" under tempFolder,
// created with mode 0700. A folder of that name that is not the user's
// private one (made first by someone else, or opened up) is never used: the
// place is then empty, with the reason.
RunnerSocketPlace runnerSocketPlace(const QByteArray &runtimeFolder, const QString &tempFolder, uid_t user);

// A real folder (not a link) owned by the user, with no rights for anyone
// else; the reason when not.
bool isPrivateFolder(const QString &path, uid_t user, QString *problem = nullptr);

// The file is a socket owned by the user; the reason when not. Missing is
// not the user's either, and says so.
bool isUsersSocket(const QString &path, uid_t user, QString *problem = nullptr);

// The process at the other end of the connected local socket runs as the
// user (root included only when the user is root).
bool peerIsUser(qintptr socketDescriptor, uid_t user);
