#pragma once

#include <optional>
#include <string>
#include <string_view>

class DesktopEnvironment;

// An error reply of a host channel: its code and message.
struct ChannelError {
    std::string code;
    std::string message;
};

// The short adhan clip in the executable's asset folder; absent when the path
// names no folder.
std::optional<std::wstring> AzanClipPath(std::wstring_view executablePath);

// Starts the clip without waiting for it, cutting off a sound still playing;
// the error to answer when the clip cannot be found or played.
std::optional<ChannelError> PlayAzanClip(DesktopEnvironment &environment);

// Stops any sound the process plays.
void StopAzanClip(DesktopEnvironment &environment);
