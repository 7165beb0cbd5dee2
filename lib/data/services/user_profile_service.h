#pragma once

// The local profile switches kept in the preferences store. A failing store
// passes its error on.
class UserProfileService {
public:
    virtual ~UserProfileService() = default;

    // The preference "user_gender" is "female".
    virtual bool isFemale() const;
    // "cycle_tracking_enabled", off when absent.
    virtual bool isCycleTrackingEnabled() const;
    virtual void setCycleTrackingEnabled(bool enabled);
    // "streak_tracking_enabled", on when absent.
    virtual bool isStreakTrackingEnabled() const;
    virtual void setStreakTrackingEnabled(bool enabled);
};
