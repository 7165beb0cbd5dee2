#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>

// The small texts of the Today page, shared by its hero, countdown and cards.
namespace TodayText {

// "1h 05m", "25h 00m", "59m"; under an hour the minutes only, never below
// "0m" (a time just passed still reads as now).
QString span(std::chrono::milliseconds duration);
// "01:02:05"; the hours keep counting past a day ("26:00:00").
QString hms(qint64 seconds);
// The countdown in whole seconds as the panel shows it: truncated, never
// below zero and never above ten days.
qint64 countdownSeconds(std::chrono::milliseconds countdown);
// "Sunrise · AM" in 12-hour mode, "Sunrise" in 24-hour mode.
QString withMeridiem(const QString &label, const QDateTime &time);
// "الفجر" for "Fajr" … "العشاء" for "Isha", "الجمعة" for "Jummah"; empty
// for any other name.
QString arabicPrayerName(const QString &name);
// The lit share of the moon, 0 to 100, on that night of the Hijri month.
int moonIllumination(int hijriDay);
// "New crescent" … "Waning crescent" for a night of the Hijri month.
QString moonPhaseName(int hijriDay);

} // namespace TodayText
