/*
 * Picks at most one follow-up for a prayer. Once the cases that need none are ruled out, busy time
 * is clipped to the part of the window after the delay and merged, the free gaps are read off the
 * merged blocks, and the first gap sets the kind and time of the alert. _freeGaps depends on the
 * order and separation that _mergedBusy gives its blocks.
 */
#include "domain/use_cases/follow_up_planner.h"

#include <algorithm>

std::optional<FollowUpAlert> FollowUpPlanner::plan(bool completed, const QList<BusyBlock> &busy,
                                                   const QString &prayer, bool travel,
                                                   const PrayerWindow &window) const
{
    if (completed)
        return std::nullopt;
    // A traveller joins Asr with Dhuhr, so Asr has no window of its own.
    if (travel && prayer == u"Asr")
        return std::nullopt;
    // A window from 12:00 to 15:00 with the default delay is planned from 12:15; one that ends at
    // 12:15 or earlier gives no alert.
    const QDateTime start = window.start.addSecs(delay.count());
    const QDateTime end = window.end;
    if (!(start < end))
        return std::nullopt;

    FollowUpAlert alert{.prayer = prayer, .kind = FollowUpKind::softReminder, .time = start, .busyAt = std::nullopt,
                        .windowEnd = end};
    const QList<BusyBlock> merged = _mergedBusy(busy, start, end);
    if (merged.isEmpty())
        return alert;
    const QList<BusyBlock> gaps = _freeGaps(merged, start, end);
    if (gaps.isEmpty()) {
        // The time stays at start, as there is no better moment to wait for.
        alert.kind = FollowUpKind::noFreeSlot;
        return alert;
    }
    const BusyBlock &gap = gaps.first();
    // Planning from 12:15 to 15:00, busy time 13:00–14:00 gives freeUntilBusy at 12:15 with busyAt
    // 13:00. Busy time 12:20–13:00 leaves only five minutes in front, below the default minimum,
    // so the first gap is 13:00–15:00 and the kind is nextFreeSlot at 13:00.
    alert.kind = gap.start <= start ? FollowUpKind::freeUntilBusy : FollowUpKind::nextFreeSlot;
    alert.time = gap.start;
    alert.busyAt = gap.end;
    return alert;
}

QList<BusyBlock> FollowUpPlanner::_mergedBusy(const QList<BusyBlock> &busy, const QDateTime &from,
                                              const QDateTime &to) const
{
    QList<BusyBlock> clipped;
    for (const BusyBlock &block : busy) {
        const QDateTime start = block.start < from ? from : block.start;
        const QDateTime end = block.end > to ? to : block.end;
        // Drops blocks that lie wholly outside the range, whose clipped ends meet or cross, along
        // with empty and reversed ones.
        if (end > start)
            clipped.append({start, end});
    }
    std::stable_sort(clipped.begin(), clipped.end(),
                     [](const BusyBlock &a, const BusyBlock &b) { return a.start < b.start; });

    QList<BusyBlock> merged;
    for (const BusyBlock &block : clipped) {
        if (!merged.isEmpty() && block.start <= merged.last().end) {
            BusyBlock &last = merged.last();
            // The later end is kept because a block may lie inside the one before it: 12:15–14:00
            // followed by 12:30–13:00 must still end at 14:00.
            last.end = std::max(last.end, block.end);
        } else {
            merged.append(block);
        }
    }
    return merged;
}

QList<BusyBlock> FollowUpPlanner::_freeGaps(const QList<BusyBlock> &merged, const QDateTime &from,
                                            const QDateTime &to) const
{
    const qint64 minimumMs = std::chrono::duration_cast<std::chrono::milliseconds>(minimumGap).count();
    QList<BusyBlock> gaps;
    QDateTime cursor = from;
    for (const BusyBlock &block : merged) {
        if (cursor.msecsTo(block.start) >= minimumMs)
            gaps.append({cursor, block.start});
        // The cursor marks the end of the busy time passed so far. It moves only forward because
        // the blocks are sorted and do not overlap.
        cursor = block.end;
    }
    if (cursor.msecsTo(to) >= minimumMs)
        gaps.append({cursor, to});
    return gaps;
}
