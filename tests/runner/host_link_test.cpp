// The runner's end of the loopback engine against a scripted host socket.

#include "host_link.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include "engine/method_channel.h"
#include "loopback_wire.h"

namespace {

using loopback::Record;
using loopback::RecordKind;

// The host's side of the connection, driven by the test.
class ScriptedHost {
public:
    explicit ScriptedHost(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_connected = m_socket.waitForConnected(10000);
    }

    bool connected() const { return m_connected; }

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

    // The next record the link sent, waiting for it to arrive.
    std::optional<Record> receive()
    {
        std::optional<Record> record;
        (void)QTest::qWaitFor([&] {
            const QByteArray bytes = m_socket.readAll();
            m_reader.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                     static_cast<size_t>(bytes.size())));
            record = m_reader.Next();
            return record.has_value();
        });
        return record;
    }

private:
    QTcpSocket m_socket;
    loopback::RecordReader m_reader;
    bool m_connected = false;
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
    ScriptedHost host(link.port());
    ASSERT_TRUE(host.connected());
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
    ScriptedHost host(link.port());
    ASSERT_TRUE(host.connected());
    // A length beyond the limit.
    host.sendRaw(QByteArray("\xFF\xFF\xFF\x7F", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == 1; }));
    EXPECT_FALSE(link.isConnected());
}
