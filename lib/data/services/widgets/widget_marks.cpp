/*
 * Builds the flags and their day key as one list and hands it to the storage in a single call with
 * the record's stamp, so the flags and the day they describe are accepted or turned down together.
 */
#include "data/services/widgets/widget_marks.h"

#include "data/services/widgets/widget_storage.h"
#include "domain/models/daily_prayers.h"
#include "utils/day_key.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace widget_marks {

bool isMark(const QVariant &stored) { return stored.metaType().id() == QMetaType::Bool && stored.toBool(); }

QString flagKey(const QString &prayer)
{
    return QStringLiteral("prayer_") + prayer.toLower() + QStringLiteral("_completed");
}

// An undated record gets 0, so it counts as older than any record dated after the start of 1970.
qint64 stampOf(const QDateTime &recordTime) { return recordTime.isValid() ? recordTime.toMSecsSinceEpoch() : 0; }

QCoro::Task<bool> write(WidgetStorage &storage, QMap<QString, bool> marks, QDate day, QDateTime recordTime,
                        std::function<void(const QString &prayer)> beforeFlag)
{
    QList<std::pair<QString, QVariant>> values;
    for (const QString &prayer : daily_prayers::names()) {
        // Runs while the list is still being built, so an exception from it leaves the widget
        // storage untouched.
        if (beforeFlag)
            beforeFlag(prayer);
        values.append({flagKey(prayer), marks.value(prayer, false)});
    }
    values.append({kMarksDateKey, dayKey(day)});
    QCoro::Task<bool> writing = storage.saveWidgetDataUnlessNewer(values, kMarksAsOfKey, stampOf(recordTime));
    const bool written = co_await std::move(writing);
    co_return written;
}

} // namespace widget_marks
