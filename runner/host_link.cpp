#include "host_link.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <cstdio>
#include <vector>

#include "engine/standard_codec.h"

HostLink::HostLink(QObject *parent) : QObject(parent), m_self(std::make_shared<HostLink *>(this))
{
    connect(&m_server, &QTcpServer::newConnection, this, &HostLink::acceptHost);
}

HostLink::~HostLink()
{
    m_self.reset();
    if (m_host)
        m_host->abort();
}

bool HostLink::listen(quint16 port)
{
    // Only the loopback address: the channels carry the user's data and must
    // not be reachable from another machine.
    return m_server.listen(QHostAddress::LocalHost, port);
}

bool HostLink::isConnected() const { return m_host && m_host->state() == QAbstractSocket::ConnectedState; }

void HostLink::acceptHost()
{
    QTcpSocket *socket = m_server.nextPendingConnection();
    if (!socket)
        return;
    if (m_host) {
        // One host per run, as one host starts one engine.
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_server.close();
    m_host = socket;
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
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
    if (!m_host)
        return;
    const QByteArray bytes = m_host->readAll();
    m_reader.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                             static_cast<size_t>(bytes.size())));
    const std::weak_ptr<HostLink *> alive = m_self;
    try {
        while (auto record = m_reader.Next()) {
            dispatch(std::move(*record));
            if (alive.expired() || !m_host)
                return;
        }
    } catch (const engine::CodecError &error) {
        std::fprintf(stderr, "the Windows host sent a malformed record (%s)\n", error.what());
        m_host->abort();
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
