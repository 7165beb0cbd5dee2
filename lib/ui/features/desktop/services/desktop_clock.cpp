/*
 * Keeps one process-wide flag for 24-hour or 12-hour times and formats local times by it. load()
 * and set() both put the flag in use first and then await send(), which passes the choice on
 * through WidgetDataChannel; set() also writes the preference that load() reads. The formatting
 * methods look at the flag at each call, so a text made earlier stays in the old format until its
 * reader reacts to use24Changed and asks again.
 */
#include "ui/features/desktop/services/desktop_clock.h"

#include "engine/display_map_keys.h"
#include "ui/features/desktop/services/widget_data_channel.h"
#include "utils/desktop_date_format.h"
#include "utils/shared_stores.h"

namespace {

constexpr char16_t kTime24[] = u"HH:mm";
constexpr char16_t kTime12[] = u"h:mm a";
// This pattern, a space and kDayHalf together spell kTime12; if one changes alone, hm() and
// meridiem() no longer add up to time().
constexpr char16_t kDigits12[] = u"h:mm";
constexpr char16_t kDayHalf[] = u"a";

} // namespace

DesktopClock &DesktopClock::instance()
{
    static DesktopClock clock;
    return clock;
}

void DesktopClock::apply(bool use24)
{
    // An unchanged value emits nothing: with no stored preference, load() is silent on a fresh
    // clock, whose flag already starts as false.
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

QStringList DesktopClock::formats()
{
    // Both formats: the stored one is read only as the shell starts.
    return {QString::fromUtf16(kTime24), QString::fromUtf16(kTime12), QString::fromUtf16(kDigits12),
            QString::fromUtf16(kDayHalf)};
}

QString DesktopClock::time(const QDateTime &dateTime)
{
    return DesktopDateFormat::format(dateTime.toLocalTime(), use24() ? kTime24 : kTime12);
}

QString DesktopClock::hm(const QDateTime &dateTime)
{
    return DesktopDateFormat::format(dateTime.toLocalTime(), use24() ? kTime24 : kDigits12);
}

QString DesktopClock::meridiem(const QDateTime &dateTime)
{
    if (use24())
        return {};
    return DesktopDateFormat::format(dateTime.toLocalTime(), kDayHalf);
}

#include "moc_desktop_clock.cpp"
