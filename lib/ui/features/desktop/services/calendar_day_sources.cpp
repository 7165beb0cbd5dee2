/*
 * Adapts the Hijri cache service and the prayer-times repository to the calendar's source
 * interfaces. Each call passes its arguments on unchanged and awaits the answer, with no caching
 * or error handling here, so exceptions reach the caller.
 */
#include "calendar_day_sources.h"

#include <memory>

#include "data/repositories/prayer_times_repository.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "utils/service_locator.h"

QCoro::Task<HijriDateInfo> HijriCacheCalendarSource::hijriForDate(QDate date, QString region)
{
    auto asking = HijriCacheService::getHijriForDate(date, region);
    co_return co_await asking;
}

QCoro::Task<QMap<int, HijriDateInfo>> HijriCacheCalendarSource::hijriForMonth(QDate first, QString region)
{
    auto asking = HijriCacheService::getHijriForMonth(first, region);
    co_return co_await asking;
}

QCoro::Task<PrayerDayMap> RepositoryPrayerDaySource::fetchDay(QString city, QString country, QDate date)
{
    // Kept in the coroutine's frame, so the repository stays alive until the fetch ends.
    const std::shared_ptr<PrayerTimesRepository> repository = sl.get<PrayerTimesRepository>();
    auto fetching = repository->fetchDay(city, country, date);
    co_return co_await fetching;
}
