#include "loopback_engine.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "engine/standard_codec.h"
#include "engine_view_window.h"
#include "host_messages.h"
#include "loopback_wire.h"
#include "plugin_registrar.h"
#include "text_conversion.h"

namespace {

// Private to the view window, which receives the socket's events.
constexpr UINT kSocketMessage = WM_APP + 1;
constexpr size_t kReadChunkBytes = 64 * 1024;

class WinsockSession {
public:
    WinsockSession()
    {
        WSADATA data{};
        m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockSession()
    {
        if (m_started)
            WSACleanup();
    }
    WinsockSession(const WinsockSession &) = delete;
    WinsockSession &operator=(const WinsockSession &) = delete;

    bool started() const { return m_started; }

private:
    bool m_started = false;
};

class UniqueSocket {
public:
    UniqueSocket() = default;
    ~UniqueSocket() { reset(); }
    UniqueSocket(const UniqueSocket &) = delete;
    UniqueSocket &operator=(const UniqueSocket &) = delete;

    SOCKET get() const { return m_socket; }
    bool valid() const { return m_socket != INVALID_SOCKET; }
    void reset(SOCKET socket = INVALID_SOCKET)
    {
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
        m_socket = socket;
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
};

// A runner flooded by local connections turns newcomers away while its few
// places are held (each for its hello deadline, about two seconds): the
// host keeps trying for about ten seconds.
constexpr int kConnectAttempts = 40;
constexpr DWORD kRetryPauseMs = 250;
// The runner welcomes the host as soon as its hello has arrived.
constexpr ULONGLONG kWelcomeWaitMs = 5000;

enum class Attempt {
    Welcomed,   // the runner took the connection
    TurnedAway, // the runner closed it or did not answer: worth another try
    Failed,     // nobody listens on the port, or it is not the runner
};

bool SendAll(SOCKET socket, const std::vector<uint8_t> &bytes)
{
    size_t sentTotal = 0;
    while (sentTotal < bytes.size()) {
        const int sent = ::send(socket, reinterpret_cast<const char *>(bytes.data() + sentTotal),
                                static_cast<int>(bytes.size() - sentTotal), 0);
        if (sent <= 0)
            return false;
        sentTotal += static_cast<size_t>(sent);
    }
    return true;
}

// Reads exactly the welcome's bytes, so the records that follow it stay in
// the socket for the engine.
Attempt AwaitWelcome(SOCKET socket)
{
    const std::vector<uint8_t> expected = loopback::EncodeWelcome();
    std::vector<uint8_t> received(expected.size());
    size_t have = 0;
    const ULONGLONG until = GetTickCount64() + kWelcomeWaitMs;
    while (have < received.size()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= until)
            return Attempt::TurnedAway;
        const ULONGLONG left = until - now;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket, &readable);
        timeval wait{static_cast<long>(left / 1000), static_cast<long>(left % 1000 * 1000)};
        if (select(0, &readable, nullptr, nullptr, &wait) != 1)
            return Attempt::TurnedAway;
        const int got = recv(socket, reinterpret_cast<char *>(received.data() + have),
                             static_cast<int>(received.size() - have), 0);
        if (got <= 0)
            return Attempt::TurnedAway;
        have += static_cast<size_t>(got);
    }
    return received == expected ? Attempt::Welcomed : Attempt::Failed;
}

// One connection to the runner, opened with the hello (the runner reads
// nothing from a connection that does not open with the run's secret).
Attempt ConnectOnce(UniqueSocket &socket, uint16_t port, const loopback::Secret &secret)
{
    socket.reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!socket.valid())
        return Attempt::Failed;
    // Only the loopback address: the port comes from the environment, and the
    // channels must not reach another machine.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
        return Attempt::Failed;
    const BOOL noDelay = TRUE;
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&noDelay), sizeof(noDelay));
    if (!SendAll(socket.get(), loopback::EncodeHello(secret)))
        return Attempt::TurnedAway;
    return AwaitWelcome(socket.get());
}

class LoopbackEngine final : public ViewController, public Engine, public EngineView, public ::engine::BinaryMessenger {
public:
    static std::unique_ptr<LoopbackEngine> Connect(uint16_t port, const loopback::Secret &secret, int width,
                                                   int height);

    // ViewController
    Engine *GetEngine() override { return this; }
    EngineView *GetView() override { return m_view ? this : nullptr; }
    std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                    LPARAM lparam) override
    {
        return m_registrar->OfferTopLevelMessage(window, message, wparam, lparam);
    }

    // Engine
    ::engine::BinaryMessenger &messenger() override { return *this; }
    PluginRegistrar &registrar() override { return *m_registrar; }
    void SetNextFrameCallback(std::function<void()> callback) override { m_nextFrame = std::move(callback); }
    // The application draws with the Linux machine's fonts; Windows' font
    // changes do not reach it.
    void ReloadSystemFonts() override {}

    // EngineView
    HWND GetNativeWindow() const override { return m_view->handle(); }
    void ForceRedraw() override
    {
        InvalidateRect(m_view->handle(), nullptr, FALSE);
        Write({loopback::RecordKind::Redraw, 0, {}, {}});
    }

    // BinaryMessenger
    void send(const std::string &channel, std::span<const uint8_t> message, ::engine::BinaryReply reply) override;
    void setMessageHandler(const std::string &channel, ::engine::BinaryMessageHandler handler) override
    {
        m_channels.SetHandler(channel, std::move(handler));
    }

