// The runner's end of the loopback engine against a scripted host socket.

#include "host_link.h"

#include <QSignalSpy>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/method_channel.h"
#include "loopback_wire.h"
#include "socket_trust.h"

namespace {

using loopback::Record;
using loopback::RecordKind;

constexpr char kTrayChannel[] = "com.yarrowbyte.miqvera/windows_tray";

// The secret that the link hands to the host it starts.
loopback::Secret SecretOf(const HostLink &link)
{
    const QString hex = link.hostEnvironment({}).value(QString::fromLatin1(loopback::kSecretVariable));
    return loopback::SecretFromHex(hex.toStdString()).value();
}

QByteArray Bytes(const std::vector<uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The host's side of the connection, driven by the test; with a secret it
// opens with the hello, as the real host does.
class ScriptedHost {
public:
    // ports, when given, learns this end's port before it connects.
    explicit ScriptedHost(quint16 port, std::optional<loopback::Secret> secret = std::nullopt,
                          QSet<quint16> *ports = nullptr)
    {
        if (ports && m_socket.bind(QHostAddress::LocalHost, 0))
            ports->insert(m_socket.localPort());
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_connected = m_socket.waitForConnected(10000);
        if (m_connected && secret)
            sendRaw(Bytes(loopback::EncodeHello(*secret)));
    }

    bool connected() const { return m_connected; }

    // Waits until the link has closed the connection.
    bool closedByTheLink()
    {
        return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; });
    }
    bool open() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    void send(const Record &record)
    {
        const auto bytes = loopback::EncodeRecord(record);
        m_socket.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
        m_socket.flush();
    }

    void sendRaw(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // The next record the link sent, waiting for it to arrive (or for the
    // link to close the connection).
    std::optional<Record> receive()
    {
        std::optional<Record> record;
        (void)QTest::qWaitFor([&] {
            const QByteArray bytes = m_socket.readAll();
            m_reader.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                     static_cast<size_t>(bytes.size())));
            record = m_reader.Next();
            return record.has_value() || m_socket.state() == QAbstractSocket::UnconnectedState;
        });
        return record;
    }

    // The link's answer to the hello: the welcome, or the connection closed.
    bool welcomed()
    {
        const auto record = receive();
        return record && *record == Record{RecordKind::Hello, 0, {}, {}};
    }

private:
    QTcpSocket m_socket;
    loopback::RecordReader m_reader;
    bool m_connected = false;
};

// The host as the real one connects: again, while the link turns it away.
std::unique_ptr<ScriptedHost> ConnectUntilWelcomed(quint16 port, const loopback::Secret &secret)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        auto host = std::make_unique<ScriptedHost>(port, secret);
        if (host->connected() && host->welcomed())
            return host;
        QTest::qWait(20);
    }
    return nullptr;
}

} // namespace

TEST(HostLink, WithoutAHostCallsAreAnsweredAsByAnAbsentHost)
{
    HostLink link;
    ASSERT_TRUE(link.listen(0));
    engine::MethodChannel channel(link, "com.yarrowbyte.miqvera/windows_tray");
    std::optional<engine::MethodResponse> response;
    channel.invokeMethod("title", engine::EncodableMap{}, [&](const engine::MethodResponse &r) { response = r; });
    EXPECT_FALSE(response.has_value()) << "answered after the send returns";
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }));
    EXPECT_TRUE(response->isNotImplemented());
}

