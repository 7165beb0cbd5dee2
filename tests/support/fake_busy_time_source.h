#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <optional>

#include "data/services/calendar/busy_time_source.h"

// A busy-time source that answers what the test gives it and records what it
// was asked; it throws the given error instead when one is set.
class FakeBusyTimeSource : public BusyTimeSource {
public:
    struct Request {
        QDateTime from;
        QDateTime to;
        std::optional<QSet<QString>> calendarIds;
    };

    CalendarAccess accessAnswer = CalendarAccess::granted;
    QList<BusyBlock> blocks;
    std::exception_ptr error;
    QList<Request> requests;

    QCoro::Task<CalendarAccess> access() override
    {
        if (error)
            std::rethrow_exception(error);
        const CalendarAccess answer = accessAnswer;
        co_return answer;
    }

    QCoro::Task<QList<BusyBlock>> busyBlocks(QDateTime from, QDateTime to,
                                             std::optional<QSet<QString>> calendarIds = std::nullopt) override
    {
        requests.append({from, to, calendarIds});
        if (error)
            std::rethrow_exception(error);
        const QList<BusyBlock> answer = blocks;
        co_return answer;
    }
};
