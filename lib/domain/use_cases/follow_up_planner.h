#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

#include "domain/models/busy_block.h"
#include "domain/models/follow_up_alert.h"
#include "domain/models/prayer_window.h"

// Decides whether, when and how to follow one prayer up, from its window and
// the user's busy time. Pure: it reads no settings and keeps no state.
class FollowUpPlanner {
public:
    // How long after the window opens the earliest follow-up may come.
    std::chrono::seconds delay{15 * 60};
    // The shortest free gap worth pointing the user to.
    std::chrono::seconds minimumGap{600};

    // Nothing for a prayer already prayed, for Asr while travelling, or when
    // the window closes before the delay has passed.
    std::optional<FollowUpAlert> plan(bool completed, const QList<BusyBlock> &busy, const QString &prayer,
                                      bool travel, const PrayerWindow &window) const;

    // The busy blocks clipped to [from, to], sorted, with touching and
    // overlapping ones joined.
    QList<BusyBlock> _mergedBusy(const QList<BusyBlock> &busy, const QDateTime &from, const QDateTime &to) const;
    // The free gaps of at least minimumGap between merged blocks within [from, to].
    QList<BusyBlock> _freeGaps(const QList<BusyBlock> &merged, const QDateTime &from, const QDateTime &to) const;
};
