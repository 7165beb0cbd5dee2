#pragma once

#include <memory>

#include <QString>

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
#include "preferences/preferences.h"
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
