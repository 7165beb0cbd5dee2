#pragma once

#include <QString>

// The traveller's home as chosen on the map.
struct HomeLocation {
    double latitude = 0;  // degrees
    double longitude = 0; // degrees
    QString label;        // "" when none was stored

    friend bool operator==(const HomeLocation &, const HomeLocation &) = default;
};

// The verdict on shortening for one distance from home.
struct TravelEligibility {
    bool eligible = false;
    double threshold = 0; // km that was applied

    friend bool operator==(const TravelEligibility &, const TravelEligibility &) = default;
};
