#pragma once

#include <array>
#include <string_view>

#include "app_links_plugin.h"

class PluginRegistrar;

// The plugins the host registers, in the order the engine gets them. All but
// app links stand for plugin libraries that do not exist on this machine and
// register as named no-ops.
inline constexpr std::array<std::string_view, 9> kHostPluginNames = {
    kAppLinksPluginName, "connectivity", "firebase_core", "time_zone",           "geolocation",
    "permissions",       "share",        "url_launcher",  "toast_notifications",
};

void RegisterHostPlugins(PluginRegistrar &registrar);
