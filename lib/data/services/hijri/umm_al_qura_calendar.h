#pragma once

#include <QDate>
#include <QString>

#include <chrono>
#include <stdexcept>

// A date of the Umm al-Qura calendar.
struct UmmAlQuraDate
{
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;

    bool operator==(const UmmAlQuraDate &) const = default;
};

// A date the published table does not cover, or a Hijri date that does not exist.
class HijriRangeError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// Gregorian ↔ Hijri by the published Umm al-Qura table (1356–1500 AH,
// 14 March 1937 to 16 November 2077). A lookup, not an arithmetic calendar:
// the table is the authority, and both the tabular Islamic calendar and ICU's
// own Umm al-Qura rules disagree with it on many days.
class UmmAlQuraCalendar
{
public:
    UmmAlQuraCalendar() = delete;

    // Throw HijriRangeError outside the table.
    static UmmAlQuraDate fromGregorian(std::chrono::sys_days day);
    static UmmAlQuraDate fromGregorian(QDate date);
    static QDate toGregorian(const UmmAlQuraDate &date);
    static int monthLength(int year, int month);

    static QDate firstDate();
    static QDate lastDate();

    // The English month names written in day maps, months 1 to 12 ("Muharram" …
    // "Dhu Al-Hijjah"); empty for any other number.
    static QString monthName(int month);
};
