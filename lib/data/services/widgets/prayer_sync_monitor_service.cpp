/*
 * Brings marks from the widget storage into the application through the sync service, in two
 * passes. The first applies the single last tick and clears its keys; the second compares the
 * day's flags with the streak record and applies the differences, or has the application's marks
 * sent to the widget when the flags are older. Each pass logs its own failures, so an error in the
 * first does not stop the second.
 */
#include "data/services/widgets/prayer_sync_monitor_service.h"

#include "data/repositories/streak_repository.h"
#include "data/services/widgets/prayer_widget_sync_service.h"
#include "data/services/widgets/widget_marks.h"
#include "data/services/widgets/widget_storage.h"
#include "domain/models/daily_prayers.h"
#include "utils/crash_reporter.h"
#include "utils/day_key.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

PrayerSyncMonitorService::PrayerSyncMonitorService(std::shared_ptr<WidgetStorage> storage,
                                                   std::shared_ptr<PrayerWidgetSyncService> sync,
                                                   std::shared_ptr<StreakRepository> streaks, const Clock &clock)
    : m_storage(std::move(storage)), m_sync(std::move(sync)), m_streaks(std::move(streaks)), m_clock(clock)
{
}

QCoro::Task<> PrayerSyncMonitorService::checkPendingSync()
{
    CrashReporter::log(QStringLiteral("📱 Checking for prayer marks made on the widget"));
    // The tick goes first, so that the comparison after it reads a record in which the tick has
    // already been applied.
    co_await _checkForPrayerSync();
    co_await _syncFromNativeSharedPrefs();
}

QCoro::Task<> PrayerSyncMonitorService::_checkForPrayerSync()
{
    QVariant name;
    QVariant completed;
    QVariant stamp;
    try {
        QCoro::Task<QVariant> readName = m_storage->getWidgetData(QStringLiteral("last_prayer_sync"));
        name = co_await std::move(readName);
        QCoro::Task<QVariant> readCompleted = m_storage->getWidgetData(QStringLiteral("last_prayer_completed"));
        completed = co_await std::move(readCompleted);
        QCoro::Task<QVariant> readStamp = m_storage->getWidgetData(QStringLiteral("last_sync_timestamp"));
        stamp = co_await std::move(readStamp);
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error checking for prayer sync: ") + describeCurrentException());
        co_return;
    }
    // An empty name or stamp is what the clearing below leaves behind, so a tick already handled
    // ends here without a message.
    if (!name.isValid() || name.toString().isEmpty() || !completed.isValid() || !stamp.isValid()
        || stamp.toString().isEmpty())
        co_return;

    try {
        bool ok = false;
        const qint64 time = stamp.toString().trimmed().toLongLong(&ok);
        // The throw leaves the tick neither applied nor cleared, so the next check meets it again.
        if (!ok)
            throw std::invalid_argument("the tick's time stamp is not a decimal integer");
        const QString prayer = name.toString();
        const bool marked = widget_marks::isMark(completed);
        // Name and time together identify a tick: the same prayer ticked at another time is a new
        // one. The mark itself is not part of it.
        const QString tick = prayer + QLatin1Char('_') + QString::number(time);
        if (m_lastTick == tick)
            co_return;
        CrashReporter::log(QStringLiteral("📱 Processing prayer sync from widget: ") + prayer + QStringLiteral(" = ")
                           + boolText(marked));
        if (!m_sync)
            throw std::runtime_error("no widget sync service");
        QCoro::Task<> apply = m_sync->syncPrayerCompletionFromWidget(prayer, marked);
        co_await std::move(apply);
        // Set after applying, so a failed application is tried again at the next check, and before
        // clearing, so a failed clearing does not cause a second application.
        m_lastTick = tick;
        // The name is cleared first: once it is empty, the test above stops a later check, even in
        // a new process, should the other two writes fail.
        QCoro::Task<> clearName = m_storage->saveWidgetData(QStringLiteral("last_prayer_sync"), QString());
        co_await std::move(clearName);
        QCoro::Task<> clearStamp = m_storage->saveWidgetData(QStringLiteral("last_sync_timestamp"), QString());
        co_await std::move(clearStamp);
        QCoro::Task<> clearFlag = m_storage->saveWidgetData(QStringLiteral("last_prayer_completed"), false);
        co_await std::move(clearFlag);
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error parsing timestamp: ") + describeCurrentException());
    }
}

QCoro::Task<> PrayerSyncMonitorService::_syncFromNativeSharedPrefs()
{
    try {
        QCoro::Task<QVariant> readDate = m_storage->getWidgetData(widget_marks::kMarksDateKey);
        const QVariant marksDate = co_await std::move(readDate);
        // The type is tested too, because toString would also turn a stored number into text.
        if (marksDate.metaType().id() != QMetaType::QString || marksDate.toString() != dayKey(m_clock.now()))
            co_return;
        QCoro::Task<QVariant> readStamp = m_storage->getWidgetData(widget_marks::kMarksAsOfKey);
        const QVariant stamp = co_await std::move(readStamp);
        // Without a stamp the age of the flags is unknown, so they are not compared at all.
        const std::optional<qint64> asOf = WidgetStorage::stampOf(stamp);
        if (!asOf)
            co_return;
        // All five are read before any is applied: applying one rewrites the
        // widget's flags from the application's record.
        QMap<QString, bool> widgetMarks;
        for (const QString &prayer : daily_prayers::names()) {
            QCoro::Task<QVariant> read = m_storage->getWidgetData(widget_marks::flagKey(prayer));
            const QVariant stored = co_await std::move(read);
            widgetMarks.insert(prayer, widget_marks::isMark(stored));
        }
        const PrayerStreak record = co_await m_streaks->getPrayerStreak();
        QStringList differing;
        for (const QString &prayer : daily_prayers::names()) {
            // A prayer absent from today's record counts as unmarked, so it differs only if the
            // widget shows it marked.
            if (widgetMarks.value(prayer) != record.todayPrayers.value(prayer, false))
                differing << prayer;
        }
        if (differing.isEmpty())
            co_return;
        // The service is needed only once there is a difference, so its absence goes unnoticed
        // while both sides agree.
        if (!m_sync)
            throw std::runtime_error("no widget sync service");
        // Flags computed from a record older than the application's last
        // mark (a background refresh that read the streak just before it)
        // would undo that mark: the widget is shown the application's marks
        // instead.
        if (*asOf < widget_marks::stampOf(record.lastPrayerDate)) {
            CrashReporter::log(QStringLiteral("📱 The widget's marks predate the app's last change; the app's stay"));
            co_await m_sync->syncToWidget();
            co_return;
        }
        for (const QString &prayer : std::as_const(differing)) {
            const bool widget = widgetMarks.value(prayer);
            // Only prayers on which the two sides disagree are listed, so the application's mark
            // is the opposite of the widget's.
            CrashReporter::log(QStringLiteral("📱 Sync mismatch for %1: native=%2, app=%3")
                                   .arg(prayer, boolText(widget), boolText(!widget)));
            // Applied one at a time: a failure keeps the marks already applied and skips the rest,
            // which the next check can compare afresh.
            QCoro::Task<> apply = m_sync->syncPrayerCompletionFromWidget(prayer, widget);
            co_await std::move(apply);
        }
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error syncing prayer marks from the widget: ") + describeCurrentException());
    }
}
