#pragma once

// Family Circle membership, invites and dashboards.
class FamilyRepository {
public:
    virtual ~FamilyRepository() = default;
};
