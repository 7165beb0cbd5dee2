#pragma once

#include <QString>

// The two lines of a follow-up's toast or notification.
struct FollowUpMessage {
    QString title;
    QString body;

    friend bool operator==(const FollowUpMessage &, const FollowUpMessage &) = default;
};
