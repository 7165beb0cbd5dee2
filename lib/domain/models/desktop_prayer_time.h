#pragma once

#include <QDateTime>
#include <QString>

// One prayer instant of the desktop edition: today's five and then
// tomorrow's five are held in prayer order.
struct DesktopPrayerTime {
    // "Fajr", "Dhuhr", "Asr", "Maghrib" or "Isha".
    QString name;
    // Local date-time.
    QDateTime time;

    friend bool operator==(const DesktopPrayerTime &, const DesktopPrayerTime &) = default;
};
