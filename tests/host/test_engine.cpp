/*
 * Plays the engine, its controller, its view and its messenger in one object, driven by the test.
 * Host calls arrive in send and are recorded in the shared log; calls the other way go from
 * CallHost to the handlers stored by setMessageHandler. A frame happens only when ProduceFrame
 * runs the stored callback.
 */
#include "test_engine.h"

#include "engine_view_window.h"
#include "plugin_registrar.h"

TestEngine::TestEngine(int width, int height, const EngineProject &project, std::shared_ptr<TestEngineLog> log,
                       TestEngineOptions options, TestEngine **handle)
    : m_log(std::move(log)), m_options(options), m_handle(handle)
{
    if (m_handle)
        *m_handle = this;
    ++m_log->created;
    m_log->width = width;
    m_log->height = height;
    m_log->project = project;
    m_view = EngineViewWindow::Create({.width = width, .height = height, .placeholderText = L"test engine",
                                       .onPrivateMessage = {}});
    m_registrar = std::make_unique<PluginRegistrar>(*this);
}

// The body runs before any member goes. The registrar, declared last in the class, is then
// destroyed first, while the handler map still exists.
TestEngine::~TestEngine()
{
    // Before the registrar: its plugins' channels may still remove handlers.
    m_log->handlersLeftAtDestruction = m_handlers.size();
    if (m_handle)
        *m_handle = nullptr;
}

bool TestEngine::ProduceFrame()
{
    if (!m_nextFrame)
        return false;
    // Taken out and cleared before the call, so a callback that asks for another frame keeps its
    // request for the next ProduceFrame. The explicit null is needed because a moved-from
    // std::function has an unspecified state.
    const auto callback = std::move(m_nextFrame);
    m_nextFrame = nullptr;
    callback();
    return true;
}

std::optional<engine::MethodResponse> TestEngine::CallHost(const std::string &channel, const std::string &method,
                                                           const engine::EncodableValue &arguments)
{
    const auto handler = m_handlers.find(channel);
    if (handler == m_handlers.end())
        return engine::MethodResponse::notImplemented();
    std::optional<engine::MethodResponse> response;
    const auto message = engine::StandardMethodCodec::encodeMethodCall({method, arguments});
    // The reply is written to a local of this function, so a handler has to reply before it
    // returns. If it does not reply, the result stays empty.
    handler->second(message, [&response](std::span<const uint8_t> reply) {
        response = engine::StandardMethodCodec::decodeEnvelope(reply);
    });
    return response;
}

const std::vector<std::string> &TestEngine::registrations() const { return m_registrar->registrations(); }

std::optional<LRESULT> TestEngine::HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                            LPARAM lparam)
{
    return m_registrar->OfferTopLevelMessage(window, message, wparam, lparam);
}

HWND TestEngine::GetNativeWindow() const { return m_view ? m_view->handle() : nullptr; }

void TestEngine::send(const std::string &channel, std::span<const uint8_t> message, engine::BinaryReply reply)
{
    const engine::MethodCall call = engine::StandardMethodCodec::decodeMethodCall(message);
    m_log->calls.push_back({channel, call.method, call.arguments});
    if (reply)
        reply({});
}

void TestEngine::setMessageHandler(const std::string &channel, engine::BinaryMessageHandler handler)
{
    // An empty handler removes the channel, so it no longer counts in HasHandler or at
    // destruction.
    if (handler)
        m_handlers[channel] = std::move(handler);
    else
        m_handlers.erase(channel);
}

ViewControllerFactory TestEngineFactory(std::shared_ptr<TestEngineLog> log, TestEngine **engine,
                                        TestEngineOptions options)
{
    // Captured by value, since the factory runs after this function has returned. The variable
    // behind the engine pointer must outlive every engine made here.
    return [log, engine, options](int width, int height, const EngineProject &project) {
        return std::make_unique<TestEngine>(width, height, project, log, options, engine);
    };
}
