#pragma once

// Search for masjids near the user.
class NearbyMasjidsRepository {
public:
    virtual ~NearbyMasjidsRepository() = default;
};
