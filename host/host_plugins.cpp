/*
 * Registers each name of kHostPluginNames in array order; only app links goes through a
 * registration function of its own.
 */
#include "host_plugins.h"

#include <string>

#include "plugin_registrar.h"

void RegisterHostPlugins(PluginRegistrar &registrar)
{
    for (const std::string_view name : kHostPluginNames) {
        if (name == kAppLinksPluginName)
            RegisterAppLinksPlugin(registrar);
        else
            registrar.Register(std::string(name));
    }
}
