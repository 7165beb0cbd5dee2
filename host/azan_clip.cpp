#include "azan_clip.h"

#include <windows.h>

#include <mmsystem.h>

#include "desktop_environment.h"
#include "engine_interface.h"

namespace {

// The classic MAX_PATH: a longer executable path is not looked for.
constexpr DWORD kPathCapacity = 260;

} // namespace

std::optional<std::wstring> AzanClipPath(std::wstring_view executablePath)
{
    const size_t separator = executablePath.find_last_of(L"\\/");
    if (separator == std::wstring_view::npos)
        return std::nullopt;
    return std::wstring(executablePath.substr(0, separator)) + L"\\data\\" + kAssetBundleFolder +
           L"\\assets\\sounds\\azan_short.wav";
}

std::optional<ChannelError> PlayAzanClip(DesktopEnvironment &environment)
{
    wchar_t path[kPathCapacity] = {};
    const DWORD length = environment.ExecutablePath(path, kPathCapacity);
    // A length of the whole buffer means the path was cut.
    if (length == 0 || length >= kPathCapacity)
        return ChannelError{"audio_path", "Could not locate the Miqvera executable"};
    const std::optional<std::wstring> clip = AzanClipPath(std::wstring_view(path, length));
    if (!clip)
        return ChannelError{"audio_path", "Could not locate the Azan sound"};
    // No default sound: a missing clip stays silent rather than beeping.
    if (!environment.PlaySoundFile(clip->c_str(), SND_FILENAME | SND_NODEFAULT | SND_ASYNC))
        return ChannelError{"audio_playback", "Windows could not play the Azan clip"};
    return std::nullopt;
}

void StopAzanClip(DesktopEnvironment &environment) { environment.PlaySoundFile(nullptr, 0); }
