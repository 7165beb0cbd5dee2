#pragma once

#include <QMap>
#include <QString>

#include <QCoroTask>

#include "utils/clock.h"

class BackendClient;

// The day's text for the home-screen widgets from the backend table "hadiths"
// (the row at the day of the year mod 100), as a map with exactly the keys
// "category", "arabic", "english" and "source", cached in the preferences
// store for the local day. Never fails because of the backend: it answers
// one of three built-in entries instead. A backend that answered without a
// row makes that entry the day's content; a backend that failed does not,
// so the next call asks again.
class SupabaseDailyContentService {
public:
    SupabaseDailyContentService() = delete;

    using Entry = QMap<QString, QString>;

    // backend: null for the process's client.
    static QCoro::Task<Entry> getDailyContent(const Clock &clock = SystemClock::instance(),
                                              BackendClient *backend = nullptr);

    // The built-in entry for a day index (1 January is 0).
    static Entry _getFallbackContent(int dayIndex);
};
