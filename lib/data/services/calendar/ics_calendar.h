#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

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
    // gives no blocks: this never throws.
    static QList<BusyBlock> busyBlocks(const QByteArray &feed, const QDateTime &from, const QDateTime &to,
                                       const QByteArray &charset = {});

    // Recurrence rules are expanded step by step from the event's start; an
    // event that needs more steps than this to reach the span adds nothing
    // past that point, so a rule repeating every second since years ago
    // cannot hold the reader up.
    static constexpr int kMaxRuleSteps = 50000;
};
