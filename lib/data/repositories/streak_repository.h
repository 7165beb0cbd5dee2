#pragma once

// Prayer marks, the streak record and its rollover.
class StreakRepository {
public:
    virtual ~StreakRepository() = default;
};