private:
    LoopbackEngine() = default;

    bool OnSocketEvent(LPARAM lparam);
    void ReadAvailable();
    // False when the engine is gone or the connection was cut.
    bool DispatchBuffered();
    void Dispatch(loopback::Record record);
    void Write(const loopback::Record &record);
    void Flush();
    void Disconnect();

    WinsockSession m_winsock;
    UniqueSocket m_socket;
    std::vector<uint8_t> m_outgoing;
    loopback::RecordReader m_reader;
    loopback::ChannelTable m_channels{[this](const loopback::Record &record) { Write(record); }};
    std::function<void()> m_nextFrame;
    std::unique_ptr<EngineViewWindow> m_view;
    std::unique_ptr<PluginRegistrar> m_registrar;
    // Last, so it goes first: replies given later by handlers hold it weakly
    // and are dropped once the engine is being destroyed.
    std::shared_ptr<LoopbackEngine *> m_self;
};

std::unique_ptr<LoopbackEngine> LoopbackEngine::Connect(uint16_t port, const loopback::Secret &secret, int width,
                                                        int height)
{
    std::unique_ptr<LoopbackEngine> engine(new LoopbackEngine());
    if (!engine->m_winsock.started())
        return nullptr;
    for (int attempt = 1;; ++attempt) {
        const Attempt result = ConnectOnce(engine->m_socket, port, secret);
        if (result == Attempt::Welcomed)
            break;
        engine->m_socket.reset();
        if (result == Attempt::Failed || attempt == kConnectAttempts)
            return nullptr;
        if (attempt == 1)
            std::fprintf(stderr, "Miqvera: the runner is busy with other connections; trying again\n");
        Sleep(kRetryPauseMs);
    }

    LoopbackEngine *self = engine.get();
    engine->m_view = EngineViewWindow::Create({
        .width = width,
        .height = height,
        .placeholderText = L"Miqvera is shown by the Linux runner",
        .onPrivateMessage = [self](UINT message, WPARAM, LPARAM lparam) {
            return message == kSocketMessage && self->OnSocketEvent(lparam);
        },
    });
    if (!engine->m_view)
        return nullptr;
    // From here on the socket is non-blocking and its events arrive as
    // messages on the UI thread, which also runs every handler.
    if (WSAAsyncSelect(engine->m_socket.get(), engine->m_view->handle(), kSocketMessage,
                       FD_READ | FD_WRITE | FD_CLOSE) != 0)
        return nullptr;
    engine->m_registrar = std::make_unique<PluginRegistrar>(*engine);
    engine->m_self = std::make_shared<LoopbackEngine *>(self);
    return engine;
}

void LoopbackEngine::send(const std::string &channel, std::span<const uint8_t> message, ::engine::BinaryReply reply)
{
    if (!m_socket.valid()) {
        // The application is gone: nobody handles the message.
        if (reply)
            reply({});
        return;
    }
    m_channels.Send(channel, message, std::move(reply));
}

bool LoopbackEngine::OnSocketEvent(LPARAM lparam)
{
    if (WSAGETSELECTERROR(lparam) != 0) {
        Disconnect();
        return true;
    }
    switch (WSAGETSELECTEVENT(lparam)) {
    case FD_READ:
        ReadAvailable();
        break;
    case FD_WRITE:
        Flush();
        break;
    case FD_CLOSE:
        ReadAvailable();
        Disconnect();
        break;
    }
    return true;
}

