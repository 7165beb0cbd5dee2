#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One runner per user. The first listens on a local socket that only this
// user can reach; a later runner started with a link hands the link over
// and exits once the first has taken it. A socket left behind by a crash is
// removed by the next first runner.
//
// Wire: a 4-byte big-endian length and the link in UTF-8; the first answers
// one byte 1 once it has taken the link. Anything else is dropped.
class RunnerInstance : public QObject {
    Q_OBJECT
public:
    // Windows' limit of a command line: no longer link is passed on.
    static constexpr qsizetype kMaxLinkLength = 32767;

    explicit RunnerInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~RunnerInstance() override;

    // MIQVERA_RUNNER_SOCKET when set (tests), else a socket in the user's
    // runtime folder.
    static QString defaultServerName();

    // Hands the link to the running first runner; true once it took it.
    static bool forward(const QString &serverName, const QString &link, int timeoutMs = 5000);

    // Becomes the first runner; false when another one answers.
    bool listen();

signals:
    void linkReceived(const QString &link);

private:
    void accept();

    QString m_serverName;
    QLocalServer m_server;
};
