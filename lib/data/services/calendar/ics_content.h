#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

#include "data/services/calendar/ics_budget.h"

// The parts of an iCalendar feed that busy time needs, as read from its
// content lines.
namespace ics {

// A wall time (the fields as written, no zone applied), kept in a UTC
// QDateTime so it compares and moves like a plain clock reading.
using Wall = QDateTime;

inline Wall wallOf(const QDate &date, const QTime &time) { return QDateTime(date, time, Qt::UTC); }

struct DateValue {
    Wall wall;
    bool utc = false;
    bool allDay = false;
    QString zoneId;
};

struct Prop {
    QString name;
    QHash<QString, QString> parameters;
    QString value;
};

struct Event {
    QString uid;
    std::optional<DateValue> start;
    std::optional<DateValue> end;
    std::optional<qint64> durationSeconds;
    std::optional<QString> rule;
    std::optional<DateValue> recurrenceId;
    QList<DateValue> excluded;
    bool cancelled = false;
    bool free = false;
};

struct Observance {
    std::optional<Wall> start;
    int offsetFrom = 0;
    int offsetTo = 0;
    std::optional<QString> rule;
};

struct Parsed {
    std::vector<Event> events;
    QHash<QString, QList<Observance>> zones;
};

// Stops reading lines when the budget's time runs out.
Parsed parse(const QByteArray &feed, const QByteArray &charset, Budget &budget);

} // namespace ics
