#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "domain/models/desktop_prayer_time.h"
#include "domain/models/desktop_reminder.h"
#include "domain/models/hijri_date_info.h"
#include "domain/models/high_latitude_rule.h"
#include "domain/models/prayer_day_map.h"
#include "domain/models/windows_prayer_alert.h"
#include "ui/features/desktop/view_models/today_alert_arming.h"
#include "ui/features/desktop/view_models/today_day_reading.h"
#include "ui/features/desktop/services/menubar_channel.h"
#include "ui/features/desktop/services/windows_tray_channel.h"
#include "utils/timer_driver.h"

class Clock;
class TodayAlerts;

// One of today's five prayers.
struct PrayerSlot {
    Q_GADGET
    QML_VALUE_TYPE(prayerSlot)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QDateTime time MEMBER time CONSTANT)
    Q_PROPERTY(bool passed MEMBER passed CONSTANT)

public:
    // "Fajr" … "Isha", also "Dhuhr" on a Friday.
    QString name;
    // Local, whole minutes.
    QDateTime time;
    // Earlier than the moment the slots were last brought up to date.
    bool passed = false;

    bool operator==(const PrayerSlot &) const = default;
};

// The desktop Today view and the application's one clock: today's prayers for
// the user's city, the next prayer and its countdown, re-armed alerts, and
// the display data the host's tray and widgets draw. A tick every second
// brings the countdown up to date, reloads the day when the date, the time
// zone or tomorrow's Fajr has come, re-arms the alerts after the wall clock
// jumped, and sends the host only what changed.
class TodayViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(bool needsCity READ needsCity NOTIFY changed)
    Q_PROPERTY(QString city READ city NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    // "slots" is a Qt keyword, so the list goes by prayerSlots.
    Q_PROPERTY(QList<PrayerSlot> prayerSlots READ prayerSlots NOTIFY changed)
    Q_PROPERTY(QString nextName READ nextName NOTIFY changed)
    Q_PROPERTY(QDateTime nextTime READ nextTimeValue NOTIFY changed)
    // Milliseconds to the next prayer at the last tick.
    Q_PROPERTY(qint64 countdown READ countdownMs NOTIFY countdownChanged)
    Q_PROPERTY(QDateTime sunrise READ sunriseValue NOTIFY changed)
    // {day, month, year, monthName}, or null.
    Q_PROPERTY(QVariant hijriInfo READ hijriInfoValue NOTIFY changed)
    Q_PROPERTY(bool isMorning READ isMorning NOTIFY changed)
    Q_PROPERTY(QString currentPrayer READ currentPrayerName NOTIFY changed)

public:
    using DayFetcher = std::function<QCoro::Task<PrayerDayMap>(QString city, QString country, QDate date)>;
    using HijriTextFunction = std::function<QCoro::Task<std::optional<QString>>(QDate date, QString country)>;
    using HijriDetailsFunction = std::function<QCoro::Task<std::optional<HijriDateInfo>>(QDate date, QString country)>;
    using ZoneSignature = std::function<QString(const QDateTime &)>;

    // Every member left empty takes the process's own.
    struct Dependencies {
        Clock *clock = nullptr;
        TimerDriver *timers = nullptr;
        ZoneSignature zoneSignature;
        DayFetcher fetchDay;
        HijriTextFunction hijriText;
        HijriDetailsFunction hijriDetails;
        // Left empty: the process's desktop alerts.
        std::shared_ptr<TodayAlerts> alerts;
    };

    // How long one day fetch may take before the load gives up on it.
    static constexpr std::chrono::seconds kDayFetchLimit{20};
    static constexpr std::chrono::seconds kFollowUpPlanLimit = TodayAlertArming::kFollowUpPlanLimit;

    // Why the last load failed, and for which place.
    struct LoadFailure {
        TodayDayReading::DayFailure kind = TodayDayReading::DayFailure::other;
        QString city;
        QString country;
    };

    explicit TodayViewModel(QObject *parent = nullptr);
    explicit TodayViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~TodayViewModel() override;

    // Starts a load and leaves it running (for QML and start-up).
    Q_INVOKABLE void load();
    // Loads and completes when the load ends; never fails (a failure lands in
    // error). When the day or zone changed during it, the load starts over by
    // itself and this completes at once.
    QCoro::Task<> loadAndWait();
    // Arms the prayer alerts and the planned reminders; completes once they
    // are armed. The smart follow-ups, which read the calendar, are fitted in
    // afterwards and re-arm the alerts when they are ready; a slow calendar
    // never holds the prayer alerts up.
    QCoro::Task<> refreshNotifications();
    // Back in the foreground: tick at once, reloading a failed day.
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    // The next prayer after now: the first later slot, else tomorrow's Fajr.
    static std::pair<QString, QDateTime>
    computeNext(const QList<PrayerSlot> &prayerSlots, const QDateTime &tomorrowFajr, const QDateTime &now);

    bool loading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    // Set exactly when error is.
    const std::optional<LoadFailure> &loadFailure() const { return m_failure; }
    bool needsCity() const { return m_needsCity; }
    QString city() const { return m_city; }
    QString country() const { return m_country; }
    QList<PrayerSlot> prayerSlots() const { return m_slots; }
    QString nextName() const { return m_nextName; }
    const std::optional<QDateTime> &nextTime() const { return m_nextTime; }
    std::chrono::milliseconds countdown() const { return m_countdown; }
    const std::optional<QDateTime> &sunrise() const { return m_sunrise; }
    const std::optional<HijriDateInfo> &hijriInfo() const { return m_hijriInfo; }
    // Today's times are those of the nearest latitude where the Sun rises and
    // sets (it does neither at the place today).
    bool followsNearestLatitude() const { return m_highLatitudeRule == kNearestLatitudeRule; }
    // The high-latitude rule today's times follow (high_latitude_rule.h), or
    // empty.
    const QString &highLatitudeRule() const { return m_highLatitudeRule; }
    // Between sunrise and Dhuhr, when no prayer is current.
    bool isMorning() const;
    // The last passed slot's name; nothing before Fajr and in the morning.
    std::optional<QString> currentPrayer() const;
    // The same two at a given moment, for a view that reads the whole page
    // from one instant.
    bool isMorningAt(const QDateTime &now) const;
    std::optional<QString> currentPrayerAt(const QDateTime &now) const;

    const QList<DesktopPrayerTime> &desktopPrayerTimes() const { return m_desktopPrayerTimes; }
    const QList<DesktopReminder> &reminders() const { return m_reminders; }
    const std::optional<QDateTime> &tomorrowFajr() const { return m_tomorrowFajr; }
    // Moves with every change but a tick that only moved the countdown, so a
    // view can tell the two apart.
    quint64 revision() const { return m_revision; }

signals:
    // Anything but the countdown moved (a load, a prayer passing, the
    // morning beginning or ending); a tick sends it before countdownChanged.
    void changed();
    // Every tick: the countdown moved, and only it unless changed came first.
    void countdownChanged();

private:
    QDateTime nextTimeValue() const { return m_nextTime.value_or(QDateTime()); }
    qint64 countdownMs() const { return m_countdown.count(); }
    QDateTime sunriseValue() const { return m_sunrise.value_or(QDateTime()); }
    QVariant hijriInfoValue() const;
    QString currentPrayerName() const { return currentPrayer().value_or(QString()); }

    void startClock();
    void armTick(qint64 nowMs);
    void tick(const QDateTime &now, qint64 nowMs, bool afterResume);
    void tickNow(bool afterResume);
    bool hasSchedule() const { return m_scheduleDay.has_value(); }
    // On short summer nights far from the equator the evening's Isha falls
    // after midnight: until it (or the next Fajr) has come, the night still
    // belongs to the schedule's day.
    bool eveningRunsPastMidnight(const QDateTime &now) const;
    bool isStale(const QDateTime &now) const;
    bool retryAllowed(const QDateTime &now) const;
    void clearSchedule();
    void recompute(const QDateTime &tomorrowFajr, const QDateTime &now, qint64 nowMs);
    QCoro::Task<> runLoad();
    QCoro::Task<PrayerDayMap> fetchWithinLimit(QString city, QString country, QDate date);
    TodayAlertSchedule alertSchedule() const;
    QCoro::Task<> loadHijri(quint64 generation, QDateTime later, QString country);
    bool isCurrent(quint64 generation) const { return !m_disposed && generation == m_generation; }
    void send(DisplayMap map);
    void sendTitle(const QString &text);
    void announceChange();

    Clock *m_clock;
    TimerDriver *m_timers;
    ZoneSignature m_zoneSignature;
    DayFetcher m_fetchDay;
    HijriTextFunction m_hijriText;
    HijriDetailsFunction m_hijriDetails;
    std::shared_ptr<TodayAlerts> m_alerts;
    TodayAlertArming m_arming;

    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<LoadFailure> m_failure;
    bool m_needsCity = false;
    QString m_city;
    QString m_country;
    QList<PrayerSlot> m_slots;
    QString m_nextName;
    std::optional<QDateTime> m_nextTime;
    // m_nextTime in milliseconds since the epoch, for the countdown.
    std::optional<qint64> m_nextTimeMs;
    std::chrono::milliseconds m_countdown{0};
    std::optional<QDateTime> m_sunrise;
    QString m_highLatitudeRule;
    std::optional<HijriDateInfo> m_hijriInfo;

    std::optional<TimerDriver::TimerId> m_timer;
    bool m_observing = false;
    bool m_disposed = false;
    quint64 m_generation = 0;
    quint64 m_revision = 0;
    std::optional<QDate> m_scheduleDay;
    std::optional<QString> m_scheduleSignature;
    std::optional<QDateTime> m_tomorrowFajr;
    QList<DesktopPrayerTime> m_desktopPrayerTimes;
    // Times of the schedule a reload replaced that are still ahead and not
    // in the new one (an evening's Isha that falls even after the next Fajr);
    // they keep their alerts.
    QList<DesktopPrayerTime> m_carriedTimes;
    QList<DesktopReminder> m_reminders;
    std::optional<QDateTime> m_tomorrowSunrise;
    std::optional<QDateTime> m_lastAttempt;
    std::optional<qint64> m_lastTickMs;
    std::optional<QString> m_lastNextStamp;
    std::optional<QString> m_lastSceneSignature;
    // Whether the scene last sent was the morning's.
    bool m_sceneMorning = false;
    // Whether the last tick fell in the morning.
    bool m_morning = false;
    std::optional<QString> m_lastTitleSignature;
    MenubarTitleFormat m_titleFormat = MenubarTitleFormat::nameCountdown;
    qint64 m_titleMinutes = 0;
};
