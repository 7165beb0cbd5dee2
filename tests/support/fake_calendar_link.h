#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

#include "ui/features/desktop/services/smart_reminder_calendar_link.h"

// A calendar link that answers what the test sets, keeps the busy blocks that
// overlap the span it is asked for, and notes the links and spans it saw.
class FakeCalendarLink : public SmartReminderCalendarLink {
public:
    QCoro::Task<bool> hasLink() override { co_return stored; }
    QCoro::Task<CalendarLinkResult> setLink(QString link) override
    {
        links.append(link);
        if (beforeAnswer) {
            const std::function<QCoro::Task<>()> hold = beforeAnswer;
            QCoro::Task<> holding = hold();
            co_await holding;
        }
        if (answer == CalendarLinkResult::accepted)
            stored = true;
        const CalendarLinkResult result = answer;
        co_return result;
    }
    QCoro::Task<> clearLink() override
    {
        stored = false;
        co_return;
    }
    QCoro::Task<bool> refresh() override
    {
        const bool ok = refreshes;
        co_return ok;
    }
    QCoro::Task<QList<BusyBlock>> busyBlocks(QDateTime from, QDateTime to) override
    {
        spans.append({from, to});
        QList<BusyBlock> overlapping;
        for (const BusyBlock &block : blocks)
            if (block.start < to && block.end > from)
                overlapping.append(block);
        co_return overlapping;
    }

    bool feedTooComplex() const override { return tooComplex; }
    void watchReads(std::function<void()> changed) override { readsChanged = std::move(changed); }

    // As a read that finds the feed too complex, or whole again.
    void readFound(bool isTooComplex)
    {
        const bool changed = tooComplex != isTooComplex;
        tooComplex = isTooComplex;
        if (changed && readsChanged)
            readsChanged();
    }

    bool stored = false;
    bool tooComplex = false;
    bool refreshes = true;
    CalendarLinkResult answer = CalendarLinkResult::accepted;
    // Awaited before setLink answers, to hold it.
    std::function<QCoro::Task<>()> beforeAnswer;
    std::function<void()> readsChanged;
    QStringList links;
    QList<BusyBlock> blocks;
    QList<std::pair<QDateTime, QDateTime>> spans;
};
