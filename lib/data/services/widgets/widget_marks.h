#pragma once

#include <QDate>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>

class WidgetStorage;

namespace widget_marks {

// "prayer_fajr_completed" for "Fajr": the widget's flag of a prayer.
QString flagKey(const QString &prayer);
// The day key ("2026-03-05") that the five flags describe.
inline const QString kMarksDateKey = QStringLiteral("prayer_marks_date");

// Writes the five flags (a prayer missing from the marks is false) in prayer
// order, then the day they describe. beforeFlag, when given, runs before each
// flag's write. The first failure reaches the caller.
QCoro::Task<> write(WidgetStorage &storage, QMap<QString, bool> marks, QDate day,
                    std::function<void(const QString &prayer)> beforeFlag = {});

} // namespace widget_marks
