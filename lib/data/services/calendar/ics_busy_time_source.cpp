#include "data/services/calendar/ics_busy_time_source.h"

QCoro::Task<CalendarAccess> IcsBusyTimeSource::access() { co_return CalendarAccess::notDetermined; }

QCoro::Task<QList<BusyBlock>> IcsBusyTimeSource::busyBlocks(QDateTime, QDateTime, std::optional<QSet<QString>>)
{
    co_return QList<BusyBlock>();
}
