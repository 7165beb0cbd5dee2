#pragma once

// Storage of the iqamah settings (box "iqamah_data").
class IqamahLocalStorage {
public:
    virtual ~IqamahLocalStorage() = default;
};
