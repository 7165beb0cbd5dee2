/*
 * Pushes the streak record out to the preferences and the widget storage, and carries a mark made
 * on a widget back into the record. Such a mark passes the window check and the streak repository,
 * then asks the application's screens to refresh, and ends in the same push that can also be
 * called on its own. The steps read the record afresh instead of handing it along, so the widget
 * ends up with what the record says. Each step catches and logs its own failures, which keeps a
 * failed refresh or push from being taken for a failed mark.
 */
#include "data/services/widgets/prayer_widget_sync.h"

#include <stdexcept>

#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/services/refresh_service.h"
#include "data/services/widgets/widget_marks.h"
#include "data/services/widgets/widget_storage.h"
#include "domain/models/daily_prayers.h"
#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/iso_date_time.h"
#include "utils/ordered_json.h"
#include "utils/shared_stores.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

QString syncBoolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Turns a refused write into an exception, so the caller's catch block handles it like any other
// failure.
void setFlag(Preferences &preferences, const QString &key, bool value)
{
    if (!preferences.setBool(key, value))
        throw std::runtime_error("the preference " + key.toStdString() + " could not be written");
}

// QMap iterates in key order, so the text is alphabetical, not in prayer order: Fajr true and Asr
// false give "{Asr: false, Fajr: true}", and an empty map gives "{}".
QString marksText(const QMap<QString, bool> &marks)
{
    QStringList entries;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        entries << it.key() + QStringLiteral(": ") + syncBoolText(it.value());
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

// The preferences and the clock are held without ownership: both must outlive this object and any
// task it has started.
PrayerWidgetSync::PrayerWidgetSync(std::shared_ptr<WidgetStorage> storage, std::shared_ptr<StreakRepository> streaks,
                                   std::shared_ptr<PrayerWindowRepository> windows, Preferences *preferences,
                                   const Clock &clock)
    : m_storage(std::move(storage)), m_streaks(std::move(streaks)), m_windows(std::move(windows)),
      m_preferences(preferences), m_clock(clock)
{
}

Preferences &PrayerWidgetSync::preferences() const { return m_preferences ? *m_preferences : sharedPreferences(); }

// Compares the calendar dates as the values carry them, without converting zones, so both must be
// in the same zone: 23:59 and 00:01 are two minutes apart yet on different days.
bool PrayerWidgetSync::_isSameDay(const QDateTime &a, const QDateTime &b) { return a.date() == b.date(); }

QCoro::Task<> PrayerWidgetSync::syncToWidget()
{
    try {
        Preferences &store = preferences();
        // One read supplies everything written below, so the keys of a push agree with each other.
        const PrayerStreak record = co_await m_streaks->getPrayerStreak();
        const QString streakJson = ordered_json::write(record.toJson());

        OrderedVariantMap data;
        // Here every prayer gets an entry, false when the record has none, unlike the separate
        // preferences set further down.
        for (const QString &prayer : daily_prayers::names())
            data.insert(QStringLiteral("prayer_") + prayer, record.todayPrayers.value(prayer, false));
        data.insert(QStringLiteral("current_streak"), record.currentStreak);
        data.insert(QStringLiteral("longest_streak"), record.longestStreak);
        // A string holding JSON, not a nested object: the native side decodes it twice.
        data.insert(QStringLiteral("streak_data"), streakJson);
        if (!store.setString(QStringLiteral("prayer_widget_data"), ordered_json::write(data)))
            throw std::runtime_error("the preference prayer_widget_data could not be written");

        const std::pair<QString, QVariant> streakKeys[] = {
            {QStringLiteral("current_streak"), record.currentStreak},
            {QStringLiteral("longest_streak"), record.longestStreak},
            {QStringLiteral("streak_data"), streakJson},
            {QStringLiteral("prayer_streak"), record.currentStreak},
        };
        // The writes run one after another; the first that throws skips the remaining keys and the
        // flags, and what was written before it stays.
        for (const auto &[key, value] : streakKeys) {
            QCoro::Task<> write = m_storage->saveWidgetData(key, value);
            co_await std::move(write);
        }

        // Only the prayers the record holds get their preference; the widget
        // gets all five flags and their day.
        const QMap<QString, bool> marks = record.todayPrayers;
        // The callback runs before the storage is asked, so the preferences are set even when the
        // flags are then turned down for newer ones. It holds references to store and marks, which
        // live in this coroutine's frame until the await below is over.
        QCoro::Task<bool> flags = widget_marks::write(*m_storage, marks, m_clock.now().toLocalTime().date(),
                                                      record.lastPrayerDate, [&store, &marks](const QString &prayer) {
                                                          if (marks.contains(prayer))
                                                              setFlag(store, QStringLiteral("prayer_") + prayer,
                                                                      marks.value(prayer));
                                                      });
        if (!co_await std::move(flags))
            CrashReporter::log(QStringLiteral("📱 The widget already shows newer marks; its flags are kept"));
        CrashReporter::log(QStringLiteral("✅ Widget synced: streak %1, %2 of 5 prayers today")
                               .arg(record.currentStreak)
                               .arg(record.completedToday()));
    } catch (...) {
        // The error stops here, so syncPrayerCompletionFromWidget does not undo a mark that the
        // record already holds because the push after it failed.
        CrashReporter::log(QStringLiteral("❌ Error syncing prayer completion to widget: ") + describeCurrentException());
    }
}

QCoro::Task<> PrayerWidgetSync::syncPrayerCompletionFromWidget(QString prayer, bool completed)
{
    CrashReporter::log(QStringLiteral("📱 Syncing prayer completion from widget: ") + prayer + QStringLiteral(" = ")
                       + syncBoolText(completed));
    // The preference keeps the prayer's spelling as given, while the widget's flag is lower case:
    // "Fajr" has "prayer_Fajr" here and "prayer_fajr_completed" there.
    const QString preferenceKey = QStringLiteral("prayer_") + prayer;
    try {
        // Only marking is checked against the prayer's window; taking a mark back is accepted at
        // any time.
        if (completed) {
            const PrayerWindowValidation validation = m_windows->canMarkPrayer(prayer, m_clock.now());
            const bool strict = m_windows->isStrictMode();
            // Both conditions are needed for a refusal: outside strict mode a mark that fails the
            // check still goes through. A refusal leaves the record alone and skips the screen
            // refresh and the push.
            if (!validation.canMark && strict) {
                CrashReporter::log(QStringLiteral("❌ Strict mode: Cannot mark prayer ") + prayer
                                   + QStringLiteral(". Reason: ") + validation.reason);
                setFlag(preferences(), preferenceKey, false);
                QCoro::Task<> restore = _restoreWidgetFlag(prayer);
                co_await std::move(restore);
                co_return;
            }
            QCoro::Task<> mark = m_streaks->markPrayerCompleted(prayer);
            co_await std::move(mark);
            CrashReporter::log(QStringLiteral("✅ Marked prayer ") + prayer + QStringLiteral(" as completed in app"));
        } else {
            QCoro::Task<> unmark = m_streaks->unmarkPrayerCompleted(prayer);
            co_await std::move(unmark);
            CrashReporter::log(QStringLiteral("✅ Unmarked prayer ") + prayer + QStringLiteral(" as completed in app"));
        }
        // Both calls read the record again, so they must come after the mark or unmark has
        // finished.
        co_await _refreshAppScreens();
        co_await syncToWidget();
        CrashReporter::log(QStringLiteral("✅ Prayer completion synced from widget for ") + prayer + QStringLiteral(": ")
                           + syncBoolText(completed));
        // Leaves before the code below, which is reached only after a failure.
        co_return;
    } catch (...) {
        // A co_await is not allowed inside a catch block, so the handler only logs and the putting
        // back happens after it.
        CrashReporter::log(QStringLiteral("❌ Error syncing prayer completion from widget: ") + describeCurrentException());
    }
    // A failed mark sets the preference to false, a failed unmark to true. The separate try block
    // lets the widget's flag be restored even when this write fails too.
    try {
        setFlag(preferences(), preferenceKey, !completed);
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error reverting widget state: ") + describeCurrentException());
    }
    // The preference was simply inverted, but the flag takes whatever the record holds.
    QCoro::Task<> restore = _restoreWidgetFlag(prayer);
    co_await std::move(restore);
}

QCoro::Task<> PrayerWidgetSync::_restoreWidgetFlag(QString prayer)
{
    try {
        const PrayerStreak record = co_await m_streaks->getPrayerStreak();
        // Writes this one flag alone, leaving the day key and the stamp of the flags as they are.
        QCoro::Task<> write =
            m_storage->saveWidgetData(widget_marks::flagKey(prayer), record.todayPrayers.value(prayer, false));
        co_await std::move(write);
    } catch (...) {
        CrashReporter::log(QStringLiteral("⚠️ The widget's mark of ") + prayer
                           + QStringLiteral(" could not be set back: ") + describeCurrentException());
    }
}

QCoro::Task<> PrayerWidgetSync::_refreshAppScreens()
{
    // By now the record has changed, so a failed refresh is logged and not passed on; otherwise
    // the caller would revert a mark that was made.
    try {
        RefreshService &refresh = RefreshService::instance();
        for (const char *name : {"analytics", "progress", "home"})
            refresh.triggerRefresh(QString::fromLatin1(name));
        CrashReporter::log(QStringLiteral("🔄 App screens asked to refresh after a widget mark"));
        co_await _verifyStreakData();
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error refreshing app screens: ") + describeCurrentException());
    }
}

// Only reads the record and logs it.
QCoro::Task<> PrayerWidgetSync::_verifyStreakData()
{
    try {
        const PrayerStreak record = co_await m_streaks->getPrayerStreak();
        const QDateTime now = m_clock.now().toLocalTime();
        CrashReporter::log(QStringLiteral("📊 Streak after the widget sync:"));
        CrashReporter::log(QStringLiteral("   Current streak: ") + QString::number(record.currentStreak));
        CrashReporter::log(QStringLiteral("   Longest streak: ") + QString::number(record.longestStreak));
        CrashReporter::log(QStringLiteral("   Last prayer date: ") + iso_date_time::write(record.lastPrayerDate));
        CrashReporter::log(QStringLiteral("   Today prayers: ") + marksText(record.todayPrayers));
        // Both times are made local first because _isSameDay does not convert: a mark at 20:00 UTC
        // belongs to the next day, 01:30, at UTC+5:30.
        CrashReporter::log(QStringLiteral("   Is new day: ")
                           + syncBoolText(!_isSameDay(record.lastPrayerDate.toLocalTime(), now)));
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error verifying streak data: ") + describeCurrentException());
    }
}
