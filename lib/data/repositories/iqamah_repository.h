#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "data/repositories/iqamah_local_storage.h"
#include "domain/models/iqamah_config.h"

// Schedules one iqamah notification: the iqamah moment, the name to show
// ("Jummah" on a Friday Dhuhr) and the prayer's own name.
using IqamahNotificationScheduler =
    std::function<QCoro::Task<>(QDateTime iqamahTime, QString displayName, QString prayer)>;

// One prayer of the day whose iqamah may be notified.
struct IqamahAdhan {
    QString name;
    QDateTime adhanTime;
};

// The iqamah settings and the answers drawn from them. Nothing is cached: a
// save is seen by the next question at once.
class IqamahRepository {
public:
    // Without a scheduler (the desktop has no local-notification service)
    // no iqamah notification is ever scheduled.
    explicit IqamahRepository(std::shared_ptr<IqamahLocalStorage> storage, IqamahNotificationScheduler scheduler = {});
    virtual ~IqamahRepository() = default;

    // The stored settings, or the defaults when none are stored.
    IqamahConfig getConfig() const;
    // Writes the settings, records the analytics event, then syncs the live
    // countdown. A failed write fails before the event.
    QCoro::Task<> saveConfig(IqamahConfig config);
    // Where a platform's lock-screen countdown would follow the settings; no
    // platform of this system has one, so it only reads them.
    virtual QCoro::Task<> syncLiveActivity();

    // The adhan time plus the prayer's offset, when the countdown and that
    // prayer are switched on; nothing for any other name (such as "Sunrise").
    std::optional<QDateTime> getIqamahTime(const QString &prayer, const QDateTime &adhanTime) const;
    // One notification per prayer that has an iqamah time, in order, when the
    // countdown and the notification are both on. A failure ends the run;
    // what was scheduled stays scheduled.
    QCoro::Task<> scheduleIqamahNotifications(QList<IqamahAdhan> entries);

private:
    std::shared_ptr<IqamahLocalStorage> m_storage;
    IqamahNotificationScheduler m_scheduler;
};
