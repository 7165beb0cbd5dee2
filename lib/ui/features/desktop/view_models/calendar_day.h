#pragma once

#include <QDate>

#include <optional>

#include "domain/models/hijri_date_info.h"

// One day of the calendar's month: the local date and its Hijri date, if known.
struct CalendarDay {
    QDate date;
    std::optional<HijriDateInfo> hijriDate;

    friend bool operator==(const CalendarDay &, const CalendarDay &) = default;
};
