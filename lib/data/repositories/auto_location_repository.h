#pragma once

#include <memory>
#include "data/services/desktop_coordinate_resolver.h"

// Detects that the user's location changed to another city.
class AutoLocationRepository {
public:
    explicit AutoLocationRepository(std::shared_ptr<DesktopCoordinateResolver> resolver)
        : m_resolver(std::move(resolver))
    {
    }
    const std::shared_ptr<DesktopCoordinateResolver> &coordinateResolver() const { return m_resolver; }
    virtual ~AutoLocationRepository() = default;

private:
    std::shared_ptr<DesktopCoordinateResolver> m_resolver;
};
