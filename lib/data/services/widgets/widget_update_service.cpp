/*
 * Keeps a per-day record of prayer flags in a box, and once per process copies an older JSON
 * preference into it. The public reads and the write await the migration first, then do their box
 * access without suspending. A write reads the day's map, changes one flag and puts the whole map
 * back. The two reads share readDay and differ only in whether a failure is logged and replaced by
 * unmarked flags or passed on.
 */
#include "data/services/widgets/widget_update_service.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "domain/models/daily_prayers.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/day_key.h"
#include "utils/shared_stores.h"

namespace {

const QString kHistoryBox = QStringLiteral("prayer_history");
const QString kLegacyKey = QStringLiteral("prayer_completion_history");

// Returned by reference so that the migration and the test reset change the same process-wide
// flag.
bool &migrationDone()
{
    static bool done = false;
    return done;
}

// A stored flag: true, or the number 1 as older entries held it.
bool storedFlag(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        // Comparing as double accepts 1 and 1.0 alike, whichever numeric type the entry was stored
        // with; 0, 2 or 0.5 count as unmarked.
        return value.toDouble() == 1.0;
    default:
        return false;
    }
}


} // namespace

void WidgetUpdateService::resetMigrationForTests() { migrationDone() = false; }

QCoro::Task<> WidgetUpdateService::ensureHistoryMigrated()
{
    // The migration has no wait inside, so the first caller finishes it before
    // any other caller can ask: every later call finds it done.
    if (migrationDone())
        co_return;
    // Set before the work, so a failed migration is logged once and not tried again in this
    // process. Since the failure is caught here, callers carry on with whatever the box holds.
    migrationDone() = true;
    try {
        migrateLegacyHistory();
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error migrating prayer history: ") + describeCurrentException());
    }
}

void WidgetUpdateService::migrateLegacyHistory()
{
    Box &history = sharedBox(kHistoryBox);
    // Entries already in the box win: the old preference is then not even read. It is not removed
    // after copying, so this test is what stops a later start from copying it over newer marks.
    if (!history.isEmpty())
        return;
    const std::optional<QString> legacy = sharedPreferences().getString(kLegacyKey);
    if (!legacy)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(legacy->toUtf8(), &error);
    // Text that does not parse gives a null document, so this one test covers both broken JSON and
    // a top level that is not an object.
    if (!document.isObject())
        throw std::runtime_error("the stored history is not a JSON object");
    const QJsonObject days = document.object();
    for (auto it = days.begin(); it != days.end(); ++it) {
        // A day whose value is not an object is skipped, and the remaining days are still copied.
        if (it.value().isObject())
            history.put(it.key(), it.value().toObject().toVariantMap());
    }
    CrashReporter::log(QStringLiteral("✅ Prayer history migration successful (%1 days)").arg(days.size()));
}

QMap<QString, bool> WidgetUpdateService::readDay(const QDateTime &date)
{
    const QVariant stored = sharedBox(kHistoryBox).get(dayKey(date));
    // An invalid value means the day was never written, which is an ordinary case and not a
    // failure.
    if (!stored.isValid())
        return daily_prayers::unmarked();
    QMap<QString, bool> flags;
    // The result holds just the names stored for that day; names missing from the entry are not
    // filled in as false.
    const QVariantMap map = stored.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        flags.insert(it.key(), storedFlag(it.value()));
    return flags;
}

QCoro::Task<> WidgetUpdateService::savePrayerCompletion(QString prayer, bool completed,
                                                        std::optional<QDateTime> forDate)
{
    co_await ensureHistoryMigrated();
    // The moment is reduced to its day key, so any time on a date addresses the same entry, and
    // without a date the clock is read here, after the migration.
    const QString key = dayKey(forDate.value_or(SystemClock::instance().now()));
    try {
        Box &history = sharedBox(kHistoryBox);
        QVariantMap day;
        const QVariant stored = history.get(key);
        if (stored.isValid()) {
            day = stored.toMap();
        } else {
            // A day's first write stores all the names, so marking "one" prayer leaves an entry
            // with the others explicitly false instead of absent.
            for (const QString &name : daily_prayers::names())
                day.insert(name, false);
        }
        day.insert(prayer, completed);
        history.put(key, day);
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error saving prayer completion: ") + describeCurrentException());
        throw;
    }
    CrashReporter::log(QStringLiteral("Prayer completion saved: %1 = %2 for %3")
                           .arg(prayer, completed ? QStringLiteral("true") : QStringLiteral("false"), key));
}

QCoro::Task<QMap<QString, bool>> WidgetUpdateService::getPrayerCompletionForDate(QDateTime date)
{
    co_await ensureHistoryMigrated();
    try {
        const QMap<QString, bool> flags = readDay(date);
        co_return flags;
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Error getting prayer completion for date: ") + describeCurrentException());
    }
    // After a failed read the caller gets the same answer as for a day never written; only the log
    // tells them apart.
    const QMap<QString, bool> none = daily_prayers::unmarked();
    co_return none;
}

QCoro::Task<QMap<QString, bool>> WidgetUpdateService::readPrayerCompletionForDate(QDateTime date)
{
    // The migration swallows its own errors, so an exception leaving this method comes from
    // reading the day.
    co_await ensureHistoryMigrated();
    const QMap<QString, bool> flags = readDay(date);
    co_return flags;
}
