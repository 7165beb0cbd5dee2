#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

#include "domain/models/busy_block.h"

// Whether busy time can be read on this machine.
enum class CalendarAccess { granted, notDetermined, unsupported };

// Where smart reminders read the user's busy time. Both operations are tasks:
// a source may read a protected store and the network.
class BusyTimeSource {
public:
    virtual ~BusyTimeSource() = default;

    virtual QCoro::Task<CalendarAccess> access() = 0;
    // Busy intervals that overlap [from, to]. A selection of calendars that
    // leaves a calendar out excludes it; no selection reads every calendar.
    virtual QCoro::Task<QList<BusyBlock>> busyBlocks(QDateTime from, QDateTime to,
                                                     std::optional<QSet<QString>> calendarIds = std::nullopt) = 0;
};

// For platforms without a calendar source: never any busy time.
class UnsupportedBusyTimeSource : public BusyTimeSource {
public:
    QCoro::Task<CalendarAccess> access() override;
    QCoro::Task<QList<BusyBlock>> busyBlocks(QDateTime from, QDateTime to,
                                             std::optional<QSet<QString>> calendarIds = std::nullopt) override;
};
