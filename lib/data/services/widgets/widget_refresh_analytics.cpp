// The analytics figures of the widget refresh.

#include "data/services/widgets/widget_background_refresh.h"

#include <cmath>

#include "data/services/widgets/widget_update_service.h"
#include "domain/models/daily_prayers.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace widget_refresh {

namespace {

// Marks of the days from first to last, both included, from the history.
QCoro::Task<int> marksBetween(QDate first, QDate last)
{
    int sum = 0;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        QCoro::Task<QMap<QString, bool>> read = WidgetUpdateService::getPrayerCompletionForDate(day.startOfDay());
        const QMap<QString, bool> marks = co_await std::move(read);
        sum += daily_prayers::countMarked(marks);
    }
    co_return sum;
}

} // namespace

QCoro::Task<Analytics> _calculateAnalytics(PrayerStreak record, QDateTime now)
{
    Analytics result;
    try {
        const QDate today = now.toLocalTime().date();
        // Monday to Sunday; the days after today have no marks yet.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        QCoro::Task<int> week = marksBetween(monday, std::min(today, monday.addDays(6)));
        result.week = co_await std::move(week);
        QCoro::Task<int> month = marksBetween(QDate(today.year(), today.month(), 1), today);
        result.month = co_await std::move(month);
        QCoro::Task<int> last30 = marksBetween(today.addDays(-29), today);
        result.dailyAverage = double(co_await std::move(last30)) / 30.0;
        result.completionPercentage = int(std::lround(record.completedToday() / 5.0 * 100.0));
    } catch (...) {
        debugPrint(QStringLiteral("Error calculating analytics: ") + describeException(std::current_exception()));
        result = Analytics{};
    }
    co_return result;
}

} // namespace widget_refresh
