#include "today_text.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/features/desktop/services/desktop_clock.h"

namespace TodayText {

QString span(std::chrono::milliseconds duration)
{
    // Both truncate towards zero, so a negative span under an hour is 0m.
    const qint64 hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    if (hours != 0) {
        const qint64 rest = ((minutes % 60) + 60) % 60;
        return QStringLiteral("%1h %2m").arg(hours).arg(rest, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1m").arg(std::clamp<qint64>(minutes, 0, 59));
}

QString hms(qint64 seconds)
{
    // Written out by hand: it is made every second, and three QString::arg
    // calls cost more than the rest of the second's text work.
    seconds = std::max<qint64>(seconds, 0);
    char16_t text[32];
    qsizetype end = std::size(text);
    auto put = [&text, &end](qint64 value, int least) {
        for (int digits = 0; digits < least || value > 0; ++digits, value /= 10)
            text[--end] = char16_t(u'0' + value % 10);
    };
    put(seconds % 60, 2);
    text[--end] = u':';
    put((seconds % 3600) / 60, 2);
    text[--end] = u':';
    put(seconds / 3600, 2);
    return QString::fromUtf16(text + end, std::size(text) - end);
}

qint64 countdownSeconds(std::chrono::milliseconds countdown)
{
    constexpr qint64 kTenDays = 10 * 24 * 3600;
    return std::clamp<qint64>(std::chrono::duration_cast<std::chrono::seconds>(countdown).count(), 0, kTenDays);
}

QString withMeridiem(const QString &label, const QDateTime &time)
{
    const QString meridiem = DesktopClock::meridiem(time);
    return meridiem.isEmpty() ? label : label + QStringLiteral(" · ") + meridiem;
}

QString arabicPrayerName(const QString &name)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("Fajr"), QStringLiteral("الفجر")},     {QStringLiteral("Dhuhr"), QStringLiteral("الظهر")},
        {QStringLiteral("Jummah"), QStringLiteral("الجمعة")},  {QStringLiteral("Asr"), QStringLiteral("العصر")},
        {QStringLiteral("Maghrib"), QStringLiteral("المغرب")}, {QStringLiteral("Isha"), QStringLiteral("العشاء")},
    };
    return names.value(name);
}

int moonIllumination(int hijriDay)
{
    // The lit fraction (1 − cos φ) / 2 of the phase angle φ, the month taken
    // as one mean synodic month of 29.53 days.
    const double phase = 2 * std::numbers::pi * hijriDay / 29.53;
    return int(std::lround(100 * (1 - std::cos(phase)) / 2));
}

QString moonPhaseName(int day)
{
    if (day < 2 || day > 28)
        return QStringLiteral("New crescent");
    if (day <= 6)
        return QStringLiteral("Waxing crescent");
    if (day <= 8)
        return QStringLiteral("First quarter");
    if (day <= 13)
        return QStringLiteral("Waxing gibbous");
    if (day <= 16)
        return QStringLiteral("Full moon");
    if (day <= 21)
        return QStringLiteral("Waning gibbous");
    if (day <= 23)
        return QStringLiteral("Last quarter");
    return QStringLiteral("Waning crescent");
}

} // namespace TodayText
