#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

#include <sys/types.h>
#include <unistd.h>

#include "socket_trust.h"

class QLocalSocket;

struct RunnerInstanceSettings {
    // The user whose runners may hand links to this one.
    uid_t user = ::getuid();
    // Connections beyond this many are closed at once, unread: a flood
    // cannot take the process's descriptors.
    int maxConnections = 8;
    // A later runner sends its link at once; a connection that has not
    // within this time is closed.
    std::chrono::milliseconds handoverDeadline{2000};
};

// One runner per user. The first listens on a local socket in a folder only
// this user can reach; a later runner started with a link hands the link
// over and exits once the first has taken it. A socket left behind by a
// crash is removed by the next first runner. Both ends make sure that the
// other runs as the same user, so a link (which may carry a sign-in code)
// never goes to anyone else.
//
// Wire: a 4-byte big-endian length and the link in UTF-8; the first answers
// one byte 1 once it has taken the link. Anything else is dropped.
class RunnerInstance : public QObject {
    Q_OBJECT
public:
    // Windows' limit of a command line: no longer link is passed on.
    static constexpr qsizetype kMaxLinkLength = 32767;

    using Settings = RunnerInstanceSettings;

    explicit RunnerInstance(QString serverName, Settings settings = Settings(), QObject *parent = nullptr);
    ~RunnerInstance() override;

    // Where this user's runners meet (in test builds MIQVERA_RUNNER_SOCKET
    // may name the socket); no place, with the reason, when none can be
    // trusted.
    static RunnerSocketPlace defaultPlace();

    enum class Handover {
        Taken,     // the running first runner has the link
        NoRunner,  // nobody took it: this runner keeps it
        Untrusted, // the socket is not this user's runner's: nothing was sent
    };
    // Hands the link to the running first runner, trying again within the
    // time while it turns connections away; the reason when Untrusted.
    static Handover forward(const QString &serverName, const QString &link, int timeoutMs = 5000,
                            uid_t user = ::getuid(), QString *problem = nullptr);

    // Becomes the first runner. False when another one of this user answers
    // (problem empty), or when the socket cannot be trusted or listened on
    // (problem says why).
    bool listen(QString *problem = nullptr);

signals:
    void linkReceived(const QString &link);

private:
    void accept();
    void read(QLocalSocket *socket);

    QString m_serverName;
    Settings m_settings;
    QLocalServer m_server;
    int m_connections = 0;
};

// How a start met this user's other runners.
struct InstanceStart {
    bool handedOver = false; // the running runner took the link: this one leaves
    // This one is the first: later starts hand their links to it.
    std::unique_ptr<RunnerInstance> instance;
    // What the user is told (on standard error), when anything.
    QString message;
};

// Hands the link to the running runner, or becomes the one that later
// starts hand theirs to. The message says only what happened: a link this
// runner kept is never said to have gone to another.
InstanceStart startInstance(const RunnerSocketPlace &place, const QString &link, int handoverMs = 5000);
