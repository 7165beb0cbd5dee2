/*
 * Builds the day panel's event list in one pass over the shown days. Tagged events and Hijri month
 * starts are added as they are met, while the white days are collected aside and put in front
 * afterwards. The start of the next month goes last. Days without a Hijri date add nothing.
 */
#include "calendar_month_events.h"

#include "ui/core/hijri_month_names.h"
#include "utils/desktop_date_format.h"

namespace {

const QString kBegins = QStringLiteral(" begins");

QString monthNameOf(const HijriDateInfo &hijri) { return hijriMonthName(hijri.month, hijri.monthName); }

} // namespace

QList<CalendarMonthEvent> _monthEvents(const QList<CalendarDay> &days, bool hijriMode)
{
    QList<CalendarMonthEvent> events;
    QList<CalendarDay> whiteDays;
    for (const CalendarDay &day : days) {
        if (!day.hijriDate)
            continue;
        const HijriDateInfo &hijri = *day.hijriDate;
        if (hijri.day >= 13 && hijri.day <= 15)
            whiteDays.append(day);
        // Fridays are every week; only the day's own events are listed.
        for (const QString &tag : hijriDayTags(hijri.month, hijri.day, false)) {
            // White days get a single joint entry below instead of one per day.
            if (tag == QLatin1String("White day"))
                continue;
            events.append({tag,
                           QStringLiteral("%1 %2 · %3")
                               .arg(hijri.day)
                               .arg(monthNameOf(hijri), DesktopDateFormat::format(day.date, u"EEE, d MMM")),
                           QStringLiteral("highlight")});
        }
        // Only a Gregorian view lists month starts from inside the range; in Hijri mode the next
        // month's start is added after the loop.
        if (!hijriMode && hijri.day == 1) {
            events.append({monthNameOf(hijri) + kBegins, DesktopDateFormat::format(day.date, u"EEE, d MMM"),
                           QStringLiteral("highlight")});
        }
    }

    // Exactly three collected days are required, so a range showing only the 14th and 15th gets no
    // entry. Every collected day has a Hijri date, which makes the dereference below valid.
    if (whiteDays.size() == 3) {
        const CalendarDay &first = whiteDays.first();
        events.prepend({QStringLiteral("Ayyām al-Bīḍ · White days"),
                        QStringLiteral("13\u201315 ") + monthNameOf(*first.hijriDate) + QStringLiteral(" · ")
                            + DesktopDateFormat::format(first.date, u"d MMM") + QStringLiteral("\u2013")
                            + DesktopDateFormat::format(whiteDays.last().date, u"d MMM"),
                        QStringLiteral("positive")});
    }

    if (hijriMode && !days.isEmpty() && days.last().hijriDate) {
        const int month = days.last().hijriDate->month;
        // Month 12 is followed by month 1; a month out of range names Muharram.
        const int next = month >= 1 && month <= 12 ? month % 12 + 1 : 1;
        // The start is dated the day after the last shown day, so the list has to end with the
        // Hijri month's last day.
        events.append({hijriMonthNames().at(next - 1) + kBegins,
                       DesktopDateFormat::format(days.last().date.addDays(1), u"EEEE, d MMM"),
                       QStringLiteral("highlight")});
    }
    return events;
}

#include "moc_calendar_month_events.cpp"
