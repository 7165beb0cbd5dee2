#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Why a follow-up is sent: free now until the next busy block, a free slot
// that starts later, a calendar full until the window closes, or no calendar
// data at all.
enum class FollowUpKind { freeUntilBusy, nextFreeSlot, noFreeSlot, softReminder };

// One planned follow-up of a prayer.
struct FollowUpAlert {
    // "Fajr" … "Isha".
    QString prayer;
    FollowUpKind kind = FollowUpKind::softReminder;
    // When to send it.
    QDateTime time;
    // The end of the free gap it points to; freeUntilBusy and nextFreeSlot only.
    std::optional<QDateTime> busyAt;
    // When the prayer's window closes.
    QDateTime windowEnd;

    friend bool operator==(const FollowUpAlert &, const FollowUpAlert &) = default;
};

// A follow-up with the calendar day of its window.
struct PlannedFollowUp {
    // Local midnight of the day.
    QDateTime day;
    FollowUpAlert alert;

    friend bool operator==(const PlannedFollowUp &, const PlannedFollowUp &) = default;
};