TEST(HostLink, CarriesCallsBothWaysAndTheFrameTheHostAskedFor)
{
    HostLink link;
    ASSERT_TRUE(link.listen(0));
    QSignalSpy connected(&link, &HostLink::hostConnected);
    ScriptedHost host(link.port(), SecretOf(link));
    ASSERT_TRUE(host.connected());
    ASSERT_TRUE(host.welcomed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }));

    // Application to host, and the host's reply back.
    engine::MethodChannel tray(link, "com.yarrowbyte.miqvera/windows_tray");
    std::optional<engine::MethodResponse> response;
    tray.invokeMethod("open", engine::EncodableMap{}, [&](const engine::MethodResponse &r) { response = r; });
    const auto call = host.receive();
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->kind, RecordKind::Message);
    EXPECT_EQ(call->channel, "com.yarrowbyte.miqvera/windows_tray");
    EXPECT_EQ(engine::StandardMethodCodec::decodeMethodCall(call->payload).method, "open");
    host.send({RecordKind::Reply, call->id, {}, engine::StandardMethodCodec::encodeSuccessEnvelope(true)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }));
    ASSERT_TRUE(response->isSuccess());
    EXPECT_EQ(response->value(), engine::EncodableValue(true));

    // Host to application, and the application's reply back.
    tray.setMethodCallHandler([](const engine::MethodCall &c, engine::MethodResult result) {
        result.success(engine::EncodableValue(c.method));
    });
    host.send({RecordKind::Message, 41, "com.yarrowbyte.miqvera/windows_tray",
               engine::StandardMethodCodec::encodeMethodCall({"windowClosed", {}})});
    const auto reply = host.receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->kind, RecordKind::Reply);
    EXPECT_EQ(reply->id, 41);
    EXPECT_EQ(
        engine::StandardMethodCodec::decodeEnvelope(reply->payload).value(), engine::EncodableValue("windowClosed"));

    // A frame is reported only after the host asked for one, and only once.
    link.frameDrawn();
    QSignalSpy requested(&link, &HostLink::frameRequested);
    host.send({RecordKind::Redraw, 0, {}, {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requested.count() == 1; }));
    link.frameDrawn();
    link.frameDrawn();
    tray.invokeMethod("title", engine::EncodableMap{});
    const auto frame = host.receive();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->kind, RecordKind::Frame);
    const auto next = host.receive();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->kind, RecordKind::Message) << "one frame record per request";
}

TEST(HostLink, AMalformedRecordEndsTheHostsConnection)
{
    HostLink link;
    ASSERT_TRUE(link.listen(0));
    QSignalSpy disconnected(&link, &HostLink::hostDisconnected);
    ScriptedHost host(link.port(), SecretOf(link));
    ASSERT_TRUE(host.connected());
    // A length beyond the limit.
    host.sendRaw(QByteArray("\xFF\xFF\xFF\x7F", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == 1; }));
    EXPECT_FALSE(link.isConnected());
}

TEST(HostLink, ConnectionsWithoutTheSecretAreClosedUnreadAndTheHostStillGetsIn)
{
    HostLink link(std::chrono::milliseconds(500));
    ASSERT_TRUE(link.listen(0));
    const loopback::Secret secret = SecretOf(link);
    QSignalSpy connected(&link, &HostLink::hostConnected);
    int handled = 0;
    engine::MethodChannel tray(link, kTrayChannel);
    tray.setMethodCallHandler([&](const engine::MethodCall &, engine::MethodResult result) {
        ++handled;
        result.success();
    });
    const QByteArray call = Bytes(loopback::EncodeRecord(
        {RecordKind::Message, 7, kTrayChannel, engine::StandardMethodCodec::encodeMethodCall({"windowClosed", {}})}));
    loopback::Secret anotherRun = secret;
    anotherRun[0] ^= 0x01;

    const struct {
        const char *name;
        QByteArray bytes;
        bool closedAtOnce; // else it waits, unread, until its hello deadline
    } strangers[] = {
        {"a message", call, true},
        {"another run's hello, then a message", Bytes(loopback::EncodeHello(anotherRun)) + call, true},
        {"a length over the limit", QByteArray("\xFF\xFF\xFF\x7F", 4) + QByteArray(100, 'x'), true},
        {"nothing", {}, false},
        {"part of the hello", Bytes(loopback::EncodeHello(secret)).left(20), false},
    };
    std::vector<std::unique_ptr<ScriptedHost>> sockets;
    for (const auto &stranger : strangers) {
        sockets.push_back(std::make_unique<ScriptedHost>(link.port()));
        ASSERT_TRUE(sockets.back()->connected()) << stranger.name;
        sockets.back()->sendRaw(stranger.bytes);
    }
    for (size_t i = 0; i < std::size(strangers); ++i) {
        if (strangers[i].closedAtOnce) {
            EXPECT_TRUE(sockets[i]->closedByTheLink()) << strangers[i].name;
        }
    }
    // Strangers that say nothing, more of them than the link lets wait, do
    // not keep the host out either: they go at their deadline, and the host
    // tries again until then.
    for (int i = 0; i < 10; ++i)
        sockets.push_back(std::make_unique<ScriptedHost>(link.port()));
    QTest::qWait(0);
    EXPECT_EQ(connected.count(), 0);
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(handled, 0) << "no stranger's message was read";

    const auto host = ConnectUntilWelcomed(link.port(), secret);
    ASSERT_TRUE(host);
    host->sendRaw(call);
    const auto reply = host->receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->kind, RecordKind::Reply);
    EXPECT_EQ(reply->id, 7);
    EXPECT_EQ(connected.count(), 1);
    EXPECT_EQ(handled, 1);
    for (size_t i = 0; i < sockets.size(); ++i)
        EXPECT_TRUE(sockets[i]->closedByTheLink()) << "stranger " << i << " is closed once the host is in";
    ScriptedHost late(link.port(), secret);
    EXPECT_TRUE(!late.connected() || late.closedByTheLink()) << "one host per run";
    EXPECT_TRUE(link.isConnected());
}

