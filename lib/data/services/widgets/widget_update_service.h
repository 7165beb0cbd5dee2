#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <optional>

// The daily prayer history in the box "prayer_history": one entry per day key
// ("2025-03-05") with the five prayers' flags. (The writers of the phone
// home-screen widgets will join these routines.)
//
// Every member first makes sure that the history of older installations has
// been moved out of the preference "prayer_completion_history", once per
// process.
class WidgetUpdateService {
public:
    WidgetUpdateService() = delete;

    // Sets one flag of one day (now when no day is given), keeping the day's
    // other flags. The read and the write of the entry have no wait between
    // them, so two calls for one day never lose each other's flag. A failure
    // leaves a breadcrumb and reaches the caller: a mark must not look saved
    // when it is not.
    static QCoro::Task<> savePrayerCompletion(QString prayer, bool completed,
                                              std::optional<QDateTime> forDate = std::nullopt);
    // The flags of the day of any moment; the five names unmarked for a day
    // never written or when the history cannot be read (with a breadcrumb).
    static QCoro::Task<QMap<QString, bool>> getPrayerCompletionForDate(QDateTime date);
    // The same, but a history that cannot be read fails: for callers that
    // must not take an unreadable day for an unmarked one.
    static QCoro::Task<QMap<QString, bool>> readPrayerCompletionForDate(QDateTime date);
    static QCoro::Task<> ensureHistoryMigrated();

    // Tests only: each test opens a new store, which the process-wide
    // migration has not seen.
    static void resetMigrationForTests();

private:
    static QMap<QString, bool> readDay(const QDateTime &date);
    static void migrateLegacyHistory();
};
