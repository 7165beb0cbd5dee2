#pragma once

// Location and notification permissions.
class PermissionRepository {
public:
    virtual ~PermissionRepository() = default;
};
