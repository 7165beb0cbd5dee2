#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

#include "domain/models/desktop_prayer_time.h"
#include "domain/models/desktop_reminder.h"

// The two nights around a day, each bounded by Islamic midnight; unset
// members leave that night's Isha warnings out.
struct DesktopReminderNights {
    // Yesterday's Maghrib: last night runs from it to this day's Fajr.
    std::optional<QDateTime> yesterdayMaghrib = {};
    // Tonight runs from this day's Maghrib to it.
    std::optional<QDateTime> tomorrowFajr = {};
};

// The fixed reminders of one day of the desktop edition: "Have you prayed …?"
// 20 minutes after each prayer, and Qada warnings 30 and 10 minutes before
// each prayer's window closes (Fajr's at sunrise, Isha's at Islamic
// midnight). Pure: reminders already past are returned too, and which are
// shown is for the reminder switches to decide when they are armed.
//
// The day is its five prayers in the order Fajr, Dhuhr, Asr, Maghrib, Isha.
QList<DesktopReminder> planDesktopReminders(const QList<DesktopPrayerTime> &day,
                                            const std::optional<QDateTime> &sunrise,
                                            const DesktopReminderNights &nights = {});
