#pragma once

// Spiritual Buddy links, invites and status uploads.
class BuddyRepository {
public:
    virtual ~BuddyRepository() = default;
};
