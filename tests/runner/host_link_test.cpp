// The runner's end of the loopback engine against a scripted host socket.

#include "host_link.h"

#include <QSignalSpy>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

// One try of the host as the real one makes it, with the test's event loop
// running throughout: connect, send the hello, and wait for the welcome as
// long as the host does.
bool TryAsTheHost(quint16 port, const loopback::Secret &secret)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&] { return socket.state() != QAbstractSocket::ConnectingState
                                      && socket.state() != QAbstractSocket::HostLookupState; },
                         5000)
        || socket.state() != QAbstractSocket::ConnectedState)
        return false;
    socket.write(Bytes(loopback::EncodeHello(secret)));
    const QByteArray welcome = Bytes(loopback::EncodeWelcome());
    QByteArray received;
    (void)QTest::qWaitFor([&] {
        received += socket.readAll();
        return received.size() >= welcome.size() || socket.state() == QAbstractSocket::UnconnectedState;
    }, 5000);
    return received.startsWith(welcome);
}

// Another user's program flooding the link from a process of its own: as
// another user where the test may become one (as root), and always from
// 127.0.0.2, which a test without a second user takes for another user's
// address. It keeps a few hundred connections, each replaced by a new one
// in turn, half of them sending a byte that is no hello, until it is killed.
class FloodingProcess {
public:
    static constexpr quint32 kAddress = (127U << 24) | 2U;

    explicit FloodingProcess(quint16 port)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            flood(port, ends[1]);
        }
        ::close(ends[1]);
        m_progress = ends[0];
    }
    ~FloodingProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_progress >= 0)
            ::close(m_progress);
    }
    FloodingProcess(const FloodingProcess &) = delete;
    FloodingProcess &operator=(const FloodingProcess &) = delete;

    bool started() const { return m_pid > 0; }
    // The connections made so far, in thousands.
    int thousandsMade()
    {
        pollfd readable{m_progress, POLLIN, 0};
        char mark = 0;
        while (::poll(&readable, 1, 0) == 1 && ::read(m_progress, &mark, 1) == 1)
            ++m_thousands;
        return m_thousands;
    }

private:
    // In the child: system calls only, as after a fork of a program with threads.
    [[noreturn]] static void flood(quint16 port, int progress)
    {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        constexpr int kHeld = 256;
        int held[kHeld];
        for (int &socket : held)
            socket = -1;
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        source.sin_addr.s_addr = htonl(kAddress);
        long made = 0;
        for (long attempt = 0;; ++attempt) {
            int &socket = held[attempt % kHeld];
            if (socket >= 0)
                ::close(socket);
            socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (socket < 0)
                continue;
            if (::bind(socket, reinterpret_cast<const sockaddr *>(&source), sizeof(source)) != 0)
                continue;
            // A port whose last connection the link still remembers answers
            // late: such a try is given up rather than waited for.
            if (::connect(socket, reinterpret_cast<const sockaddr *>(&target), sizeof(target)) != 0) {
                pollfd writable{socket, POLLOUT, 0};
                int failure = 0;
                socklen_t size = sizeof(failure);
                if (errno != EINPROGRESS || ::poll(&writable, 1, 100) != 1
                    || ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
                    continue;
            }
            if (attempt % 2 == 0)
                (void)::send(socket, "x", 1, MSG_NOSIGNAL);
            if (++made % 1000 == 0)
                (void)::write(progress, "k", 1);
        }
    }

    pid_t m_pid = -1;
    int m_progress = -1;
    int m_thousands = 0;
};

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
    HostLink link(std::chrono::minutes(1), [&](const QTcpSocket &socket) {
        return LoopbackPeer{strangers.contains(socket.peerPort()) ? stranger : ::getuid(), false};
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

    // One lookup of the one connection: its owner while it is open, gone
    // once its program has closed it or for a port that holds none.
    const LoopbackPeer open = loopbackPeer(loopback, accepted->peerPort(), loopback, accepted->localPort());
    EXPECT_EQ(open.owner, ::getuid());
    EXPECT_FALSE(open.gone);
    EXPECT_TRUE(loopbackPeer(loopback, accepted->peerPort(), loopback, quint16(accepted->localPort() + 1)).gone);
    client.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return loopbackPeer(loopback, accepted->peerPort(), loopback, accepted->localPort()).gone;
    }));
}

