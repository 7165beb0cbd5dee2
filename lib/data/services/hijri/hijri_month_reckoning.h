#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

#include "domain/models/hijri_date_info.h"

// Places every day of a Gregorian month in Sri Lanka's moon-sighting calendar
// from the announced days around it (the backend's rows), with the Umm
// al-Qura converter where nothing better is known.
class HijriMonthReckoning {
public:
    HijriMonthReckoning() = delete;

    // An announced day: its Gregorian date and the Hijri date given for it.
    struct Anchor {
        QDate date;
        HijriDateInfo info;
    };

    // The days of the Gregorian month that the rows of the backend table
    // place, keyed by day of month. A malformed row is skipped (with a
    // breadcrumb).
    static QMap<int, HijriDateInfo> sriLankaMonthFromRows(int year, int month, const QList<QVariantMap> &rows);
    static std::optional<HijriDateInfo> _deriveFromAnchors(const QDate &date, const std::vector<Anchor> &anchors);
    static HijriDateInfo _countForward(const QDate &date, const Anchor &anchor);
    static HijriDateInfo _countBackward(const QDate &date, const Anchor &anchor);
    static std::optional<HijriDateInfo> _countBetween(const QDate &date, const Anchor &previous, const Anchor &next);

    // A backend row as a Hijri date with the Sri Lanka month name. Throws
    // std::invalid_argument when the row is malformed: a field missing or of
    // the wrong type, a number that is not whole and finite, a day outside
    // 1–30, a month name that names no month, or a year the converter's table
    // does not hold.
    static HijriDateInfo _rowToHijriDateInfo(const QVariantMap &row);
    // The row's date with its Hijri date; throws like _rowToHijriDateInfo,
    // also for a date that is not one.
    static Anchor _anchorFromRow(const QVariantMap &row);
    // The Sri Lanka spelling of month 1–12; other numbers keep `fallback`.
    static QString _sriLankaMonthName(int month, const QString &fallback = {});
    // The converter's date, with the Sri Lanka month name when asked.
    static HijriDateInfo _libraryInfo(const QDate &date, bool sriLankaNames);

private:
    static HijriDateInfo _dayIn(const QDate &date, const QDate &monthStart, const HijriDateInfo &info);
    static HijriDateInfo _dayInLibraryMonth(const QDate &date, const QDate &monthStart);
    static int _libraryMonthLength(const QDate &monthStart);
};
