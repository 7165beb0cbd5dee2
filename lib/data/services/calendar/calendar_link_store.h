#pragma once

#include <memory>

// Keeps the user's private calendar link, protected at rest.
class CalendarLinkStore {
public:
    virtual ~CalendarLinkStore() = default;
};

// The calendar-link store of this platform.
std::shared_ptr<CalendarLinkStore> createCalendarLinkStore();
