#pragma once

// The user's alert and reminder switches.
class NotificationSettingsRepository {
public:
    virtual ~NotificationSettingsRepository() = default;
};
