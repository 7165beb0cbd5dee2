/*
 * Translates between the sounds and their stored names by scanning one table in both directions,
 * so a name written by one function is read back by the other as the same sound.
 */
#include "domain/models/windows_alert_sound.h"

#include <array>
#include <utility>

namespace {
// In declaration order, which is also the order names are tried in.
constexpr std::array<std::pair<WindowsAlertSound, const char *>, 3> kNames{{
    {WindowsAlertSound::system, "system"},
    {WindowsAlertSound::shortAzan, "shortAzan"},
    {WindowsAlertSound::silent, "silent"},
}};
} // namespace

QString windowsAlertSoundName(WindowsAlertSound sound)
{
    for (const auto &[value, name] : kNames) {
        if (value == sound)
            return QString::fromLatin1(name);
    }
    // Reached only by a value without a row in the table, such as one cast from an integer.
    return QStringLiteral("system");
}

std::optional<WindowsAlertSound> windowsAlertSoundFromName(const QString &name)
{
    for (const auto &[value, text] : kNames) {
        // Case counts: "shortazan" matches no row and gives nothing.
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}
