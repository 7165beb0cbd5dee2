#pragma once

#include <QDateTime>
#include <QString>

// One prayer time to raise a toast at.
struct WindowsPrayerAlert {
    // "Fajr", "Dhuhr", "Asr", "Maghrib" or "Isha", capitalised as written.
    QString name;
    // The prayer time, local.
    QDateTime time;
};
