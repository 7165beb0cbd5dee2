#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The five daily prayers by their display names, in the day's order.
inline constexpr const char *kFivePrayerNames[] = {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"};

class PrayerUtils
{
public:
    PrayerUtils() = delete;

    // "Jummah" for "Dhuhr" (exactly that spelling) on a Friday, else the name
    // unchanged. A date-time's own calendar date decides the weekday.
    static QString getPrayerDisplayName(const QString &prayer, QDate date);
    static QString getPrayerDisplayName(const QString &prayer, const QDateTime &dateTime);
    // The same for the current moment, in local time.
    static QString getPrayerDisplayNameNow(const QString &prayer);
    // A prayer's key as a title: its first letter upper-cased ("fajr" → "Fajr").
    static QString capitalized(const QString &key);
};
