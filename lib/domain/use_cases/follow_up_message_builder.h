#pragma once

#include <QDateTime>
#include <QString>

#include "domain/models/follow_up_alert.h"
#include "domain/models/follow_up_message.h"

// The title and body of a follow-up. Pure.
class FollowUpMessageBuilder {
public:
    FollowUpMessageBuilder() = delete;

    // displayName is the prayer as the user knows it ("Jummah" for a Friday
    // Dhuhr), supplied by the caller.
    static FollowUpMessage build(const FollowUpAlert &alert, const QString &displayName);

    // "h:mm a" on the machine's local clock with English AM/PM whatever the
    // system's language; an instant given in UTC is shown as local time.
    static QString clockText(const QDateTime &time);
};
