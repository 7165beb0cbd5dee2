#pragma once

// Storage of the dhikr items and their counts.
class TasbihLocalStorage {
public:
    virtual ~TasbihLocalStorage() = default;
};
