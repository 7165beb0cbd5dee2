#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/method_codec.h"
#include "engine_interface.h"

class EngineViewWindow;

struct RecordedCall {
    std::string channel;
    std::string method;
    engine::EncodableValue arguments;
};

// What a test engine saw; outlives the engine so a test can look after the
// main window has released it.
struct TestEngineLog {
    int created = 0;
    int width = 0;
    int height = 0;
    EngineProject project;
    std::vector<RecordedCall> calls; // host to application
    int redraws = 0;
    int fontReloads = 0;
    // Channel handlers still set when the engine was destroyed.
    std::optional<size_t> handlersLeftAtDestruction;
};

struct TestEngineOptions {
    bool failEngine = false; // the controller comes without an engine
    bool failView = false;   // the controller comes without a view
};

// A scripted engine: records the host's calls, calls the host's handlers and
// draws a frame when the test says so.
class TestEngine final : public ViewController, public Engine, public EngineView, public engine::BinaryMessenger {
public:
    // *handle points at this engine while it lives.
    TestEngine(int width, int height, const EngineProject &project, std::shared_ptr<TestEngineLog> log,
               TestEngineOptions options, TestEngine **handle);
    ~TestEngine() override;

    // Runs the next-frame callback; false when none was waiting.
    bool ProduceFrame();
    // Calls a host handler as the application would; the reply, or nothing
    // when the host gave none.
    std::optional<engine::MethodResponse> CallHost(const std::string &channel, const std::string &method,
                                                   const engine::EncodableValue &arguments = {});
    bool HasHandler(const std::string &channel) const { return m_handlers.count(channel) != 0; }
    const std::vector<std::string> &registrations() const;

    // ViewController
    Engine *GetEngine() override { return m_options.failEngine ? nullptr : this; }
    EngineView *GetView() override { return m_options.failView ? nullptr : this; }
    std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                    LPARAM lparam) override;
    // Engine
    engine::BinaryMessenger &messenger() override { return *this; }
    PluginRegistrar &registrar() override { return *m_registrar; }
    void SetNextFrameCallback(std::function<void()> callback) override { m_nextFrame = std::move(callback); }
    void ReloadSystemFonts() override { ++m_log->fontReloads; }
    // EngineView
    HWND GetNativeWindow() const override;
    void ForceRedraw() override { ++m_log->redraws; }
    // BinaryMessenger
    void send(const std::string &channel, std::span<const uint8_t> message, engine::BinaryReply reply) override;
    void setMessageHandler(const std::string &channel, engine::BinaryMessageHandler handler) override;

private:
    std::shared_ptr<TestEngineLog> m_log;
    TestEngineOptions m_options;
    TestEngine **m_handle;
    std::map<std::string, engine::BinaryMessageHandler> m_handlers;
    std::function<void()> m_nextFrame;
    std::unique_ptr<EngineViewWindow> m_view;
    std::unique_ptr<PluginRegistrar> m_registrar;
};

// A factory for the main window; *engine points at the engine it made last
// (null before and after).
ViewControllerFactory TestEngineFactory(std::shared_ptr<TestEngineLog> log, TestEngine **engine,
                                        TestEngineOptions options = {});
