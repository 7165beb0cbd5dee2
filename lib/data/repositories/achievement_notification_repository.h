#pragma once

// Achievements unlocked and not yet shown.
class AchievementNotificationRepository {
public:
    virtual ~AchievementNotificationRepository() = default;
};
