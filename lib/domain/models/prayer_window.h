#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// When one prayer may be prayed: from its own time up to the next one's.
struct PrayerWindow {
    QDateTime start;
    QDateTime end;

    friend bool operator==(const PrayerWindow &, const PrayerWindow &) = default;
};

// The verdict on marking a prayer. A caller refuses the mark only when
// canMark is false and enforced is true; warning means the mark goes through
// but lies outside the rules, which the caller tells the user.
struct PrayerWindowValidation {
    bool canMark = true;
    QString reason;
    std::optional<QDateTime> windowEnd;
    std::optional<QDateTime> windowStart;
    bool enforced = false;
    bool warning = false;

    friend bool operator==(const PrayerWindowValidation &, const PrayerWindowValidation &) = default;
};
