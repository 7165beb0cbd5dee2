#pragma once

#include <cstdint>
#include <span>

// One month of the published Umm al-Qura calendar. The table is generated at
// build time from data/ummalqura_month_starts.csv, which stays its only source.
struct UmmAlQuraMonth
{
    std::int16_t year;
    std::int8_t month;    // 1 to 12
    std::int8_t length;   // 29 or 30 (28 once, in 1364 AH, as published)
    std::int32_t startDay; // day 1 as days since 1970-01-01
};

// Every month from 1/1356 to 12/1500 in order, each starting the day after the
// previous one ends (the generator refuses a table with gaps).
std::span<const UmmAlQuraMonth> ummAlQuraMonths();
