#pragma once

#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include "utils/clock.h"
#include "utils/ordered_variant_map.h"

class ServiceLocator;

// Counters of the user's activity in the box "activity_tracker", each moved
// once from the preference of the same name that older installations kept.
// The counters feed the achievements: every raise but an app open re-runs the
// achievement check. Holds no state; store failures reach the caller.
//
// A raise reads and writes its counter with no wait in between, so raises
// started together all count.
class ActivityTrackerRepository {
public:
    // The locator gives the achievement checker that a raise re-runs (looked
    // up at that moment, so the counters can exist before it).
    explicit ActivityTrackerRepository(ServiceLocator *locator = nullptr,
                                       const Clock &clock = SystemClock::instance());
    virtual ~ActivityTrackerRepository() = default;

    int getAppOpenCount() const;
    int getPerfectDaysCount() const;
    int getFajrCount() const;
    int getWidgetUsedCount() const;
    int getQiblaUsedCount() const;
    int getTasbihCyclesCount() const;
    int getDuaReadCount() const;
    int getHadithReadCount() const;
    // Distinct books opened in the reader.
    int getBooksOpenedCount() const;

    // One more application start; no achievement is re-checked for it.
    QCoro::Task<> incrementAppOpenCount();
    QCoro::Task<> incrementPerfectDays();
    QCoro::Task<> incrementFajrCount();
    QCoro::Task<> incrementQiblaUsed();
    QCoro::Task<> incrementTasbihCycles();
    QCoro::Task<> incrementDuaRead();
    QCoro::Task<> incrementHadithRead();
    // Never below 0; no re-check.
    QCoro::Task<> decrementPerfectDays();
    QCoro::Task<> decrementFajrCount();
    // Counts a book the first time it is opened.
    QCoro::Task<> recordBookOpened(QString bookId);

    // The first day of use, fixed on the first call.
    QDateTime getInstallDate();
    // Whole 24-hour spans since then.
    int getDaysSinceInstall();
    // "hadithRead", "duaRead", "tasbihCycles", "booksOpened", "qiblaUsed",
    // "widgetUsed", "fajrCount", "perfectDays", "appOpens", "daysSinceInstall".
    OrderedVariantMap getAllActivityStats();

private:
    // The box's value, or once the legacy preference of the same name (0 when
    // absent) copied into the box.
    qint64 _getOrMigrateInt(const QString &key) const;
    void _saveInt(const QString &key, qint64 value) const;
    QCoro::Task<> raise(QString key);
    QCoro::Task<> lower(QString key);
    QCoro::Task<> _recheckAchievements();

    ServiceLocator *m_locator;
    const Clock &m_clock;
};
