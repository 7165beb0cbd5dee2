#pragma once

#include <QString>

#include <optional>

// A Hijri date: day 1–30, month 1–12 (0 when a backend month name is not
// recognised), year, and the month's English name.
struct HijriDateInfo {
    int day = 0;
    int month = 0;
    int year = 0;
    QString monthName;

    friend bool operator==(const HijriDateInfo &, const HijriDateInfo &) = default;

    // The month number in a backend month name: the Arabic name decides when
    // it names a month, else the English spelling; 0 when neither does.
    static int parseMonthNumber(const QString &english, const std::optional<QString> &arabic);
};
