#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "utils/clock.h"
#include "utils/day_key.h"

// The local calendar day that picks the day's text: its cache key and its
// index in the year. The index counts calendar days (1 January is 0), not
// 24-hour spans, so a day that starts an hour late after the clocks go
// forward is still its own day.
struct DailyContentDay {
    QString key;
    int index = 0;

    static DailyContentDay of(const Clock &clock)
    {
        const QDate today = clock.now().toLocalTime().date();
        return DailyContentDay{dayKey(today), today.dayOfYear() - 1};
    }
};
