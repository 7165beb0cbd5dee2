#pragma once

#include <QDate>
#include <QString>

// How the plan numbers its notifications: a prayer's base id for the day
// plus the digit of the entry's kind, so each entry of a prayer's day can be
// found and cancelled again.
namespace notification_ids {

enum Kind { alert = 0, reminder = 1, warning30 = 2, warning10 = 3, iqamah = 5, followUp = 6, snoozed = 7 };

// yyyymmdd and the prayer's two digits (90 for a name that is no prayer's).
int prayerBase(const QString &prayer, QDate date);

inline constexpr const char *kAlertsChannel = "channel_alerts_v1";

} // namespace notification_ids
