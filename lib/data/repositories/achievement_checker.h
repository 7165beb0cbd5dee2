#pragma once

#include <QCoroTask>

// Re-runs the achievement check with the current streak record. The activity
// counters ask for it after a raise; the streak repository, which owns the
// achievements, answers it. The counters see only this, so they need not know
// the repository that reads their counts.
class AchievementChecker {
public:
    virtual ~AchievementChecker() = default;
    // A failure to read the record reaches the caller; the check itself
    // never fails.
    virtual QCoro::Task<> recheckAchievements() = 0;
};
