/*
 * Turns a Hijri date into the text entries of a desktop widget. The numbers come from the date,
 * the names from HijriAlmanac and a local table, the next event from an almanac set to the same
 * date, and the moon figures from the day alone. Both branches fill the same keys, so a map made
 * without a date blanks what an earlier one had set.
 */
#include "ui/features/desktop/services/hijri_widget_data.h"

#include <cmath>
#include <numbers>

#include "engine/display_map_keys.h"
#include "ui/features/desktop/services/hijri_almanac.h"

namespace {

QString arabicMonthName(int month)
{
    static const char16_t *const kNames[] = {
        u"محرم", u"صفر",  u"ربيع الأول", u"ربيع الآخر", u"جمادى الأولى", u"جمادى الآخرة",
        u"رجب",  u"شعبان", u"رمضان",      u"شوال",       u"ذو القعدة",    u"ذو الحجة",
    };
    return month >= 1 && month <= 12 ? QString::fromUtf16(kNames[month - 1]) : QString();
}

// The lit fraction of the moon on a day of the Hijri month, from the mean
// synodic month of 29.53 days.
double moonIllumination(int day) { return (1.0 - std::cos(2.0 * std::numbers::pi * day / 29.53)) / 2.0; }

} // namespace

DisplayMap hijriWidgetData(const std::optional<HijriDateInfo> &info, const QDateTime &now)
{
    using namespace display_map;
    if (!info) {
        DisplayMap blank;
        for (std::string_view key : {kHijriDay, kHijriMonth, kHijriMonthName, kHijriMonthAr, kHijriYear,
                                     kMoonIllumination, kMoonWaxing, kNextEventTitle, kNextEventDays})
            blank.append({displayKey(key), QString()});
        return blank;
    }
    const int day = info->day;
    const int month = info->month;
    const QString englishName = HijriAlmanac::monthName(month);
    // One entry means the next month's start, not an observance. A month outside 1 to 12 gives an
    // empty list and so empty event texts.
    const QList<AlmanacEvent> next = HijriAlmanac(now, day, month, info->year).upcoming(1);
    // The lit fraction has two decimals: day 7 gives "0.46" and day 15 "1.00", the last day that
    // counts as waxing.
    return {
        {displayKey(kHijriDay), QString::number(day)},
        {displayKey(kHijriMonth), QString::number(month)},
        {displayKey(kHijriMonthName), englishName.isEmpty() ? info->monthName : englishName},
        {displayKey(kHijriMonthAr), arabicMonthName(month)},
        {displayKey(kHijriYear), QString::number(info->year)},
        {displayKey(kMoonIllumination), QString::number(moonIllumination(day), 'f', 2)},
        {displayKey(kMoonWaxing), day <= 15 ? QStringLiteral("1") : QStringLiteral("0")},
        {displayKey(kNextEventTitle), next.isEmpty() ? QString() : next.first().title},
        {displayKey(kNextEventDays), next.isEmpty() ? QString() : QString::number(next.first().daysUntil)},
    };
}
