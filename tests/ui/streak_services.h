#pragma once

#include <initializer_list>
#include <memory>

#include <QDate>
#include <QString>
#include <QVariantMap>

#include "box_store/box_store.h"
#include "data/repositories/achievement_notification_repository.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/repositories/tasbih_local_storage.h"
#include "data/repositories/tasbih_repository.h"
#include "data/services/user_profile_service.h"
#include "domain/models/box_adapters.h"
#include "domain/models/daily_prayers.h"
#include "preferences/preferences.h"
#include "utils/day_key.h"
#include "utils/service_locator.h"

// The streak repository and everything the journey screens read beside it, over
// boxes of their own in folder, shared while the returned store lives (reset the
// shared store before it goes).
inline std::unique_ptr<BoxStore> registerStreakServices(const QString &folder, Preferences *prefs)
{
    auto boxes = std::make_unique<BoxStore>(folder);
    registerBoxAdapters(*boxes);
    for (const char *name : {"prayer_data", "prayer_history", "achievements", "activity_tracker",
                             "achievement_notifications"})
        boxes->openBox(name);
    BoxStore::setShared(boxes.get());
    sl.registerLazySingleton<PrayerWindowRepository>(
        [prefs]() { return std::make_shared<PrayerWindowRepository>(prefs); });
    sl.registerLazySingleton<CycleTrackingRepository>(
        []() { return std::make_shared<CycleTrackingRepository>(std::make_shared<CycleLocalStorage>()); });
    sl.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
    sl.registerLazySingleton<ActivityTrackerRepository>([]() { return std::make_shared<ActivityTrackerRepository>(&sl); });
    sl.registerLazySingleton<AchievementNotificationRepository>(
        []() { return std::make_shared<AchievementNotificationRepository>(); });
    sl.registerLazySingleton<StreakRepository>([]() { return std::make_shared<StreakRepository>(&sl); });
    sl.registerLazySingleton<TasbihLocalStorage>([]() { return std::make_shared<TasbihLocalStorage>(); });
    sl.registerLazySingleton<TasbihRepository>(
        []() { return std::make_shared<TasbihRepository>(sl.get<TasbihLocalStorage>()); });
    return boxes;
}

// Stores a day of the prayer history with the named prayers marked prayed
// and every other prayer of the day unmarked.
inline void storePrayedDay(BoxStore &boxes, QDate day, std::initializer_list<const char *> prayed)
{
    QVariantMap entry;
    for (const QString &name : daily_prayers::unmarked().keys())
        entry.insert(name, false);
    for (const char *name : prayed)
        entry.insert(QString::fromLatin1(name), true);
    boxes.box("prayer_history").put(dayKey(day), entry);
}
