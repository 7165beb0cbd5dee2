#pragma once

// Storage of the travel-mode home location and answers.
class TravelModeLocalStorage {
public:
    virtual ~TravelModeLocalStorage() = default;
};
