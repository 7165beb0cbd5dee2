/*
 * Holds the calendar's sizing rules as free functions without state: the panel width and gap for a
 * page width, the compact and tight tests, and the weekday labels.
 */
#include "calendar_layout.h"

namespace CalendarLayoutRules {

CalendarLayout layoutFor(double width)
{
    CalendarLayout layout;
    if (width >= 860) {
        layout.panelWidth = 320;
        layout.gap = 24;
    } else if (width >= 600) {
        layout.panelWidth = 260;
        layout.gap = 16;
    } else {
        layout.panelWidth = 220;
        layout.gap = 16;
    }
    // Seven columns share what the panel and gap leave. In the middle band 724 gives (724 - 260 -
    // 16) / 7 = 64, not compact, while 600 gives about 46, compact.
    layout.compact = (width - layout.panelWidth - layout.gap) / 7 < kMinColumn;
    return layout;
}

bool isTight(bool compact, double cellHeight) { return compact || cellHeight < kMinColumn; }

QList<CalendarWeekday> weekdays(bool compact)
{
    static const char *const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QList<CalendarWeekday> list;
    for (const char *name : names) {
        const QString label = QString::fromLatin1(name);
        // Friday is tested on the original label, as the shortened or upper-cased one would not
        // match.
        list.append({compact ? label.left(1) : label.toUpper(), label == QLatin1String("Fri")});
    }
    return list;
}

} // namespace CalendarLayoutRules

#include "moc_calendar_layout.cpp"
