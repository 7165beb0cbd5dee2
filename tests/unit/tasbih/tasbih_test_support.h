/*
 * Gives the tasbih tests an isolated environment: a temporary preferences store, a settable clock,
 * and replacements for the process-wide services that the code under test looks up. The
 * constructor installs them and the destructor takes them out again, so only one fixture may be
 * alive at a time.
 */
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/tasbih_local_storage.h"
#include "data/repositories/tasbih_repository.h"
#include "data/services/diagnostics/analytics_service.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "utils/service_locator.h"

// The day's prayer times as the home screen caches them: Asr from 14:00,
// Maghrib from 16:10.
inline void cacheTasbihPrayerTimes(Preferences &preferences, QDate day)
{
    QJsonObject cache;
    const std::pair<const char *, QTime> fields[] = {{"fajr", {6, 15}},   {"sunrise", {8, 5}},
                                                     {"dhuhr", {12, 15}}, {"asr", {14, 0}},
                                                     {"maghrib", {16, 10}}, {"isha", {17, 45}}};
    // Written as local date and time with milliseconds, for example 2026-01-09T14:00:00.000 for
    // Asr.
    for (const auto &[key, at] : fields)
        cache.insert(QLatin1String(key), QDateTime(day, at).toString(Qt::ISODateWithMs));
    preferences.setString(QStringLiteral("prayer_times_cache"),
                          QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact)));
}

// A preferences store of its own, a fake clock at 15:00 on 9 January 2026,
// the prayer lookup over both, and the analytics events reported.
class TasbihStoreFixture {
public:
    TasbihStoreFixture()
    {
        Preferences::setShared(&preferences);
        sl.reset();
        // Built on first use, with pointers into this fixture, so the registration must not
        // outlive it.
        sl.registerLazySingleton<PrayerWindowRepository>(
            [this]() { return std::make_shared<PrayerWindowRepository>(&preferences, time); });
        AnalyticsService::setBackend(analytics);
    }
    ~TasbihStoreFixture()
    {
        // The body runs before the members are destroyed, so the globals let go of them while they
        // still exist.
        AnalyticsService::setBackend(nullptr);
        sl.reset();
        Preferences::setShared(nullptr);
    }

    void cachePrayerTimes() { cacheTasbihPrayerTimes(preferences, time.now().date()); }

    struct Recorder : AnalyticsBackend {
        void logEvent(const QString &name, const std::optional<QVariantMap> &parameters) override
        {
            // An event without parameters is recorded with an empty map.
            events.append({name, parameters.value_or(QVariantMap())});
        }
        QList<std::pair<QString, QVariantMap>> events;
    };

    // Declared before the preferences, which take their path from it. Destruction runs in reverse,
    // so the store goes before its folder is deleted.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    FakeTime time{QDateTime(QDate(2026, 1, 9), QTime(15, 0))};
    std::shared_ptr<Recorder> analytics = std::make_shared<Recorder>();
};
