#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "utils/day_key.h"
#include "utils/ordered_variant_map.h"

// A rest period: consecutive days, both ends included, on which prayer
// marking pauses and the streak is kept. A value.
struct CyclePeriod {
    // Periods entered on the screen carry midnight UTC of the picked dates.
    QDateTime startDate;
    QDateTime endDate;
    // Stored and carried through every change; no rule reads them.
    bool isActive = false;
    QString notes = {};

    static constexpr int kMaximumDays = 15;

    // Whole 24-hour spans from start to end, plus one: the calendar days of a
    // period stored at midnights.
    int durationInDays() const;
    bool exceedsMaximumDuration() const { return durationInDays() > kMaximumDays; }
    // Compares the dates a user sees: each value's own year, month and day
    // (UTC for a UTC value, local for a local one).
    bool containsDate(const QDateTime &moment) const;
    CyclePeriod copyWith(const QDateTime &newEndDate) const { return {startDate, newEndDate, isActive, notes}; }

    OrderedVariantMap toJson() const;
    // Throws std::invalid_argument for any other shape than toJson writes
    // (absent isActive and notes read as false and "").
    static CyclePeriod fromJson(const QVariantMap &json);

    friend bool operator==(const CyclePeriod &, const CyclePeriod &) = default;
};
