#pragma once

#include <memory>

#include "data/services/calendar/busy_time_source.h"
#include "data/services/calendar/calendar_link_store.h"

// Busy time from the user's private ICS calendar feed.
class IcsBusyTimeSource : public BusyTimeSource {
public:
    explicit IcsBusyTimeSource(std::shared_ptr<CalendarLinkStore> linkStore) : m_linkStore(std::move(linkStore)) {}

    QCoro::Task<CalendarAccess> access() override;
    QCoro::Task<QList<BusyBlock>> busyBlocks(QDateTime from, QDateTime to,
                                             std::optional<QSet<QString>> calendarIds = std::nullopt) override;

private:
    std::shared_ptr<CalendarLinkStore> m_linkStore;
};
