/*
 * Answers for a machine whose calendar cannot be read: access is unsupported, and busyBlocks gives
 * an empty list whatever is asked.
 */
#include "data/services/calendar/busy_time_source.h"

QCoro::Task<CalendarAccess> UnsupportedBusyTimeSource::access() { co_return CalendarAccess::unsupported; }

QCoro::Task<QList<BusyBlock>> UnsupportedBusyTimeSource::busyBlocks(QDateTime, QDateTime,
                                                                    std::optional<QSet<QString>>)
{
    co_return QList<BusyBlock>();
}
