#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One timed reminder toast of the desktop edition.
struct DesktopReminder {
    // Its form decides which reminder switch gates it: "<Prayer>_after",
    // "<Prayer>_30", "<Prayer>_10", "Isha_previous_30", "Isha_previous_10",
    // "followup_<Prayer>_<yyyy-MM-dd>", "followup_Asr_test".
    QString id;
    // When the toast is due; compared as an instant (follow-ups may be UTC).
    QDateTime time;
    QString title;
    QString body;
    // A smart follow-up: carries the open action, is not gated by the switches.
    bool followUp = false;
    // The toast offers "Remind me in 10 min".
    bool snoozable = false;
    // When the prayer's window closes; follow-ups only. A snooze must end before it.
    std::optional<QDateTime> windowEnd;

    bool operator==(const DesktopReminder &) const = default;
};
