#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "data/repositories/smart_reminder_repository.h"
#include "fake_busy_time_source.h"
#include "preferences/preferences.h"

inline QCoro::Task<bool> answerFlag(bool value) { co_return value; }
inline QCoro::Task<QMap<QString, bool>> answerMarks(QMap<QString, bool> marks) { co_return marks; }

// A repository over a private preferences store and a scriptable busy-time
// source, with rest days and prayer marks the test sets.
class SmartReminderFixture : public testing::Test {
public:
    // Thursday; the next day is a Friday.
    const QDate today{2025, 3, 13};
    const QDate tomorrow{2025, 3, 14};

    ScopedTimeZone zone{"Asia/Colombo"};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    std::shared_ptr<FakeBusyTimeSource> source = std::make_shared<FakeBusyTimeSource>();
    QList<QDate> restDays;
    // Marks answered for every day asked.
    QMap<QString, bool> marks;
    QList<QDate> completionDaysAsked;
    SmartReminderRepository repository{
        source, [this](QDateTime day) { return answerFlag(restDays.contains(day.date())); },
        [this](QDateTime day) {
            completionDaysAsked.append(day.date());
            return answerMarks(marks);
        },
        &preferences};

    QDateTime at(QDate day, int hour, int minute) const { return QDateTime(day, QTime(hour, minute)); }

    // Fajr 04:40–06:00, Dhuhr 12:10–15:30, Asr 15:30–18:00, Maghrib
    // 18:00–19:20, Isha 19:20–23:20.
    NamedPrayerWindows windowsOf(QDate day) const
    {
        return {{"Fajr", {at(day, 4, 40), at(day, 6, 0)}},
                {"Dhuhr", {at(day, 12, 10), at(day, 15, 30)}},
                {"Asr", {at(day, 15, 30), at(day, 18, 0)}},
                {"Maghrib", {at(day, 18, 0), at(day, 19, 20)}},
                {"Isha", {at(day, 19, 20), at(day, 23, 20)}}};
    }
    PrayerWindowsByDay twoDays() const
    {
        return {{today.startOfDay(), windowsOf(today)}, {tomorrow.startOfDay(), windowsOf(tomorrow)}};
    }
};