void LoopbackEngine::ReadAvailable()
{
    if (!m_socket.valid())
        return;
    // A chunk at a time, taking the complete records out after each: the
    // reader checks each record's length as it arrives and never holds more
    // than one record that is still arriving.
    std::vector<uint8_t> chunk(kReadChunkBytes);
    for (;;) {
        const int received = recv(m_socket.get(), reinterpret_cast<char *>(chunk.data()),
                                  static_cast<int>(chunk.size()), 0);
        if (received > 0) {
            try {
                m_reader.Append(std::span<const uint8_t>(chunk.data(), static_cast<size_t>(received)));
            } catch (const std::exception &error) {
                std::fprintf(stderr, "Miqvera: the runner sent a malformed record (%s)\n", error.what());
                Disconnect();
                return;
            }
            if (!DispatchBuffered())
                return;
            continue;
        }
        if (received < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            return;
        Disconnect();
        return;
    }
}

bool LoopbackEngine::DispatchBuffered()
{
    const std::weak_ptr<LoopbackEngine *> alive = m_self;
    for (;;) {
        std::optional<loopback::Record> record;
        try {
            record = m_reader.Next();
        } catch (const std::exception &error) {
            // Whatever the decoder threw, running out of memory included: the
            // stream cannot be read on.
            std::fprintf(stderr, "Miqvera: the runner sent a malformed record (%s)\n", error.what());
            Disconnect();
            return false;
        }
        if (!record)
            return true;
        // A handler that throws loses its own message, not the link.
        try {
            Dispatch(std::move(*record));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "Miqvera: a message from the runner failed (%s)\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "Miqvera: a message from the runner failed\n");
        }
        // A handler may have ended the window and with it this engine.
        if (alive.expired() || !m_socket.valid())
            return false;
    }
}

void LoopbackEngine::Dispatch(loopback::Record record)
{
    if (m_channels.Dispatch(record))
        return;
    switch (record.kind) {
    case loopback::RecordKind::Frame:
        if (m_nextFrame) {
            const std::function<void()> callback = std::move(m_nextFrame);
            m_nextFrame = nullptr;
            callback();
        }
        return;
    case loopback::RecordKind::Redraw: // only the host asks for frames
    case loopback::RecordKind::Hello:  // only the host opens with the secret
    case loopback::RecordKind::Message:
    case loopback::RecordKind::Reply:
        return;
    }
}

void LoopbackEngine::Write(const loopback::Record &record)
{
    if (!m_socket.valid())
        return;
    const std::vector<uint8_t> bytes = loopback::EncodeRecord(record);
    m_outgoing.insert(m_outgoing.end(), bytes.begin(), bytes.end());
    Flush();
}

void LoopbackEngine::Flush()
{
    size_t sentTotal = 0;
    while (m_socket.valid() && sentTotal < m_outgoing.size()) {
        const int sent = ::send(m_socket.get(), reinterpret_cast<const char *>(m_outgoing.data() + sentTotal),
                                static_cast<int>(m_outgoing.size() - sentTotal), 0);
        if (sent > 0) {
            sentTotal += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            break; // FD_WRITE comes when there is room again
        Disconnect();
        return;
    }
    m_outgoing.erase(m_outgoing.begin(), m_outgoing.begin() + static_cast<std::ptrdiff_t>(sentTotal));
}

void LoopbackEngine::Disconnect()
{
    if (!m_socket.valid())
        return;
    m_socket.reset();
    m_outgoing.clear();
    m_channels.FailPending();
    // The application has ended. With the real engine that cannot happen
    // while the host runs; here the runner can be closed, and a host whose
    // application is gone has nothing left to show.
    if (!m_view)
        return; // still connecting: Connect reports the failure
    const HWND mainWindow = GetAncestor(m_view->handle(), GA_ROOT);
    if (mainWindow && mainWindow != m_view->handle())
        PostMessageW(mainWindow, kQuitMessage, 0, 0);
}

// The variable's value; empty when it is unset or absurdly long.
std::wstring ReadEnvironmentVariable(const wchar_t *name)
{
    wchar_t value[128] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    return length < std::size(value) ? std::wstring(value, length) : std::wstring();
}

} // namespace

std::optional<uint16_t> ParseEnginePort(std::wstring_view text)
{
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    uint32_t port = 0;
    for (const wchar_t digit : text) {
        if (digit < L'0' || digit > L'9')
            return std::nullopt;
        port = port * 10 + static_cast<uint32_t>(digit - L'0');
    }
    if (port == 0 || port > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(port);
}

std::unique_ptr<ViewController> CreateLoopbackViewController(uint16_t port, const loopback::Secret &secret,
                                                             int width, int height, const EngineProject &)
{
    // The project names files of the real engine; the runner has loaded the
    // application library already and needs none of them.
    return LoopbackEngine::Connect(port, secret, width, height);
}

ViewControllerFactory LoopbackViewControllerFactory()
{
    const auto port = ParseEnginePort(ReadEnvironmentVariable(kEnginePortVariable));
    const auto secret = loopback::SecretFromHex(Utf16ToUtf8(ReadEnvironmentVariable(kEngineSecretVariable).c_str()));
    SetEnvironmentVariableW(kEngineSecretVariable, nullptr);
    return [port, secret](int width, int height, const EngineProject &project) -> std::unique_ptr<ViewController> {
        if (!port || !secret) {
            std::fprintf(stderr, "Miqvera: no engine; start the host with miqvera-runner --host-exe, which "
                                 "gives it the port and secret of its link\n");
            return nullptr;
        }
        auto controller = CreateLoopbackViewController(*port, *secret, width, height, project);
        if (!controller)
            std::fprintf(stderr, "Miqvera: no runner answers on 127.0.0.1:%u\n", static_cast<unsigned>(*port));
        return controller;
    };
}
