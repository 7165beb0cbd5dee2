#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine_interface.h"
#include "loopback_wire.h"

// The engine on this machine: the application library runs in the Linux
// runner (started with --host-port), and this engine carries the channels'
// messages and the frame handshake to it over a TCP connection on 127.0.0.1.
// The view shows a placeholder, since the runner draws the application in a
// window of its own.
//
// The runner that starts the host puts its port and the run's secret in the
// host's environment; there is no engine without them.
inline constexpr wchar_t kEnginePortVariable[] = L"MIQVERA_ENGINE_PORT";
inline constexpr wchar_t kEngineSecretVariable[] = L"MIQVERA_ENGINE_SECRET";

// A decimal port from 1 to 65535, nothing else.
std::optional<uint16_t> ParseEnginePort(std::wstring_view text);

// Connects to the runner and opens with the secret; null when no runner
// answers on the port. When the runner goes away later, the engine asks the
// main window to quit, as the application has ended.
std::unique_ptr<ViewController> CreateLoopbackViewController(uint16_t port, const loopback::Secret &secret,
                                                             int width, int height, const EngineProject &project);

// Reads the port and the secret from the environment once, and takes the
// secret out of it, so that programs the host starts (a browser, say) do not
// inherit it.
ViewControllerFactory LoopbackViewControllerFactory();
