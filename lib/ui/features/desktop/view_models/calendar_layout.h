#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How the calendar shares its width between the month grid and the day panel.
struct CalendarLayout {
    double panelWidth = 320;
    double gap = 24;
    // Grid columns narrower than 64: numbers shrink and tags become dots.
    bool compact = false;

    friend bool operator==(const CalendarLayout &, const CalendarLayout &) = default;
};

// One label of the weekday header row.
struct CalendarWeekday {
    Q_GADGET
    QML_VALUE_TYPE(calendarWeekday)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool friday MEMBER friday CONSTANT)

public:
    QString label;
    bool friday = false;

    bool operator==(const CalendarWeekday &) const = default;
};

namespace CalendarLayoutRules {

// The minimum width of a grid column before the grid turns compact.
inline constexpr double kMinColumn = 64;

CalendarLayout layoutFor(double width);
// Small numbers and no chips: a compact grid, or rows lower than a column's
// minimum.
bool isTight(bool compact, double cellHeight);
// Sunday first; single letters when compact, else upper-cased short names.
QList<CalendarWeekday> weekdays(bool compact);

} // namespace CalendarLayoutRules
