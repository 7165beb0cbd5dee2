#pragma once

#include <QString>

#include <QCoroTask>

// Achievements unlocked and not yet shown: the ids in the box
// "achievement_notifications" under "pending", in unlock order, each once.
class AchievementNotificationRepository {
public:
    virtual ~AchievementNotificationRepository() = default;
    virtual QCoro::Task<> queueNotification(QString achievementId);
};