TEST(HostLink, AFloodDoesNotPushOutAHostHalfwayThroughItsHello)
{
    HostLink link(std::chrono::minutes(1)); // no deadline passes during the test
    ASSERT_TRUE(link.listen(0));
    const QByteArray hello = Bytes(loopback::EncodeHello(SecretOf(link)));
    ScriptedHost host(link.port());
    ASSERT_TRUE(host.connected());
    host.sendRaw(hello.left(10));
    std::vector<std::unique_ptr<ScriptedHost>> flood;
    for (int i = 0; i < 20; ++i)
        flood.push_back(std::make_unique<ScriptedHost>(link.port()));
    EXPECT_TRUE(flood.back()->closedByTheLink()) << "the newest beyond the link's places goes, unread";
    EXPECT_TRUE(host.open());

    host.sendRaw(hello.mid(10));
    EXPECT_TRUE(host.welcomed());
    EXPECT_TRUE(link.isConnected());
    EXPECT_TRUE(flood.front()->closedByTheLink()) << "the strangers go once the host is in";
}

TEST(HostLink, AnotherUsersConnectionsAreClosedAtOnceSoTheirFloodCannotKeepTheHostOut)
{
    // Connections from these ports are another user's program's.
    QSet<quint16> strangers;
    const uid_t stranger = ::getuid() + 1;
    HostLink link(std::chrono::minutes(1), [&](const QTcpSocket &socket) -> std::optional<uid_t> {
        return strangers.contains(socket.peerPort()) ? stranger : ::getuid();
    });
    ASSERT_TRUE(link.listen(0));
    std::vector<std::unique_ptr<ScriptedHost>> flood;
    for (int i = 0; i < 20; ++i) {
        flood.push_back(std::make_unique<ScriptedHost>(link.port(), std::nullopt, &strangers));
        ASSERT_TRUE(flood.back()->connected());
    }
    for (const auto &socket : flood)
        EXPECT_TRUE(socket->closedByTheLink()) << "closed long before their hello deadline";

    // The host gets in at its first try, with the flood still coming.
    flood.push_back(std::make_unique<ScriptedHost>(link.port(), std::nullopt, &strangers));
    ScriptedHost host(link.port(), SecretOf(link));
    ASSERT_TRUE(host.connected());
    EXPECT_TRUE(host.welcomed());
    EXPECT_TRUE(link.isConnected());
}

TEST(HostLink, TheKernelTellsWhoseProgramHoldsALoopbackConnection)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(10000));
    ASSERT_TRUE(server.waitForNewConnection(10000));
    QTcpSocket *accepted = server.nextPendingConnection();
    ASSERT_TRUE(accepted);
    const quint32 loopback = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
    EXPECT_EQ(tcpPeerOwner(loopback, accepted->peerPort(), loopback, accepted->localPort()), ::getuid());
    EXPECT_EQ(tcpPeerOwner(loopback, accepted->peerPort(), loopback, quint16(accepted->localPort() + 1)),
              std::nullopt);
    EXPECT_EQ(tcpPeerOwner(loopback, accepted->peerPort(), loopback, accepted->localPort(),
                           QStringLiteral("/nonexistent/tcp")),
              std::nullopt);
}
