#pragma once

// Storage of the rest periods.
class CycleLocalStorage {
public:
    virtual ~CycleLocalStorage() = default;
};
