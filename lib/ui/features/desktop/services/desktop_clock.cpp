#include "ui/features/desktop/services/desktop_clock.h"

#include "engine/display_map_keys.h"
#include "ui/features/desktop/services/widget_data_channel.h"
#include "utils/desktop_date_format.h"
#include "utils/shared_stores.h"

DesktopClock &DesktopClock::instance()
{
    static DesktopClock clock;
    return clock;
}

void DesktopClock::apply(bool use24)
{
    if (m_use24 == use24)
        return;
    m_use24 = use24;
    emit use24Changed();
}

QCoro::Task<> DesktopClock::send(bool use24)
{
    const std::string_view value = use24 ? display_map::kClock24h : display_map::kClock12h;
    QCoro::Task<> saving = WidgetDataChannel::save({{displayKey(display_map::kTimeFormat24h), displayKey(value)}});
    co_await std::move(saving);
}

QCoro::Task<> DesktopClock::load()
{
    const bool use24 = sharedPreferences().getBool(kPreferenceKey).value_or(false);
    instance().apply(use24);
    QCoro::Task<> sending = send(use24);
    co_await std::move(sending);
}

QCoro::Task<> DesktopClock::set(bool use24)
{
    instance().apply(use24);
    sharedPreferences().setBool(kPreferenceKey, use24);
    QCoro::Task<> sending = send(use24);
    co_await std::move(sending);
}

QString DesktopClock::time(const QDateTime &dateTime)
{
    return DesktopDateFormat::format(dateTime.toLocalTime(), use24() ? u"HH:mm" : u"h:mm a");
}

QString DesktopClock::hm(const QDateTime &dateTime)
{
    return DesktopDateFormat::format(dateTime.toLocalTime(), use24() ? u"HH:mm" : u"h:mm");
}

QString DesktopClock::meridiem(const QDateTime &dateTime)
{
    if (use24())
        return {};
    return DesktopDateFormat::format(dateTime.toLocalTime(), u"a");
}

#include "moc_desktop_clock.cpp"
