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
    struct Read {
        QList<BusyBlock> blocks;
        // False when the feed cost more than its share (or the read was
        // abandoned): the blocks are then empty, never a part of the feed.
        bool whole = true;
    };

    // The blocks (in UTC) that overlap (from, to), in feed order, possibly
    // overlapping. The feed is the raw bytes of the download; charset is the
    // one its content type names (none: UTF-8). A feed that cannot be read
    // gives no blocks: this never throws. Once abandoned is set the read
    // stops where it is.
    static Read read(const QByteArray &feed, const QDateTime &from, const QDateTime &to,
                     const QByteArray &charset = {}, const std::atomic<bool> *abandoned = nullptr);
    // The blocks of a whole read; none when the read was cut short.
    static QList<BusyBlock> busyBlocks(const QByteArray &feed, const QDateTime &from, const QDateTime &to,
                                       const QByteArray &charset = {}, const std::atomic<bool> *abandoned = nullptr)
    {
        return read(feed, from, to, charset, abandoned).blocks;
    }

    // What one feed may cost. When any share runs out the read stops and
    // answers nothing, so a hostile feed can neither hold the reader up, nor
    // fill the memory, nor have a part of it planned from.
    static constexpr qint64 kMaxExpanderSteps = 500000;
    static constexpr qint64 kMaxBlocks = 10000;
    static constexpr qint64 kMaxZoneTransitions = 10000;
    // Below the two seconds that no feed may cost: one step of the
    // expander, which the clock cannot cut, and the decoding before the
    // parse come on top.
    static constexpr qint64 kMaxCpuMs = 1500;
};
