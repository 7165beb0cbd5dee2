#pragma once

#include <memory>
#include "data/services/desktop_coordinate_resolver.h"

// The day of prayer times for a city, with its per-city day cache.
class PrayerTimesRepository {
public:
    explicit PrayerTimesRepository(std::shared_ptr<DesktopCoordinateResolver> resolver)
        : m_resolver(std::move(resolver))
    {
    }
    const std::shared_ptr<DesktopCoordinateResolver> &coordinateResolver() const { return m_resolver; }
    virtual ~PrayerTimesRepository() = default;

private:
    std::shared_ptr<DesktopCoordinateResolver> m_resolver;
};
