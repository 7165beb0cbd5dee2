#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

#include "data/repositories/social/buddy_records.h"
#include "domain/models/prayer_day_map.h"

class BackendClient;
class Clock;
class Preferences;
struct BackendUser;

// Where the repository reaches the backend, the stores and the prayer
// times. Each empty member means the process's own.
struct BuddySources {
    BackendClient *backend = nullptr;
    Preferences *preferences = nullptr;
    const Clock *clock = nullptr;
    std::function<QCoro::Task<PrayerDayMap>(QString city, QString country, QDate day)> fetchDay;
    std::function<std::optional<QDateTime>(QDateTime maghrib, QDateTime nextFajr)> islamicMidnight;
    // Whether the user belongs to at least one Family Circle.
    std::function<QCoro::Task<bool>()> belongsToFamily;
};

// Spiritual Buddy links, invites, the labels the user keeps for a buddy,
// and the upload of the user's prayer windows and marks that the backend
// nudges the user's buddies and family from. Holds nothing in memory; the
// throttle of the schedule upload and the statuses not yet delivered live
// in the preferences store.
class BuddyRepository {
public:
    explicit BuddyRepository(BuddySources sources = {});
    virtual ~BuddyRepository() = default;

    static constexpr auto kThrottleKey = "buddy_schedule_last_sync";
    static constexpr auto kStatusTable = "buddy_prayer_status";
    static constexpr auto kStatusConflict = "user_id,prayer_date,prayer_name";

    virtual bool isSignedIn() const { return currentUserId().has_value(); }

    // Each of these requires sign-in (BuddyNotSignedInException before any
    // request); backend errors reach the caller.
    virtual QCoro::Task<QList<BuddyLink>> getActiveLinks();
    virtual QCoro::Task<BuddyInvite> createInvite();
    virtual QCoro::Task<QString> acceptInvite(QString code);
    // Fails when no row changed: the link is not the caller's to remove.
    virtual QCoro::Task<> revokeLink(QString linkId);
    virtual QCoro::Task<> deleteAllMyData();

    // Never fail.
    virtual QCoro::Task<> syncOwnDisplayName();
    virtual QCoro::Task<std::optional<QString>> getBuddyDisplayName(BuddyLink link);

    virtual QCoro::Task<std::optional<QString>> getPhoneNumber(BuddyLink link);
    virtual QCoro::Task<std::optional<QString>> getNickname(BuddyLink link);
    virtual QCoro::Task<> setPhoneNumber(BuddyLink link, QString text);
    virtual QCoro::Task<> setNickname(BuddyLink link, QString text);

    virtual QCoro::Task<> clearScheduleSyncThrottle();
    // Today's remaining windows and those of the next 13 days, at most once
    // per user, local day and city. Never fails.
    virtual QCoro::Task<> syncPrayerSchedule();
    // One prayer's window end and mark (none: unmarked). One that cannot be
    // delivered is kept and sent with the next upload or resume. Never fails.
    virtual QCoro::Task<> syncPrayerStatus(QString prayerName, QDateTime date, QDateTime windowEnd,
                                           std::optional<QDateTime> completedAt);
    // Sends the statuses kept from failed uploads. Never fails.
    virtual QCoro::Task<> resendKeptStatus();

    // "A Miqvera user" when the metadata names nobody.
    static QString displayNameOf(const BackendUser &user);
    // The six times of a day map ("Fajr" ... "Isha", "Sunrise"), local, each
    // on its own date; throws std::invalid_argument for a missing time.
    static QMap<QString, QDateTime> parsePrayerTimes(const PrayerDayMap &day);

protected:
    BackendClient &backend() const;
    Preferences &preferences() const;
    QDateTime now() const;

private:
    QString requireUserId() const;
    std::optional<QString> currentUserId() const;
    QCoro::Task<bool> hasNudgeAudience();
    QCoro::Task<std::optional<QString>> readLabel(BuddyLink link, QString legacyPrefix, bool phone);
    // Today's rows and the next days' rows of the schedule, or nothing when
    // no day could be obtained.
    struct ScheduleRows {
        QJsonArray today;
        QJsonArray future;
    };
    QCoro::Task<std::optional<ScheduleRows>> scheduleRows(QString userId);
    // Sends the kept statuses when someone is there to see them.
    QCoro::Task<> deliverKept(QString userId);

    BuddySources m_sources;
};
