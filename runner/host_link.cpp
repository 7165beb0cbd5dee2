#include "host_link.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/standard_codec.h"
#include "socket_trust.h"

namespace {

// Connections that have not shown the secret yet; beyond these the newest
// is closed unread, and each of these is gone by its hello deadline.
constexpr size_t kMaxCandidates = 8;
// What Qt may hold from the host before the link has taken it, and what the
// link takes at a time; the record reader bounds the rest.
constexpr qint64 kReadBufferBytes = 1024 * 1024;
constexpr qint64 kReadChunkBytes = 64 * 1024;

loopback::Secret makeSecret()
{
    std::array<quint32, loopback::kSecretBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->generate(words.begin(), words.end());
    loopback::Secret secret{};
    std::memcpy(secret.data(), words.data(), secret.size());
    return secret;
}

LoopbackPeer kernelPeerOwner(const QTcpSocket &socket)
{
    return loopbackPeer(socket.peerAddress().toIPv4Address(), socket.peerPort(), socket.localAddress().toIPv4Address(),
                        socket.localPort());
}

} // namespace

HostLink::HostLink(std::chrono::milliseconds helloDeadline, PeerOwner peerOwner, QObject *parent)
    : QObject(parent), m_helloDeadline(helloDeadline),
      m_peerOwner(peerOwner ? std::move(peerOwner) : PeerOwner(&kernelPeerOwner)), m_secret(makeSecret()),
      m_self(std::make_shared<HostLink *>(this))
{
    connect(&m_server, &QTcpServer::newConnection, this, &HostLink::acceptConnections);
    // Qt stops accepting after a failed accept, as when a stranger's
    // connection is reset before it is taken: the link goes on listening
    // for its host. Out of descriptors, it waits a moment for some to free.
    connect(&m_server, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        const auto pause = error == QAbstractSocket::SocketResourceError ? std::chrono::milliseconds(100)
                                                                         : std::chrono::milliseconds(0);
        QTimer::singleShot(pause, this, [this]() {
            if (!m_host && m_server.isListening())
                m_server.resumeAccepting();
        });
    });
}

HostLink::~HostLink()
{
    m_self.reset();
    close();
}

bool HostLink::listen(quint16 port)
{
    // Only the loopback address: the channels carry the user's data and must
    // not be reachable from another machine.
    return m_server.listen(QHostAddress::LocalHost, port);
}

bool HostLink::isConnected() const { return m_host && m_host->state() == QAbstractSocket::ConnectedState; }

QProcessEnvironment HostLink::hostEnvironment(QProcessEnvironment base) const
{
    base.insert(QString::fromLatin1(loopback::kPortVariable), QString::number(port()));
    base.insert(QString::fromLatin1(loopback::kSecretVariable),
                QString::fromStdString(loopback::SecretToHex(m_secret)));
    return base;
}

void HostLink::close()
{
    m_server.close();
    auto candidates = std::move(m_candidates);
    m_candidates.clear();
    for (const auto &candidate : candidates) {
        if (candidate->socket) {
            candidate->socket->disconnect(this);
            candidate->socket->abort();
            candidate->socket->deleteLater();
        }
    }
    if (m_host)
        m_host->abort();
}

void HostLink::acceptConnections()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Another user's program never holds a place, nor does a connection
        // whose other end has gone. One whose owner cannot be told (no way
        // to ask the kernel) waits under the limit below like any other.
        const LoopbackPeer peer = m_peerOwner(*socket);
        if (peer.gone || (peer.owner && *peer.owner != ::getuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // One host per run, as one host starts one engine. Past the limit
        // the newest goes rather than one that may be the host halfway
        // through its hello; a host turned away tries again.
        if (m_host || m_candidates.size() >= kMaxCandidates) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        QTimer::singleShot(m_helloDeadline, socket, [this, socket]() { dropCandidate(socket); });
        auto candidate = std::make_unique<Candidate>(Candidate{socket, loopback::HelloCheck(m_secret)});
        // Qt reads no more than the hello ahead: whatever a stranger sends
        // after it is never buffered.
        socket->setReadBufferSize(static_cast<qint64>(candidate->check.BytesWanted()));
        m_candidates.push_back(std::move(candidate));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { checkCandidate(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { dropCandidate(socket); });
        checkCandidate(socket);
    }
}

void HostLink::checkCandidate(QTcpSocket *socket)
{
    const auto found = std::find_if(m_candidates.begin(), m_candidates.end(),
                                    [socket](const auto &candidate) { return candidate->socket == socket; });
    if (found == m_candidates.end())
        return;
    loopback::HelloCheck &check = (*found)->check;
    auto verdict = loopback::HelloCheck::Verdict::Waiting;
    while (verdict == loopback::HelloCheck::Verdict::Waiting && socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->read(static_cast<qint64>(check.BytesWanted()));
        verdict = check.Feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                      static_cast<size_t>(bytes.size())));
    }
    switch (verdict) {
    case loopback::HelloCheck::Verdict::Waiting:
        return;
    case loopback::HelloCheck::Verdict::Rejected:
        std::fprintf(stderr, "a local connection without this run's secret was closed\n");
        dropCandidate(socket);
        return;
    case loopback::HelloCheck::Verdict::Accepted:
        acceptHost(socket);
        return;
    }
}

