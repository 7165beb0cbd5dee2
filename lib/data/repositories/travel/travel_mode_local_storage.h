#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

#include "data/repositories/travel/home_location.h"

// The travel-mode choices in the preferences store: the home location and the
// madhab. Each call takes the process's store afresh; a store that is not
// open or a write that fails throws.
class TravelModeLocalStorage {
public:
    virtual ~TravelModeLocalStorage() = default;

    // Nothing unless both coordinates are stored: a half-written home is no home.
    virtual QCoro::Task<std::optional<HomeLocation>> readHomeLocation();
    // Latitude, longitude, then label, each written before the next.
    virtual QCoro::Task<> writeHomeLocation(HomeLocation home);
    // The stored code as written, or "shafii" when none is stored.
    virtual QCoro::Task<QString> readMadhab();
    virtual QCoro::Task<> writeMadhab(QString madhab);
};
