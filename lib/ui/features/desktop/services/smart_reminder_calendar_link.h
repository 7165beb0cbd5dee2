#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/calendar/ics_busy_time_source.h"
#include "domain/models/busy_block.h"

// The linked calendar as the smart-reminders settings use it: whether a link
// is stored, linking and unlinking it, checking it now, and the busy time of
// a span. The link itself never leaves the source except to be stored.
class SmartReminderCalendarLink {
public:
    virtual ~SmartReminderCalendarLink() = default;
    virtual QCoro::Task<bool> hasLink() = 0;
    virtual QCoro::Task<CalendarLinkResult> setLink(QString link) = 0;
    virtual QCoro::Task<> clearLink() = 0;
    // Whether the stored link was downloaded now and reads as a calendar.
    virtual QCoro::Task<bool> refresh() = 0;
    // Every calendar's busy blocks overlapping [from, to].
    virtual QCoro::Task<QList<BusyBlock>> busyBlocks(QDateTime from, QDateTime to) = 0;
    // Whether the last read found the calendar too complex to read whole.
    virtual bool feedTooComplex() const = 0;
    // Calls changed whenever a read, anyone's, finds feedTooComplex turned
    // either way; one watcher per link, which leaves with the link.
    virtual void watchReads(std::function<void()> changed) = 0;
};

// The private ICS link of the user's calendar.
class IcsSmartReminderCalendarLink : public SmartReminderCalendarLink {
public:
    explicit IcsSmartReminderCalendarLink(std::shared_ptr<IcsBusyTimeSource> source) : m_source(std::move(source)) {}
    ~IcsSmartReminderCalendarLink() override;
    IcsSmartReminderCalendarLink(const IcsSmartReminderCalendarLink &) = delete;
    IcsSmartReminderCalendarLink &operator=(const IcsSmartReminderCalendarLink &) = delete;

    QCoro::Task<bool> hasLink() override;
    QCoro::Task<CalendarLinkResult> setLink(QString link) override;
    QCoro::Task<> clearLink() override;
    QCoro::Task<bool> refresh() override;
    QCoro::Task<QList<BusyBlock>> busyBlocks(QDateTime from, QDateTime to) override;
    bool feedTooComplex() const override { return m_source->feedTooComplex(); }
    void watchReads(std::function<void()> changed) override;

private:
    std::shared_ptr<IcsBusyTimeSource> m_source;
    std::optional<quint64> m_watch;
};
