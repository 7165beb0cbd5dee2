#include "data/services/user_profile_service.h"

#include "utils/shared_stores.h"

namespace {

void store(const QString &key, bool value)
{
    if (!sharedPreferences().setBool(key, value))
        throw PreferencesError("the profile switch could not be saved");
}

} // namespace

bool UserProfileService::isFemale() const
{
    return sharedPreferences().getString(QStringLiteral("user_gender")) == QStringLiteral("female");
}

bool UserProfileService::isCycleTrackingEnabled() const
{
    return sharedPreferences().getBool(QStringLiteral("cycle_tracking_enabled")).value_or(false);
}

void UserProfileService::setCycleTrackingEnabled(bool enabled) { store(QStringLiteral("cycle_tracking_enabled"), enabled); }

bool UserProfileService::isStreakTrackingEnabled() const
{
    return sharedPreferences().getBool(QStringLiteral("streak_tracking_enabled")).value_or(true);
}

void UserProfileService::setStreakTrackingEnabled(bool enabled)
{
    store(QStringLiteral("streak_tracking_enabled"), enabled);
}
