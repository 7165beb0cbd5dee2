#include "data/services/calendar/calendar_link_store.h"

std::shared_ptr<CalendarLinkStore> createCalendarLinkStore() { return std::make_shared<CalendarLinkStore>(); }
