/*
 * Builds the desktop reminder switches from stored preferences. The result is a snapshot, so a
 * preference changed later shows only in a newly loaded value.
 */
#include "domain/models/desktop_reminder_settings.h"

#include "data/repositories/notification_settings_repository.h"
#include "preferences/preferences.h"

DesktopReminderSettings DesktopReminderSettings::load(const Preferences &preferences)
{
    using Keys = NotificationSettingsRepository;
    // An absent key gives true, while a stored false stays false.
    const auto flag = [&preferences](const char *key) { return preferences.getBool(QLatin1String(key)).value_or(true); };
    DesktopReminderSettings settings;
    settings.sunnah = flag(Keys::kSunnahReminderKey);
    settings.qadha30 = flag(Keys::kQadha30mKey);
    settings.qadha10 = flag(Keys::kQadha10mKey);
    settings.midnight = flag(Keys::kMidnightWarningKey);
    return settings;
}
