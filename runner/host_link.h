#pragma once

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/binary_messenger.h"
#include "loopback_wire.h"
#include "socket_trust.h"

class QTcpSocket;

// The runner's end of the Windows host's loopback engine: it accepts one host
// on 127.0.0.1 and carries the application's channel messages to it and back,
// and tells the host when the frames it asks for have been drawn. Until a
// host connects, and after it has gone, the application's messages are
// answered as an absent host answers them.
//
// Each link makes a random secret; the host learns it from the environment
// it is started with (hostEnvironment). A connection from another user's
// program is closed at once, as is one whose other end the kernel no longer
// holds open: the host runs as this user, and strangers on a shared machine
// cannot hold the places it needs. Each connection's owner is one lookup in
// the kernel, so a flood of them costs the window little. A connection whose first bytes are
// not the hello with that secret, or that has not sent it within the hello
// deadline, is closed unread, and the link goes on waiting for the real
// host. While a few connections are still sending their hello, newer ones
// are closed at once: the host, which is answered with a welcome when it is
// taken, connects again, and a flood of strangers cannot push out a host
// that is under way.
class HostLink : public QObject, public engine::BinaryMessenger {
    Q_OBJECT
public:
    // The host sends its hello as soon as it has connected.
    static constexpr std::chrono::milliseconds kHelloDeadline{2000};

    // What the kernel tells of the program that holds the other end of a
    // connection.
    using PeerOwner = std::function<LoopbackPeer(const QTcpSocket &)>;

    // Without a peerOwner the kernel tells.
    explicit HostLink(std::chrono::milliseconds helloDeadline = kHelloDeadline, PeerOwner peerOwner = {},
                      QObject *parent = nullptr);
    ~HostLink() override;

    // Port 0 picks a free port; false when nothing can listen.
    bool listen(quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    bool isConnected() const;
    // The variables that a host started for this link needs: the port and
    // the secret, added to the given environment. After listen.
    QProcessEnvironment hostEnvironment(QProcessEnvironment base) const;
    // Ends the host's connection and stops listening.
    void close();

    // A frame was drawn; the host hears of it when it has asked for one.
    void frameDrawn();

    void send(const std::string &channel, std::span<const uint8_t> message, engine::BinaryReply reply) override;
    void setMessageHandler(const std::string &channel, engine::BinaryMessageHandler handler) override;

signals:
    void hostConnected();
    void hostDisconnected();
    // The host wants a frame drawn.
    void frameRequested();

private:
    // A connection that has not yet shown the secret.
    struct Candidate {
        QPointer<QTcpSocket> socket;
        loopback::HelloCheck check;
    };

    void acceptConnections();
    void checkCandidate(QTcpSocket *socket);
    void dropCandidate(QTcpSocket *socket);
    void acceptHost(QTcpSocket *socket);
    void readRecords();
    void dispatch(loopback::Record record);
    void write(const loopback::Record &record);
    void dropHost();

    QTcpServer m_server;
    const std::chrono::milliseconds m_helloDeadline;
    const PeerOwner m_peerOwner;
    const loopback::Secret m_secret;
    std::vector<std::unique_ptr<Candidate>> m_candidates;
    QPointer<QTcpSocket> m_host;
    loopback::RecordReader m_reader;
    loopback::ChannelTable m_channels{[this](const loopback::Record &record) { write(record); }};
    bool m_frameWanted = false;
    // Replies given after the link is gone find it expired.
    std::shared_ptr<HostLink *> m_self;
};
