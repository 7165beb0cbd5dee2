#pragma once

#include <QString>

#include <optional>

// What a desktop prayer toast sounds like.
enum class WindowsAlertSound {
    // The toast plays the Windows default sound.
    system,
    // Prayer toasts are silent and the host plays the short azan clip.
    shortAzan,
    // Every toast is silent.
    silent,
};

// The stored name of a sound ("system", "shortAzan", "silent").
QString windowsAlertSoundName(WindowsAlertSound sound);
// The sound of that exact name, else nothing.
std::optional<WindowsAlertSound> windowsAlertSoundFromName(const QString &name);
