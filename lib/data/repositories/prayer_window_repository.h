#pragma once

// Prayer windows, Islamic midnight and the marking rules.
class PrayerWindowRepository {
public:
    virtual ~PrayerWindowRepository() = default;
};
