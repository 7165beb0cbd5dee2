#pragma once

// The community board of feature requests and feedback.
class CommunityRepository {
public:
    virtual ~CommunityRepository() = default;
};
