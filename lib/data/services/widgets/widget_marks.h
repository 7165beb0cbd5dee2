#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>

class WidgetStorage;

namespace widget_marks {

// "prayer_fajr_completed" for "Fajr": the widget's flag of a prayer.
QString flagKey(const QString &prayer);
// Whether a value read back from the widget's storage marks a prayer: only a
// boolean true does (a text such as "yes" or "1" is no mark: the storage is
// shared with the widget's own code and holds what it wrote).
bool isMark(const QVariant &stored);
// The day key ("2026-03-05") that the five flags describe.
inline const QString kMarksDateKey = QStringLiteral("prayer_marks_date");
// The time (epoch milliseconds) of the streak record the five flags were
// computed from: its last mark or rollover. A writer that read the record
// before a newer mark neither replaces the newer flags nor, on the import,
// undoes the mark.
inline const QString kMarksAsOfKey = QStringLiteral("prayer_marks_as_of");

// The stamp of a record dated by this time.
qint64 stampOf(const QDateTime &recordTime);

// Writes the five flags (a prayer missing from the marks is false) in prayer
// order, the day they describe and their stamp, together, unless the storage
// holds flags of a newer record. beforeFlag, when given, first runs for each
// prayer in order. True when written; the first failure reaches the caller.
QCoro::Task<bool> write(WidgetStorage &storage, QMap<QString, bool> marks, QDate day, QDateTime recordTime,
                        std::function<void(const QString &prayer)> beforeFlag = {});

} // namespace widget_marks
