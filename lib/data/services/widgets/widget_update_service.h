#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class Preferences;
class WidgetStorage;

// The daily prayer history in the box "prayer_history": one entry per day key
// ("2025-03-05") with the five prayers' flags; and two writers of the phone's
// home-screen widget storage, the tasbih state and a week of prayer times.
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

    // The tasbih counter's state, to the preferences and then the widget
    // storage: the count and target given, the session and dhikr as stored
    // ("SubhanAllah" when there is none). Never fails; the storage defaults
    // to the locator's.
    static QCoro::Task<> updateTasbihWidget(qint64 count, qint64 target);
    static QCoro::Task<> updateTasbihWidget(qint64 count, qint64 target, std::shared_ptr<WidgetStorage> storage,
                                            Preferences &preferences);
    // Seven calendar days of prayer instants from now's date, as
    // "prayer_times_lookahead" in the preferences and then the widget
    // storage: each day from the day cache, else calculated from the stored
    // coordinates with the user's method and Asr school; a day that cannot be
    // built is left out, and with no day nothing is written. Only a failing
    // preference write reaches the caller.
    static QCoro::Task<> writePrayerTimesLookahead(QDateTime now, Preferences &preferences);
    static QCoro::Task<> writePrayerTimesLookahead(QDateTime now, Preferences &preferences,
                                                   std::shared_ptr<WidgetStorage> storage);

    // Tests only: each test opens a new store, which the process-wide
    // migration has not seen.
    static void resetMigrationForTests();

private:
    static QMap<QString, bool> readDay(const QDateTime &date);
    static void migrateLegacyHistory();
};
