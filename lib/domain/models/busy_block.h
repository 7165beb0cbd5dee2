#pragma once

#include <QDateTime>

// One interval in which the user is busy. Blocks are compared as instants;
// the calendar feed gives them in UTC.
struct BusyBlock {
    QDateTime start;
    QDateTime end;

    friend bool operator==(const BusyBlock &, const BusyBlock &) = default;
};
