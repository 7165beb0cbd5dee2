#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "domain/models/prayer_day_map.h"
#include "domain/models/prayer_streak.h"
#include "home_day.h"
#include "home_present.h"
#include "home_sky_state.h"
#include "home_statistics.h"
#include "utils/timer_driver.h"

class Clock;
class Preferences;
class ServiceLocator;

// The state behind the phone home screen and its sky: the place, today and
// the eight days after it, up to seven past days that may still be marked,
// the streak, the rest days, the completion history of the last 112 days,
// and a one-second clock that counts down to the next prayer or sunrise.
// Marks go through the prayer-tracking repositories and come back as a
// MarkResult. Each load writes "prayer_times_cache", from which the prayer
// windows take today's times.
//
// Two loads may overlap (a change of city during a resume load): only the
// latest started assigns anything, so the older can never end with the old
// city's days. The clock starts a new load when the local date moves past
// today's day, so a home left open overnight never compares yesterday's
// marks with today's record.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString city READ city NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    Q_PROPERTY(QList<HomeDay> days READ days NOTIFY changed)
    Q_PROPERTY(QList<HomeDay> pastDays READ pastDays NOTIFY changed)
    Q_PROPERTY(int currentStreak READ currentStreak NOTIFY changed)
    Q_PROPERTY(int longestStreak READ longestStreak NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(bool currentWindowOpen READ currentWindowOpen NOTIFY changed)
    Q_PROPERTY(QString nextName READ nextName NOTIFY changed)
    Q_PROPERTY(QDateTime nextTime READ nextTimeValue NOTIFY changed)
    Q_PROPERTY(bool nextIsSunrise READ nextIsSunrise NOTIFY changed)
    // Milliseconds to the next event at the last tick.
    Q_PROPERTY(qint64 countdown READ countdownMs NOTIFY changed)
    Q_PROPERTY(int skyState READ skyStateValue NOTIFY changed)
    Q_PROPERTY(double sunProgress READ sunProgress NOTIFY changed)
    Q_PROPERTY(bool inCycleToday READ inCycleToday NOTIFY changed)
    Q_PROPERTY(QVariantMap dailyCounts READ dailyCountsValue NOTIFY changed)
    Q_PROPERTY(QStringList cycleDayKeys READ cycleDayKeysValue NOTIFY changed)
    Q_PROPERTY(QVariantMap prayerCounts30 READ prayerCounts30Value NOTIFY changed)
    Q_PROPERTY(QList<double> weekdayAverages READ weekdayAverages NOTIFY changed)
    Q_PROPERTY(bool windowClosingSoon READ windowClosingSoon NOTIFY changed)
    Q_PROPERTY(QString nextPrayerDisplay READ nextPrayerDisplay NOTIFY changed)
    Q_PROPERTY(double completion30 READ completion30 NOTIFY changed)
    Q_PROPERTY(int weeklyTrend READ weeklyTrend NOTIFY changed)
    Q_PROPERTY(QString bestWeekday READ bestWeekday NOTIFY changed)
    Q_PROPERTY(QString weakestPrayer READ weakestPrayer NOTIFY changed)
    Q_PROPERTY(QString strongestPrayer READ strongestPrayer NOTIFY changed)
    Q_PROPERTY(bool hasInsights READ hasInsights NOTIFY changed)

public:
    using DayFetcher = std::function<QCoro::Task<PrayerDayMap>(QString city, QString country, QDate date)>;

    // Every member left empty takes the process's own.
    struct Dependencies {
        ServiceLocator *locator = nullptr;
        Clock *clock = nullptr;
        TimerDriver *timers = nullptr;
        // Left empty: the located PrayerTimesRepository.
        DayFetcher fetchDay;
    };

    struct IqamahCountdown {
        QString label;
        std::chrono::seconds remaining{0};
    };

    explicit HomeViewModel(QObject *parent = nullptr);
    explicit HomeViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~HomeViewModel() override;

    // The full load; never fails (a failure lands in error).
    QCoro::Task<> load();
    // Starts a load and leaves it running (for QML).
    Q_INVOKABLE void reload();
    QCoro::Task<MarkResult> toggleMark(int slotIndex);
    QCoro::Task<MarkResult> togglePastMark(int pastDayIndex, int slotIndex);
    // The same for QML: the result comes back through markFinished.
    Q_INVOKABLE void requestToggleMark(int slotIndex);
    Q_INVOKABLE void requestTogglePastMark(int pastDayIndex, int slotIndex);
    Q_INVOKABLE bool isPastMarkable(int pastDayIndex) const;

    // Umm al-Qura: day, English month name and year; empty outside the table.
    static QString hijriLabel(QDate date);
    // "2025-03-05", the year unpadded.
    static QString dayKey(QDate date);
    // A day's times as prayer_times_cache holds them: "2025-03-01T05:07:00.000".
    static QString cacheTime(const QDateTime &time);
    // The prayer_times_cache text of a day, or nothing when a time is missing.
    static std::optional<QString> prayerTimesCacheText(const HomeDay &day);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    // The failure as the user is told it; empty when there is none.
    QString userErrorText() const { return m_userError.value_or(QString()); }
    QString city() const { return m_city; }
    QString country() const { return m_country; }
    const QList<HomeDay> &days() const { return m_days; }
    const QList<HomeDay> &pastDays() const { return m_pastDays; }
    int currentStreak() const { return m_currentStreak; }
    int longestStreak() const { return m_longestStreak; }
    int currentIndex() const { return m_currentIndex; }
    bool currentWindowOpen() const { return m_currentWindowOpen; }
    QString nextName() const { return m_nextName; }
    const std::optional<QDateTime> &nextTime() const { return m_nextTime; }
    bool nextIsSunrise() const { return m_nextIsSunrise; }
    std::chrono::milliseconds countdown() const { return m_countdown; }
    HomeSkyState skyState() const { return m_skyState; }
    double sunProgress() const { return m_sunProgress; }
    bool inCycleToday() const { return m_inCycleToday; }
    const QMap<QString, int> &dailyCounts() const { return m_statistics.dailyCounts; }
    const QSet<QString> &cycleDayKeys() const { return m_cycleDayKeys; }
    const QMap<QString, int> &prayerCounts30() const { return m_statistics.prayerCounts30; }
    QList<double> weekdayAverages() const { return m_statistics.weekdayAverages; }

    bool windowClosingSoon() const;
    std::optional<IqamahCountdown> iqamahCountdown() const;
    QString nextPrayerDisplay() const;
    double completion30() const;
    int weeklyTrend() const;
    QString bestWeekday() const;
    QString weakestPrayer() const;
    QString strongestPrayer() const;
    bool hasInsights() const;

    // Ends the clock; nothing runs after it.
    void dispose();
    // Moves with every change but the one-second countdown's: what is worked
    // out from the rest need not be worked out again while it stays.
    quint64 revision() const { return m_revision; }

signals:
    void changed();
    void markFinished(const MarkResult &result);

private:
    QDateTime nextTimeValue() const { return m_nextTime.value_or(QDateTime()); }
    qint64 countdownMs() const { return m_countdown.count(); }
    int skyStateValue() const { return int(m_skyState); }
    QVariantMap dailyCountsValue() const;
    QStringList cycleDayKeysValue() const;
    QVariantMap prayerCounts30Value() const;

    QDateTime now() const;
    QDate today() const { return now().date(); }
    void announce()
    {
        ++m_revision;
        emit changed();
    }
    bool isCurrent(quint64 generation) const { return !m_disposed && generation == m_generation; }
    QCoro::Task<> runLoad(quint64 generation);
    QCoro::Task<> loadRestDays(quint64 generation);
    QCoro::Task<std::optional<HomeStatistics>> loadStatistics(PrayerStreak streak);
    QCoro::Task<std::optional<QList<HomeDay>>> loadDays(quint64 generation, QMap<QString, bool> todayMarks);
    // Up to seven days before first that have a history record.
    QCoro::Task<QList<HomeDay>> loadPastDays(QDate first);
    // Yesterday, with its marks, while its Isha (after midnight on short
    // summer nights) is still ahead: its prayers are the ones being prayed.
    QCoro::Task<std::optional<HomeDay>> lateEvening(QString city, QString country, QDate calendarDay);
    // The date whose prayers hold `at`: the first loaded day while its
    // evening runs past midnight, else at's date.
    QDate dayInForce(const QDateTime &at) const;
    // Drops the days, the windows' cache and the alert plan of a place that
    // is no longer the chosen one.
    void forgetOtherPlace();
    // Starts the phone's alert plan for the stored place, not awaited.
    void planAlerts(bool force);
    QCoro::Task<PrayerDayMap> fetchDay(QString city, QString country, QDate date);
    void writePrayerTimesCache(const HomeDay &day) const;
    void schedule(const HomeDay &day);
    void recomputeNow();
    void startTicker();
    void armTick(qint64 nowMs);
    void tick(const QDateTime &at, qint64 atMs);
    QCoro::Task<> refreshToday();
    QCoro::Task<> refreshPastDay(QDate date);
    static HomeDay withMarks(const HomeDay &day, const QMap<QString, bool> &marks);

    ServiceLocator *m_locator;
    Clock *m_clock;
    TimerDriver *m_timers;
    DayFetcher m_fetchDay;

    bool m_isLoading = true;
    std::optional<QString> m_error;
    std::optional<QString> m_userError;
    QString m_city;
    QString m_country;
    // The place the held days are of.
    QString m_daysCity;
    QString m_daysCountry;
    QList<HomeDay> m_days;
    QList<HomeDay> m_pastDays;
    int m_currentStreak = 0;
    int m_longestStreak = 0;
    int m_currentIndex = -1;
    bool m_currentWindowOpen = true;
    QString m_nextName = QStringLiteral("Fajr");
    std::optional<QDateTime> m_nextTime;
    // m_nextTime in milliseconds since the epoch: the tick compares and
    // subtracts without asking the zone files for the local time again.
    qint64 m_nextMs = 0;
    bool m_nextIsSunrise = false;
    std::chrono::milliseconds m_countdown{0};
    HomeSkyState m_skyState = HomeSkyState::dhuhr;
    double m_sunProgress = 0.46;
    bool m_inCycleToday = false;
    QSet<QString> m_cycleDayKeys;
    HomeStatistics m_statistics;

    quint64 m_generation = 0;
    quint64 m_revision = 0;
    bool m_disposed = false;
    bool m_tickerRunning = false;
    TimerDriver::TimerId m_tick = 0;
    // The date a new day's reload was last started for by the clock.
    QDate m_reloadedFor;
};
