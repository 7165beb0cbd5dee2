/*
 * Keeps the chosen format of the tray title and builds and sends the title's text. One
 * process-wide channel object holds the format in memory, and the shared preferences hold its id,
 * so a choice survives a restart once loadFormat has run. A change passes through apply, which
 * signals listeners. The text is built separately by menubarTitle from values the caller passes
 * in, then handed to the Windows tray.
 */
#include "ui/features/desktop/services/menubar_channel.h"

#include <array>
#include <utility>

#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/services/windows_tray_channel.h"
#include "utils/shared_stores.h"

namespace {

// The first entry doubles as the fallback of menubarTitleFormatId, so nameCountdown has to stay in
// front.
constexpr std::array<std::pair<MenubarTitleFormat, const char *>, 4> kIds{{
    {MenubarTitleFormat::nameCountdown, "name_countdown"},
    {MenubarTitleFormat::countdown, "countdown"},
    {MenubarTitleFormat::ring, "ring"},
    {MenubarTitleFormat::time, "time"},
}};

// "45m", "0m", "2h 5m", "1h 0m".
QString shortDuration(std::chrono::milliseconds duration)
{
    // Both casts drop the remainder: 125 minutes give 2 hours and 125 % 60 = 5, so "2h 5m", while
    // 59 minutes 59 seconds read "59m".
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count() % 60;
    if (hours < 1)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}

} // namespace

QString menubarTitleFormatId(MenubarTitleFormat format)
{
    for (const auto &[member, id] : kIds) {
        if (member == format)
            return QString::fromLatin1(id);
    }
    return QString::fromLatin1(kIds.front().second);
}

MenubarTitleFormat menubarTitleFormatFromId(const QString &id)
{
    for (const auto &[member, text] : kIds) {
        if (id == QLatin1String(text))
            return member;
    }
    return MenubarTitleFormat::nameCountdown;
}

MenubarChannel &MenubarChannel::instance()
{
    static MenubarChannel channel;
    return channel;
}

void MenubarChannel::apply(MenubarTitleFormat format)
{
    // Setting the same format again must not signal, so listeners hear real changes only.
    if (m_format == format)
        return;
    m_format = format;
    emit formatChanged();
}

void MenubarChannel::setFormat(MenubarTitleFormat format)
{
    // The format changes in memory first, so formatChanged listeners have run before the id is
    // written.
    instance().apply(format);
    sharedPreferences().setString(kFormatKey, menubarTitleFormatId(format));
}

QCoro::Task<> MenubarChannel::loadFormat()
{
    const std::optional<QString> id = sharedPreferences().getString(kFormatKey);
    // A missing id becomes an empty string, which matches no entry and so gives nameCountdown.
    instance().apply(menubarTitleFormatFromId(id.value_or(QString())));
    co_return;
}

QCoro::Task<> MenubarChannel::updateTitle(QString text, std::optional<double>)
{
    QCoro::Task<> sending = WindowsTrayChannel::title(std::move(text));
    co_await std::move(sending);
}

QString menubarTitle(MenubarTitleFormat format, const QString &name, const QDateTime &time,
                     std::chrono::milliseconds countdown)
{
    if (format == MenubarTitleFormat::time)
        return name + u' ' + DesktopClock::time(time);
    return name + QStringLiteral(" · ") + shortDuration(countdown);
}

#include "moc_menubar_channel.cpp"
