#pragma once

// Keeps the user's private calendar link, protected at rest.
class CalendarLinkStore {
public:
    virtual ~CalendarLinkStore() = default;
};
