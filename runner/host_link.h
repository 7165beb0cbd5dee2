#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/binary_messenger.h"
#include "loopback_wire.h"

class QTcpSocket;

// The runner's end of the Windows host's loopback engine: it accepts one host
// on 127.0.0.1 and carries the application's channel messages to it and back,
// and tells the host when the frames it asks for have been drawn. Until a
// host connects, and after it has gone, the application's messages are
// answered as an absent host answers them.
class HostLink : public QObject, public engine::BinaryMessenger {
    Q_OBJECT
public:
    explicit HostLink(QObject *parent = nullptr);
    ~HostLink() override;

    // Port 0 picks a free port; false when nothing can listen.
    bool listen(quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    bool isConnected() const;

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
    void acceptHost();
    void readRecords();
    void dispatch(loopback::Record record);
    void write(const loopback::Record &record);
    void dropHost();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_host;
    loopback::RecordReader m_reader;
    loopback::ChannelTable m_channels{[this](const loopback::Record &record) { write(record); }};
    bool m_frameWanted = false;
    // Replies given after the link is gone find it expired.
    std::shared_ptr<HostLink *> m_self;
};
