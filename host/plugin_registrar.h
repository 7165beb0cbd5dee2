#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/binary_messenger.h"

// A plugin object kept alive for as long as the engine runs.
class Plugin {
public:
    virtual ~Plugin() = default;
};

using TopLevelMessageHook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// Where plugins register with an engine: they reach the messenger, keep their
// objects here and may watch the top-level window's messages.
class PluginRegistrar {
public:
    explicit PluginRegistrar(engine::BinaryMessenger &messenger);
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar &) = delete;
    PluginRegistrar &operator=(const PluginRegistrar &) = delete;

    engine::BinaryMessenger &messenger() { return m_messenger; }

    // Records the registration under its name; the plugin object may be null
    // for a plugin that keeps no state.
    void Register(std::string name, std::unique_ptr<Plugin> plugin = nullptr);
    const std::vector<std::string> &registrations() const { return m_registrations; }

    void AddTopLevelMessageHook(TopLevelMessageHook hook);
    // The first hook that handles the message answers it.
    std::optional<LRESULT> OfferTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    engine::BinaryMessenger &m_messenger;
    std::vector<std::string> m_registrations;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    // Declared after the plugins so the hooks, which point into them, go first.
    std::vector<TopLevelMessageHook> m_hooks;
};
