#include "data/services/calendar/busy_time_source.h"

std::shared_ptr<CalendarLinkStore> createCalendarLinkStore() { return std::make_shared<CalendarLinkStore>(); }
