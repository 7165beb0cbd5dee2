#pragma once

#include <QCoroTask>

#include <memory>
#include <optional>

#include "ui/features/places/view_models/city_selection_model.h"

// The city screen's services over a test's catalogue: every place found at
// Marseille, no Sri Lanka zone, and the method dialog closed without an answer.
inline CitySelectionServices stubCityServices(std::shared_ptr<CityCatalog> catalog, TimerDriver *timers)
{
    CitySelectionServices services;
    services.catalog = std::move(catalog);
    services.resolveCoordinates = [](QString, QString) -> QCoro::Task<std::optional<Coordinates>> {
        co_return Coordinates{43.3, 5.4};
    };
    services.clearDayCache = [](QString) -> QCoro::Task<> { co_return; };
    services.fetchPrayerZone = [](QString) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; };
    services.setOnboardingStep = [](int) {};
    services.chooseMethod = [](QQuickItem *, QString, QString) -> QCoro::Task<std::optional<bool>> {
        co_return std::nullopt;
    };
    services.timers = timers;
    return services;
}