// Where the kernel's socket diagnostics cannot be asked, the table in /proc
// tells, read no further than its bounds: a row past the last one read, or
// a table with a line no kernel writes, tells nothing.
TEST(HostLink, TheConnectionTableIsReadWithinItsBounds)
{
    const auto row = [](int number, const char *own, const char *remote, const char *uid) {
        return QByteArray::number(number).rightJustified(4) + ": " + own + ' ' + remote
             + " 01 00000000:00000000 00:00000000 00000000  " + uid + "        0 5000 1 0000000000000000 20 4 30 10 -1\n";
    };
    const QByteArray heading = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
                               "inode\n";
    // 127.0.0.1:40000 to 127.0.0.1:5000, as the table prints them.
    const quint32 loopback = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
    const QByteArray wanted = row(0, "0100007F:9C40", "0100007F:1388", "1234");
    const QByteArray other = row(1, "0100007F:9C41", "0100007F:1388", "1000");
    // All the rows read but one.
    const QByteArray others = other.repeated(kMaxTcpTableRows - 1);
    struct Case {
        const char *name;
        QByteArray table;
        std::optional<uid_t> owner;
    };
    const Case cases[] = {
        {"listed first", heading + wanted, 1234},
        {"listed last of the rows read", heading + others + wanted, 1234},
        {"listed past the rows read", heading + others + other + wanted, std::nullopt},
        {"after a line no kernel writes", heading + QByteArray(64 * 1024, 'x') + '\n' + wanted, std::nullopt},
        {"not listed", heading + others.left(4096), std::nullopt},
        {"an empty table", {}, std::nullopt},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case &c : cases) {
        QFile table(folder.filePath(QStringLiteral("tcp")));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write(c.table);
        table.close();
        EXPECT_EQ(tcpPeerOwner(loopback, 40000, loopback, 5000, table.fileName()), c.owner) << c.name;
    }
}

TEST(HostLink, AnotherUsersFloodFromAProcessOfItsOwnDoesNotKeepOutAHostThatComesLate)
{
    int strangersLookedUp = 0;
    HostLink link(HostLink::kHelloDeadline, [&](const QTcpSocket &socket) {
        LoopbackPeer peer = loopbackPeer(socket.peerAddress().toIPv4Address(), socket.peerPort(),
                                         socket.localAddress().toIPv4Address(), socket.localPort());
        if (socket.peerAddress().toIPv4Address() == FloodingProcess::kAddress) {
            ++strangersLookedUp;
            // Without a second user to flood as, the stand-in's connections
            // are taken for another user's.
            if (peer.owner == ::getuid())
                peer.owner = ::getuid() + 1;
        }
        return peer;
    });
    ASSERT_TRUE(link.listen(0));
    FloodingProcess flood(link.port());
    ASSERT_TRUE(flood.started());
    ASSERT_TRUE(QTest::qWaitFor([&] { return flood.thousandsMade() >= 5; }, 60000)) << "the flood is under way";

    // The host comes late, into the flood, and tries as often as the real
    // one does (40 times, a quarter of a second apart).
    const loopback::Secret secret = SecretOf(link);
    int tries = 0;
    bool welcomed = false;
    while (!welcomed && tries < 40) {
        ++tries;
        welcomed = TryAsTheHost(link.port(), secret);
        if (!welcomed)
            QTest::qWait(250);
    }
    EXPECT_TRUE(welcomed) << "after " << tries << " tries";
    EXPECT_TRUE(link.isConnected());
    EXPECT_GE(strangersLookedUp, 5000);
    std::printf("the host got in at try %d, with %d of the flood's connections turned away\n", tries,
                strangersLookedUp);
}
