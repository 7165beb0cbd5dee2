#pragma once

#include <QColor>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

#include "ui/features/desktop/services/windows_tray_channel.h"
#include "utils/ordered_variant_map.h"

class ThemeProvider;

// Keeps the host's copy of the desktop colours (tray flyout, floating
// widgets) current: the appearance map of the active theme, sent on the tray
// channel's "update" whenever it differs from the last one the host took.
class AppearanceSync {
public:
    // Sends a display map; true only when the host answered with success.
    using Sender = std::function<QCoro::Task<bool>(DisplayMap)>;

    explicit AppearanceSync(Sender sender);

    // The 22 keys in their fixed order: the theme id, the mode, nine roles
    // for dark then for light, then the two accents.
    static OrderedVariantMap appearanceMap(const ThemeProvider &provider);
    // Six lower-case hex digits of the colour's RGB, alpha dropped.
    static QString colorText(const QColor &color);

    // Sends the provider's map unless the host already has it. A map counts
    // as sent only once the host confirms it, so a failed send is repeated at
    // the next sync.
    QCoro::Task<> sync(const ThemeProvider &provider);

    // The process's sync over the tray channel.
    static AppearanceSync &shared();

private:
    Sender m_sender;
    std::optional<QString> m_lastSent;
    std::optional<QString> m_sending;
};
