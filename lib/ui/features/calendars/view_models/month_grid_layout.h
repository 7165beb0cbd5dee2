#pragma once

#include <QDate>

// Monday-first month grids: the blanks before the first day and the weeks
// the month needs.
namespace MonthGridLayout {

inline QDate firstOfMonth(QDate day) { return QDate(day.year(), day.month(), 1); }

// Monday 0 … Sunday 6.
inline int leadingBlanks(QDate month) { return firstOfMonth(month).dayOfWeek() - 1; }

inline int rows(QDate month) { return (leadingBlanks(month) + month.daysInMonth() + 6) / 7; }

// The day of the month in a cell, or 0 for a blank.
inline int dayInCell(QDate month, int cell)
{
    const int day = cell - leadingBlanks(month) + 1;
    return day >= 1 && day <= month.daysInMonth() ? day : 0;
}

} // namespace MonthGridLayout
