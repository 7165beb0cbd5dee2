#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/features/desktop/view_models/calendar_day.h"

// One entry of the day panel's list of the month's events. The dot's colour
// is a desktop palette role name.
struct CalendarMonthEvent {
    Q_GADGET
    QML_VALUE_TYPE(calendarMonthEvent)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString color MEMBER color CONSTANT)

public:
    QString title;
    QString detail;
    QString color;

    bool operator==(const CalendarMonthEvent &) const = default;
};

// The shown month's events: the white days first (when all three are shown),
// each day's authentic events, in Gregorian mode the first day of each Hijri
// month, and in Hijri mode the start of the next month last.
QList<CalendarMonthEvent> _monthEvents(const QList<CalendarDay> &days, bool hijriMode);
