#pragma once

#include <QVariantMap>

#include <optional>

#include <QCoroTask>

class Box;

// The iqamah settings' map in the box "iqamah_data", under the key "config".
class IqamahLocalStorage {
public:
    virtual ~IqamahLocalStorage() = default;

    // The stored map, or nothing when none (or something else) is stored.
    // Throws the box store's error when the box is not open.
    virtual std::optional<QVariantMap> readConfigRaw() const;
    // Completes once the map is on disk; fails, keeping the previous entry,
    // when it cannot be written.
    virtual QCoro::Task<> writeConfigRaw(QVariantMap config);

private:
    Box &box() const;
};
