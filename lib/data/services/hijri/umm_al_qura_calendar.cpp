/*
 * Converts dates between the two calendars by table lookup. Gregorian dates become a count of days
 * since 1970-01-01, the unit of the table's startDay, and a binary search finds the month holding
 * that day. Hijri dates go the other way through findMonth, which computes the month's place in
 * the table. Both directions rely on the months being in order and without gaps. A date outside
 * the table throws HijriRangeError and is never extrapolated.
 */
#include "data/services/hijri/umm_al_qura_calendar.h"

#include "data/services/hijri/umm_al_qura_table.h"

#include <algorithm>
#include <array>

namespace {

using namespace std::chrono;

// QDate counts Julian Day Numbers; 1970-01-01 is JDN 2440588.
constexpr qint64 kUnixEpochJulianDayNumber = 2440588;

// Needs a valid date: an invalid QDate reports the smallest qint64 as its Julian day, and the
// subtraction would overflow.
sys_days toSysDays(QDate date)
{
    return sys_days{days{date.toJulianDay() - kUnixEpochJulianDayNumber}};
}

QDate toQDate(qint64 daysSinceEpoch)
{
    return QDate::fromJulianDay(daysSinceEpoch + kUnixEpochJulianDayNumber);
}

QString isoText(sys_days day)
{
    return toQDate(day.time_since_epoch().count()).toString(Qt::ISODate);
}

[[noreturn]] void throwOutOfTable(const QString &what)
{
    const auto months = ummAlQuraMonths();
    const UmmAlQuraMonth &last = months.back();
    // The first arg call fills %1 to %3 in one pass, and each later call fills the lowest marker
    // left, so the calls must stay in the order of the numbers.
    throw HijriRangeError(QStringLiteral("%1 is outside the Umm al-Qura table (%2 to %3, %4/%5 to %6/%7 AH)")
                              .arg(what, toQDate(months.front().startDay).toString(Qt::ISODate),
                                   toQDate(last.startDay + last.length - 1).toString(Qt::ISODate))
                              .arg(months.front().month)
                              .arg(months.front().year)
                              .arg(last.month)
                              .arg(last.year)
                              .toStdString());
}

// The table has a row for every month, so the index is the number of months since the first row.
// With 1/1356 first, 9/1357 gives 1 * 12 + 8 = 20. Null means the month is not in the table.
const UmmAlQuraMonth *findMonth(int year, int month)
{
    const auto months = ummAlQuraMonths();
    // Checked before the index is computed, because month 13 of 1356 would otherwise land on row
    // 12, which is 1/1357.
    if (month < 1 || month > 12)
        return nullptr;
    const long index = (long(year) - months.front().year) * 12 + (month - months.front().month);
    if (index < 0 || index >= long(months.size()))
        return nullptr;
    return &months[std::size_t(index)];
}

} // namespace

UmmAlQuraDate UmmAlQuraCalendar::fromGregorian(sys_days day)
{
    const auto months = ummAlQuraMonths();
    const long count = day.time_since_epoch().count();
    const UmmAlQuraMonth &last = months.back();
    // startDay + length is the first day after the last month, so that day is already out of
    // range.
    if (count < months.front().startDay || count >= long(last.startDay) + last.length)
        throwOutOfTable(isoText(day));
    // The last month starting on or before the day.
    const auto next = std::upper_bound(months.begin(), months.end(), count,
                                       [](long value, const UmmAlQuraMonth &m) { return value < m.startDay; });
    // The range check guarantees that the first month starts on or before the day, so next is
    // never begin(). For a day in the last month next is end(), and the step back still gives a
    // row.
    const UmmAlQuraMonth &month = *(next - 1);
    return {month.year, month.month, int(count - month.startDay) + 1};
}

UmmAlQuraDate UmmAlQuraCalendar::fromGregorian(QDate date)
{
    if (!date.isValid())
        throw HijriRangeError("An invalid Gregorian date has no Hijri date");
    return fromGregorian(toSysDays(date));
}

QDate UmmAlQuraCalendar::toGregorian(const UmmAlQuraDate &date)
{
    const UmmAlQuraMonth *month = findMonth(date.year, date.month);
    const QString text = QStringLiteral("%1/%2/%3 AH").arg(date.day).arg(date.month).arg(date.year);
    if (!month)
        throwOutOfTable(text);
    // The length comes from the table row, so day 30 of a 29-day month throws and does not roll
    // over into the next month.
    if (date.day < 1 || date.day > month->length)
        throw HijriRangeError(QStringLiteral("%1 does not exist: that month has %2 days")
                                  .arg(text)
                                  .arg(month->length)
                                  .toStdString());
    return toQDate(month->startDay + date.day - 1);
}

int UmmAlQuraCalendar::monthLength(int year, int month)
{
    const UmmAlQuraMonth *found = findMonth(year, month);
    if (!found)
        throwOutOfTable(QStringLiteral("%1/%2 AH").arg(month).arg(year));
    return found->length;
}

QDate UmmAlQuraCalendar::firstDate()
{
    return toQDate(ummAlQuraMonths().front().startDay);
}

QDate UmmAlQuraCalendar::lastDate()
{
    const UmmAlQuraMonth &last = ummAlQuraMonths().back();
    return toQDate(last.startDay + last.length - 1);
}

QString UmmAlQuraCalendar::monthName(int month)
{
    static const std::array<QString, 12> names = {
        QStringLiteral("Muharram"),        QStringLiteral("Safar"),
        QStringLiteral("Rabi' Al-Awwal"),  QStringLiteral("Rabi' Al-Thani"),
        QStringLiteral("Jumada Al-Awwal"), QStringLiteral("Jumada Al-Thani"),
        QStringLiteral("Rajab"),           QStringLiteral("Sha'aban"),
        QStringLiteral("Ramadan"),         QStringLiteral("Shawwal"),
        QStringLiteral("Dhu Al-Qi'dah"),   QStringLiteral("Dhu Al-Hijjah"),
    };
    if (month < 1 || month > 12)
        return {};
    return names[std::size_t(month - 1)];
}
