#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

#include "domain/models/prayer_window.h"

// The windows of one day by prayer name, in the order they were put (Fajr,
// Dhuhr, Asr, Maghrib, Isha), which a sorted map would lose.
using NamedPrayerWindows = QList<std::pair<QString, PrayerWindow>>;

// Days (local midnight) to their windows, in the order the days were put.
using PrayerWindowsByDay = QList<std::pair<QDateTime, NamedPrayerWindows>>;

// The window of a prayer, or null.
inline const PrayerWindow *findWindow(const NamedPrayerWindows &windows, const QString &prayer)
{
    for (const auto &[name, window] : windows) {
        if (name == prayer)
            return &window;
    }
    return nullptr;
}

// Puts a day in place of an equal one, else after the others, as a map
// keyed by the day would.
inline void putDay(PrayerWindowsByDay &days, const QDateTime &day, NamedPrayerWindows windows)
{
    for (auto &[key, value] : days) {
        if (key == day) {
            value = std::move(windows);
            return;
        }
    }
    days.append({day, std::move(windows)});
}
