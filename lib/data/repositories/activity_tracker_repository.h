#pragma once

#include <QDateTime>

#include "utils/clock.h"

class Box;

// Counters of the user's activity in the box "activity_tracker".
class ActivityTrackerRepository {
public:
    explicit ActivityTrackerRepository(const Clock &clock = SystemClock::instance()) : m_clock(clock) {}
    virtual ~ActivityTrackerRepository() = default;

    // One more application start; no achievement is re-checked for it.
    void incrementAppOpenCount();
    int appOpenCount() const;
    // The first day of use, stored on the first call.
    QDateTime getInstallDate();

private:
    // The box's value, or once the legacy preference of the same name copied
    // into the box.
    qint64 _migratedInt(Box &box, const QString &key) const;

    const Clock &m_clock;
};