void HostLink::dropCandidate(QTcpSocket *socket)
{
    const auto found = std::find_if(m_candidates.begin(), m_candidates.end(),
                                    [socket](const auto &candidate) { return candidate->socket == socket; });
    if (found == m_candidates.end())
        return;
    m_candidates.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void HostLink::acceptHost(QTcpSocket *socket)
{
    const auto found = std::find_if(m_candidates.begin(), m_candidates.end(),
                                    [socket](const auto &candidate) { return candidate->socket == socket; });
    m_candidates.erase(found);
    // The host is in: nobody else may connect, and the others waiting are strangers.
    m_server.close();
    for (const auto &other : std::exchange(m_candidates, {})) {
        if (other->socket) {
            other->socket->disconnect(this);
            other->socket->abort();
            other->socket->deleteLater();
        }
    }
    socket->disconnect(this);
    m_host = socket;
    socket->setReadBufferSize(kReadBufferBytes);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The host waits for this before it goes on; without it, it knows it
    // was turned away.
    const std::vector<uint8_t> welcome = loopback::EncodeWelcome();
    socket->write(reinterpret_cast<const char *>(welcome.data()), static_cast<qint64>(welcome.size()));
    connect(socket, &QTcpSocket::readyRead, this, &HostLink::readRecords);
    connect(socket, &QTcpSocket::disconnected, this, &HostLink::dropHost);
    emit hostConnected();
    readRecords();
}

void HostLink::frameDrawn()
{
    if (!m_frameWanted || !isConnected())
        return;
    m_frameWanted = false;
    write({loopback::RecordKind::Frame, 0, {}, {}});
}

void HostLink::send(const std::string &channel, std::span<const uint8_t> message, engine::BinaryReply reply)
{
    if (!isConnected()) {
        // No host: the empty reply, after send returns, as the in-process
        // link answers for an absent host.
        if (reply)
            QMetaObject::invokeMethod(this, [reply]() { reply({}); }, Qt::QueuedConnection);
        return;
    }
    m_channels.Send(channel, message, std::move(reply));
}

void HostLink::setMessageHandler(const std::string &channel, engine::BinaryMessageHandler handler)
{
    m_channels.SetHandler(channel, std::move(handler));
}

void HostLink::readRecords()
{
    const std::weak_ptr<HostLink *> alive = m_self;
    // A chunk at a time, taking the complete records out after each, so the
    // reader never holds more than one record that is still arriving.
    while (m_host && m_host->bytesAvailable() > 0) {
        const QByteArray bytes = m_host->read(kReadChunkBytes);
        try {
            m_reader.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                     static_cast<size_t>(bytes.size())));
            while (auto record = m_reader.Next()) {
                // A handler that throws loses its own message, not the link.
                try {
                    dispatch(std::move(*record));
                } catch (const std::exception &error) {
                    std::fprintf(stderr, "a message from the Windows host failed (%s)\n", error.what());
                } catch (...) {
                    std::fprintf(stderr, "a message from the Windows host failed\n");
                }
                if (alive.expired() || !m_host)
                    return;
            }
        } catch (const std::exception &error) {
            // The stream cannot be read on after a bad record, whatever the
            // decoder threw (running out of memory included).
            std::fprintf(stderr, "the Windows host sent a malformed record (%s)\n", error.what());
            m_host->abort();
            return;
        } catch (...) {
            std::fprintf(stderr, "the Windows host sent a malformed record\n");
            m_host->abort();
            return;
        }
    }
}

void HostLink::dispatch(loopback::Record record)
{
    if (m_channels.Dispatch(record))
        return;
    switch (record.kind) {
    case loopback::RecordKind::Redraw:
        m_frameWanted = true;
        emit frameRequested();
        return;
    case loopback::RecordKind::Frame: // only the application draws frames
    case loopback::RecordKind::Hello: // the host said it already
    case loopback::RecordKind::Message:
    case loopback::RecordKind::Reply:
        return;
    }
}

void HostLink::write(const loopback::Record &record)
{
    if (!isConnected())
        return;
    const std::vector<uint8_t> bytes = loopback::EncodeRecord(record);
    m_host->write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void HostLink::dropHost()
{
    if (m_host)
        m_host->deleteLater();
    m_frameWanted = false;
    m_channels.FailPending();
    emit hostDisconnected();
}
