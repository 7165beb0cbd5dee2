// The host's end of the loopback link against a scripted runner on 127.0.0.1.

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "loopback_engine.h"
#include "loopback_wire.h"

namespace {

class Winsock {
public:
    Winsock()
    {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~Winsock() { WSACleanup(); }
    Winsock(const Winsock &) = delete;
    Winsock &operator=(const Winsock &) = delete;
};

// Reads exactly count bytes; fewer when the peer closes first.
std::vector<uint8_t> ReadBytes(SOCKET socket, size_t count)
{
    std::vector<uint8_t> bytes(count);
    size_t have = 0;
    while (have < count) {
        const int got = recv(socket, reinterpret_cast<char *>(bytes.data() + have), static_cast<int>(count - have), 0);
        if (got <= 0)
            break;
        have += static_cast<size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

void SendBytes(SOCKET socket, const std::vector<uint8_t> &bytes)
{
    send(socket, reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size()), 0);
}

// A runner that answers each connection in turn as the test says: what it
// sends after reading the hello, and whether it then closes (turning the
// host away) or keeps the connection.
struct RunnerScript {
    std::vector<uint8_t> answer;
    bool close = false;
};

class ScriptedRunner {
public:
    explicit ScriptedRunner(std::vector<RunnerScript> script)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
        listen(m_listener, 8);
        int size = sizeof(address);
        getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, script = std::move(script)]() {
            for (const RunnerScript &step : script) {
                const SOCKET connection = accept(m_listener, nullptr, nullptr);
                if (connection == INVALID_SOCKET)
                    return;
                m_hellos.push_back(ReadBytes(connection, loopback::EncodeHello(loopback::Secret{}).size()));
                SendBytes(connection, step.answer);
                if (step.close)
                    closesocket(connection);
                else
                    m_kept.push_back(connection);
            }
        });
    }
    ~ScriptedRunner()
    {
        closesocket(m_listener);
        if (m_thread.joinable())
            m_thread.join();
        for (const SOCKET connection : m_kept)
            closesocket(connection);
    }
    ScriptedRunner(const ScriptedRunner &) = delete;
    ScriptedRunner &operator=(const ScriptedRunner &) = delete;

    uint16_t port() const { return m_port; }
    // The hellos of the connections the runner answered; after finish.
    const std::vector<std::vector<uint8_t>> &hellos() const { return m_hellos; }
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    Winsock m_winsock;
    SOCKET m_listener = INVALID_SOCKET;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::vector<std::vector<uint8_t>> m_hellos;
    std::vector<SOCKET> m_kept;
};

loopback::Secret TestSecret()
{
    loopback::Secret secret;
    secret.fill(0x3C);
    return secret;
}

} // namespace

TEST(LoopbackEngine, TriesAgainWhenTheRunnerTurnsItAwayAndGoesOnOnceWelcomed)
{
    const loopback::Secret secret = TestSecret();
    // A runner busy with a flood of strangers closes newcomers unread.
    ScriptedRunner runner({{{}, true}, {{}, true}, {loopback::EncodeWelcome(), false}});
    const auto controller = CreateLoopbackViewController(runner.port(), secret, 200, 100, {});
    runner.finish();
    EXPECT_NE(controller, nullptr);
    ASSERT_EQ(runner.hellos().size(), 3u);
    for (const auto &hello : runner.hellos())
        EXPECT_EQ(hello, loopback::EncodeHello(secret)) << "every try opens with the secret";
}

TEST(LoopbackEngine, APeerThatDoesNotWelcomeIsNotTheRunner)
{
    // Records before the welcome: whatever it is, it is not this run's runner.
    ScriptedRunner runner({{loopback::EncodeRecord({loopback::RecordKind::Frame, 0, {}, {}}), false}});
    const auto controller = CreateLoopbackViewController(runner.port(), TestSecret(), 200, 100, {});
    runner.finish();
    EXPECT_EQ(controller, nullptr);
    EXPECT_EQ(runner.hellos().size(), 1u) << "no second try";
}
