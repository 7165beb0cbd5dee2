/*
 * Counts days from today's Hijri date to later ones and lists what comes next. daysUntil() walks
 * month by month over monthLength(); upcoming() uses it for the next month's start and the yearly
 * observances, and plusDays() turns the counts into Gregorian dates. The constructor's Gregorian
 * and Hijri dates must mean the same day, since one is the origin of the dates and the other of
 * the counts.
 */
#include "ui/features/desktop/services/hijri_almanac.h"

#include <QSet>

#include <algorithm>
#include <exception>
#include <utility>

#include "data/services/hijri/umm_al_qura_calendar.h"
#include "ui/core/hijri_month_names.h"
#include "ui/core/islamic_events_data.h"

namespace {

bool isMonth(int month) { return month >= 1 && month <= 12; }

} // namespace

HijriAlmanac::HijriAlmanac(QDateTime today, int hijriDay, int hijriMonth, int hijriYear)
    : m_today(std::move(today)), m_day(hijriDay), m_month(hijriMonth), m_year(hijriYear)
{
}

QString HijriAlmanac::monthName(int month)
{
    // The desktop pages' one list of English month names.
    return hijriMonthName(month, QString());
}

int HijriAlmanac::monthLength(int year, int month)
{
    try {
        return UmmAlQuraCalendar::monthLength(year, month);
    } catch (const std::exception &) {
        // Beyond the table every month counts as a full one.
        return 30;
    }
}

QDate HijriAlmanac::plusDays(int n) const { return m_today.date().addDays(n); }

std::optional<int> HijriAlmanac::daysUntil(int year, int month, int day) const
{
    // A month outside 1 to 12 has no place in the year; walking towards it
    // would never arrive.
    if (!isMonth(m_month) || !isMonth(month))
        return std::nullopt;
    if (year < m_year || (year == m_year && month < m_month))
        return std::nullopt;
    if (year == m_year && month == m_month) {
        if (day < m_day)
            return std::nullopt;
        return day - m_day;
    }
    // Days to the first of the next month, where the walk begins. From day 28 of a 30-day month
    // this is 3, and the 10th of the next month is then 3 + 10 - 1 = 12 days away.
    int total = monthLength(m_year, m_month) - m_day + 1;
    int walkedYear = m_year;
    int walkedMonth = m_month;
    auto step = [&]() {
        if (walkedMonth == 12) {
            walkedMonth = 1;
            ++walkedYear;
        } else {
            ++walkedMonth;
        }
    };
    step();
    // Pairs compare by year, then month, so month 1 of the next year follows month 12. The target
    // month's own length is not added, only its day.
    while (std::pair(walkedYear, walkedMonth) < std::pair(year, month)) {
        total += monthLength(walkedYear, walkedMonth);
        step();
    }
    return total + day - 1;
}

QList<AlmanacEvent> HijriAlmanac::upcoming(int count) const
{
    if (!isMonth(m_month) || count < 1)
        return {};
    const int nextMonth = m_month == 12 ? 1 : m_month + 1;
    const int nextMonthYear = m_month == 12 ? m_year + 1 : m_year;
    const int monthStartDays = daysUntil(nextMonthYear, nextMonth, 1).value_or(0);
    const AlmanacEvent monthStart{QStringLiteral("1 ") + monthName(nextMonth), plusDays(monthStartDays),
                                  monthStartDays, false};

    QList<AlmanacEvent> events;
    QSet<QString> taken;
    for (const auto &[key, event] : IslamicEventsData::fixedEvents()) {
        // A name found under several keys gives one entry, from the first key met.
        if (!event.isSunnah || event.isWeekly || taken.contains(event.name))
            continue;
        taken.insert(event.name);
        const QStringList parts = key.split(u'-');
        if (parts.size() != 2)
            continue;
        // Keys read month first: "9-1" is day 1 of month 9. A month that is not a number becomes
        // 0, for which daysUntil() finds nothing, and the entry is skipped.
        const int month = parts[0].toInt();
        const int day = parts[1].toInt();

        int yearUsed = m_year;
        std::optional<int> days = daysUntil(m_year, month, day);
        // An observance that has passed or falls today moves to the next year, so today's own is
        // not listed as coming.
        if (!days || *days == 0) {
            yearUsed = m_year + 1;
            days = daysUntil(yearUsed, month, day);
        }
        if (!days)
            continue;
        const QString title = event.name == QLatin1String("Ramadan Start")
                                  ? QStringLiteral("Ramadan %1 begins").arg(yearUsed)
                                  : event.name;
        events.append({title, plusDays(*days), *days, !(month == m_month && yearUsed == m_year)});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const AlmanacEvent &a, const AlmanacEvent &b) { return a.daysUntil < b.daysUntil; });
    // The month start already stands for its day, so an observance on that day is dropped: during
    // month 8 the entry for "9-1" goes.
    events.removeIf([&](const AlmanacEvent &e) { return e.daysUntil == monthStart.daysUntil; });

    // The month start leads even when an observance is nearer, and a count of 1 returns it alone.
    QList<AlmanacEvent> result{monthStart};
    for (const AlmanacEvent &event : std::as_const(events)) {
        if (result.size() >= count)
            break;
        result.append(event);
    }
    return result;
}

#include "moc_hijri_almanac.cpp"
