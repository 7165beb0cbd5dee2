#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class PluginRegistrar;

// A second instance hands its command line to the running one with
// WM_COPYDATA; the running instance's app-links plugin passes it to the
// application on this channel as the method "forwardedCommandLine" with the
// text (UTF-8) as argument. The application treats it as an incoming link.
inline constexpr char kAppLinksPluginName[] = "app_links";
inline constexpr char kAppLinksChannel[] = "com.yarrowbyte.miqvera/app_links";
inline constexpr char kForwardedCommandLineMethod[] = "forwardedCommandLine";
inline constexpr ULONG_PTR kForwardedCommandLineTag = 0x4C43514D; // "MQCL"
// Windows limits a command line to 32,767 UTF-16 units; nothing longer can
// come from a real second instance.
inline constexpr size_t kMaxForwardedCommandLineUnits = 32767;

// Sends the command line to the running instance's main window; false when it
// was not taken (refused, or the window did not answer in time).
bool ForwardCommandLine(HWND runningMainWindow, std::wstring_view commandLine);

// The forwarded command line as UTF-8, or nothing when the data is not one:
// another tag, more than the limit, an odd byte count, a zero unit or text
// that is not valid UTF-16. Any local process can send WM_COPYDATA, so the
// data is checked and stays text.
std::optional<std::string> ReadForwardedCommandLine(const COPYDATASTRUCT &data);

void RegisterAppLinksPlugin(PluginRegistrar &registrar);
