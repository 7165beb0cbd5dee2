/*
 * Flattens the active theme's dark and light desktop palettes into one ordered map of text values
 * and sends it to the host when it has changed. Each sync builds the map, joins it into a single
 * text and compares that with the text last confirmed and the text now being sent. Only a
 * confirmed send is remembered as delivered, so a failed one leaves the way open for the next
 * sync.
 */
#include "ui/features/desktop/services/appearance_sync.h"

#include "data/services/host_channels/host_channels.h"
#include "providers/theme_provider.h"
#include "ui/core/desktop_palette.h"

namespace {

struct RoleKey {
    const char *prefix;
    // A pointer to member, so that one table reads the same role from either palette.
    QColor DesktopPalette::*role;
};

// Each prefix is completed with "dark" or "light", as in "desktop_base_dark"; the order here is
// the order of the keys in the map.
const RoleKey kRoles[] = {
    {"desktop_base_", &DesktopPalette::base},           {"desktop_card_", &DesktopPalette::card},
    {"desktop_raised_", &DesktopPalette::raised},       {"desktop_text_", &DesktopPalette::text},
    {"desktop_text2_", &DesktopPalette::text2},         {"desktop_text3_", &DesktopPalette::text3},
    {"desktop_highlight_", &DesktopPalette::highlight}, {"desktop_on_highlight_", &DesktopPalette::onHighlight},
    {"desktop_positive_", &DesktopPalette::positive},
};

QString modeText(ThemeProvider::ThemeMode mode)
{
    switch (mode) {
    case ThemeProvider::Light:
        return QStringLiteral("light");
    case ThemeProvider::Dark:
        return QStringLiteral("dark");
    case ThemeProvider::System:
        break;
    }
    return QStringLiteral("system");
}

// Joins the map as "key=value;" in its own order, so equal maps give equal texts and one string
// comparison tells whether anything changed.
QString mapText(const OrderedVariantMap &map)
{
    QString text;
    for (const auto &[key, value] : map)
        text += key + QLatin1Char('=') + value.toString() + QLatin1Char(';');
    return text;
}

DisplayMap toDisplayMap(const OrderedVariantMap &map)
{
    DisplayMap display;
    for (const auto &[key, value] : map)
        display.append({key, value.toString()});
    return display;
}

} // namespace

AppearanceSync::AppearanceSync(Sender sender) : m_sender(std::move(sender)) {}

QString AppearanceSync::colorText(const QColor &color)
{
    // The mask drops the alpha byte and the zero padding keeps six digits: red 10, green 200, blue
    // 0 gives "0ac800".
    return QStringLiteral("%1").arg(color.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

OrderedVariantMap AppearanceSync::appearanceMap(const ThemeProvider &provider)
{
    const AppTheme &theme = provider.activeTheme();
    // Both variants are resolved whatever the current mode is, since the map carries the colours
    // of each.
    const DesktopPalette dark = DesktopPalette::resolve(true, theme.dark, theme.id);
    const DesktopPalette light = DesktopPalette::resolve(false, theme.light, theme.id);
    OrderedVariantMap map;
    map.insert(QStringLiteral("desktop_theme_id"), theme.id);
    map.insert(QStringLiteral("app_theme_mode"), modeText(provider.themeMode()));
    for (const auto &[word, palette] : {std::pair{"dark", &dark}, std::pair{"light", &light}})
        for (const RoleKey &role : kRoles)
            map.insert(QString::fromLatin1(role.prefix) + QString::fromLatin1(word), colorText(palette->*role.role));
    map.insert(QStringLiteral("accent_dark"), colorText(dark.positive));
    map.insert(QStringLiteral("accent_light"), colorText(light.positive));
    return map;
}

QCoro::Task<> AppearanceSync::sync(const ThemeProvider &provider)
{
    // Built before the first suspension, so the provider is not read again once the send is under
    // way.
    const OrderedVariantMap map = appearanceMap(provider);
    const QString text = mapText(map);
    // The same map already with the host, or on its way there.
    if (text == m_lastSent || text == m_sending || !m_sender)
        co_return;
    m_sending = text;
    bool delivered = false;
    try {
        // Both the call and the wait are inside the try, so an exception from either counts as not
        // delivered.
        auto sending = m_sender(toDisplayMap(map));
        delivered = co_await std::move(sending);
    } catch (...) {
        delivered = false;
    }
    // Another sync may have put its own text here during the wait; that mark must stay until its
    // own send ends.
    if (m_sending == text)
        m_sending.reset();
    if (delivered)
        m_lastSent = text;
}

AppearanceSync &AppearanceSync::shared()
{
    static AppearanceSync sync([](DisplayMap map) { return WindowsTrayChannel::updateAnswered(std::move(map)); });
    return sync;
}
