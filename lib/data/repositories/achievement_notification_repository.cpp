/*
 * Keeps the ids of achievements waiting to be announced as one list in a shared box.
 */
#include "data/repositories/achievement_notification_repository.h"

#include <QStringList>

#include "utils/shared_stores.h"

QCoro::Task<> AchievementNotificationRepository::queueNotification(QString achievementId)
{
    Box &box = sharedBox(QStringLiteral("achievement_notifications"));
    const QString key = QStringLiteral("pending");
    QStringList pending = box.get(key).toStringList();
    // With "a" and "b" pending, queuing "a" again writes nothing.
    if (pending.contains(achievementId))
        co_return;
    pending.append(achievementId);
    box.put(key, pending);
}
