#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The calendar date a value shows in its own time base: its UTC date for a
// UTC value, its local date otherwise.
inline QDate shownDate(const QDateTime &value)
{
    return value.timeSpec() == Qt::UTC ? value.date() : value.toLocalTime().date();
}

// A calendar day as text, "2025-03-05": the key of the daily prayer history.
inline QString dayKey(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }
inline QString dayKey(const QDateTime &value) { return dayKey(shownDate(value)); }
