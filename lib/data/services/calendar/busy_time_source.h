#pragma once

#include <memory>

#include "data/services/calendar/calendar_link_store.h"

// Where smart reminders read the user's busy time.
class BusyTimeSource {
public:
    virtual ~BusyTimeSource() = default;
};

// Busy time from the user's private ICS calendar feed.
class IcsBusyTimeSource : public BusyTimeSource {
public:
    explicit IcsBusyTimeSource(std::shared_ptr<CalendarLinkStore> linkStore) : m_linkStore(std::move(linkStore)) {}

private:
    std::shared_ptr<CalendarLinkStore> m_linkStore;
};

// For platforms without a calendar source: never any busy time.
class UnsupportedBusyTimeSource : public BusyTimeSource {};

// The calendar-link store of this platform.
std::shared_ptr<CalendarLinkStore> createCalendarLinkStore();
