/*
 * Picks the occasion for a day from its Hijri date and its Gregorian weekday, the first match in a
 * fixed order winning. The two occasions defined here are function-local statics, built on first
 * use and returned by reference, while of() returns a copy.
 */
#include "ui/features/calendars/view_models/hijri_day_event.h"

namespace HijriDayEvent {

// The collections are named, not numbered: a number that cannot be checked
// here would only look authoritative.
const IslamicEvent &laylatAlQadr()
{
    static const IslamicEvent event{QStringLiteral("Laylat al-Qadr (Potential)"),
                                    QStringLiteral("Night of Decree, better than 1000 months. Search for it in the "
                                                   "odd nights of the last 10 days (Sahih al-Bukhari)."),
                                    QColor(0xFF673AB7), true, false};
    return event;
}

const IslamicEvent &friday()
{
    static const IslamicEvent event{QStringLiteral("Jumu'ah (Friday)"),
                                    QStringLiteral("The best day on which the sun has risen. Contains an hour where "
                                                   "du'a is accepted (Sahih Muslim)."),
                                    QColor(0xFF3F51B5), true, true};
    return event;
}

std::optional<IslamicEvent> of(const HijriDateInfo &hijri, QDate gregorian)
{
    // A key without a fixed event yields a null pointer and falls through to the rules below.
    if (const IslamicEvent *fixed = IslamicEventsData::fixedEvents().value(IslamicEventMap::key(hijri.month, hijri.day)))
        return *fixed;
    // Days 21, 23, 25, 27 and 29 pass; day 22 fails the remainder test but can still count as a
    // Friday.
    if (hijri.month == 9 && hijri.day >= 21 && hijri.day % 2 == 1)
        return laylatAlQadr();
    if (gregorian.dayOfWeek() == Qt::Friday)
        return friday();
    return std::nullopt;
}

} // namespace HijriDayEvent
