/*
 * Holds what plugins leave with the engine; a top-level message is offered to their hooks in the
 * order added, and the first answer keeps it from the later ones.
 */
#include "plugin_registrar.h"

PluginRegistrar::PluginRegistrar(engine::BinaryMessenger &messenger) : m_messenger(messenger) {}

PluginRegistrar::~PluginRegistrar() = default;

void PluginRegistrar::Register(std::string name, std::unique_ptr<Plugin> plugin)
{
    // The name is recorded even without an object, so the two lists may differ in length.
    m_registrations.push_back(std::move(name));
    if (plugin)
        m_plugins.push_back(std::move(plugin));
}

void PluginRegistrar::AddTopLevelMessageHook(TopLevelMessageHook hook) { m_hooks.push_back(std::move(hook)); }

std::optional<LRESULT> PluginRegistrar::OfferTopLevelMessage(HWND window, UINT message, WPARAM wparam,
                                                             LPARAM lparam)
{
    for (const auto &hook : m_hooks) {
        if (auto result = hook(window, message, wparam, lparam))
            return result;
    }
    return std::nullopt;
}
