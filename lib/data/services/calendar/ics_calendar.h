#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <atomic>

#include "domain/models/busy_block.h"

// Reads the busy intervals of an iCalendar feed: timed events with their end
// or duration, recurrence with exclusions and moved occurrences, cancelled
// and free events, and zones given as IANA names, as the feed's own VTIMEZONE
// definitions or not at all. Everything else in the feed is ignored.
class IcsCalendar {
public:
    // The blocks (in UTC) that overlap (from, to), in feed order, possibly
    // overlapping. The feed is the raw bytes of the download; charset is the
    // one its content type names (none: UTF-8). A feed that cannot be read
    // gives no blocks: this never throws. Once abandoned is set the read
    // stops where it is.
    static QList<BusyBlock> busyBlocks(const QByteArray &feed, const QDateTime &from, const QDateTime &to,
                                       const QByteArray &charset = {}, const std::atomic<bool> *abandoned = nullptr);

    // What one feed may cost. When any share runs out the answer is the
    // blocks found until then, so a hostile feed cannot hold the reader up
    // nor fill the memory.
    static constexpr qint64 kMaxExpanderSteps = 500000;
    static constexpr qint64 kMaxBlocks = 10000;
    static constexpr qint64 kMaxZoneTransitions = 10000;
    // Below the two seconds that no feed may cost: one step of the
    // expander, which the clock cannot cut, and the decoding before the
    // parse come on top.
    static constexpr qint64 kMaxCpuMs = 1500;
};
