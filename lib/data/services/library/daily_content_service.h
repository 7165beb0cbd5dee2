#pragma once

#include <QString>

#include <QCoroTask>

#include "utils/clock.h"

// The built-in text of the day for the home-screen widgets: one of fifteen
// entries chosen by the day of the year, as "category\n\"text\"\nsource",
// cached in the preferences store for the local day. Catches nothing: a
// preferences store that is missing or refuses a write fails the call.
class DailyContentService {
public:
    DailyContentService() = delete;

    static QCoro::Task<QString> getDailyContent(const Clock &clock = SystemClock::instance());

    // The entry for a day index (1 January is 0), formatted.
    static QString _getDailyContent(int dayIndex);
};
