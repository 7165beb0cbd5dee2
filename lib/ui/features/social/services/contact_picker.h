#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "data/services/permissions/permission_facility.h"

// The device's contact picker: leave to read the contacts, then one phone
// number the user chooses.
class ContactPicker {
public:
    virtual ~ContactPicker() = default;
    virtual QCoro::Task<PermissionStatus> requestAccess() = 0;
    // The chosen number as written, or nothing when the user backs out.
    virtual QCoro::Task<std::optional<QString>> pickPhone() = 0;
};

// This machine has no address book: after the phone's permission record
// grants access, a small dialog takes a typed number.
class LocalContactPicker : public ContactPicker {
public:
    explicit LocalContactPicker(std::shared_ptr<PermissionFacility> permissions);
    QCoro::Task<PermissionStatus> requestAccess() override;
    QCoro::Task<std::optional<QString>> pickPhone() override;

private:
    std::shared_ptr<PermissionFacility> m_permissions;
};
