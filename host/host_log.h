#pragma once

#include <functional>
#include <string_view>

// Lines about failures the host works around (a subsystem that did not
// start, input it refused). They go to standard error as "Miqvera: <line>"
// unless a sink is installed; tests install one to read them.
void HostLog(std::string_view line);

using HostLogSink = std::function<void(std::string_view line)>;
// Installs a sink (empty: standard error) and returns the previous one.
HostLogSink SetHostLogSink(HostLogSink sink);
