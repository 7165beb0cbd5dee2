#include "data/services/widgets/widget_marks.h"

#include "data/services/widgets/widget_storage.h"
#include "domain/models/daily_prayers.h"
#include "utils/day_key.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace widget_marks {

QString flagKey(const QString &prayer)
{
    return QStringLiteral("prayer_") + prayer.toLower() + QStringLiteral("_completed");
}

QCoro::Task<> write(WidgetStorage &storage, QMap<QString, bool> marks, QDate day,
                    std::function<void(const QString &prayer)> beforeFlag)
{
    for (const QString &prayer : daily_prayers::names()) {
        if (beforeFlag)
            beforeFlag(prayer);
        QCoro::Task<> flag = storage.saveWidgetData(flagKey(prayer), marks.value(prayer, false));
        co_await std::move(flag);
    }
    QCoro::Task<> date = storage.saveWidgetData(kMarksDateKey, dayKey(day));
    co_await std::move(date);
}

} // namespace widget_marks
