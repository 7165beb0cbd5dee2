#pragma once

#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include <optional>

// Spiritual Buddy links, invites and status uploads.
class BuddyRepository {
public:
    virtual ~BuddyRepository() = default;

    // Shares one prayer's status with the user's buddy and family: its day,
    // the end of its window and when it was prayed (none: not prayed). Every
    // failure is swallowed. Without sign-in there is nobody to share with, so
    // until accounts exist it sends nothing.
    virtual QCoro::Task<> syncPrayerStatus(QString prayerName, QDateTime date, QDateTime windowEnd,
                                           std::optional<QDateTime> completedAt)
    {
        Q_UNUSED(prayerName);
        Q_UNUSED(date);
        Q_UNUSED(windowEnd);
        Q_UNUSED(completedAt);
        co_return;
    }

    // Uploads today's prayer times for the buddy to see. Without sign-in
    // there is nobody to see them, so until accounts exist it sends nothing.
    virtual QCoro::Task<> syncPrayerSchedule() { co_return; }
};
