#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <QSet>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

#include "domain/models/hijri_date_info.h"
#include "utils/ordered_variant_map.h"

class SriLankaHijriSource;

// The Hijri date of any Gregorian day, for Sri Lanka's moon-sighting calendar
// (announced days from the backend, the days between reckoned from them) or
// for the Umm al-Qura calendar.
class HijriCacheService {
public:
    HijriCacheService() = delete;

    // The region that selects the moon-sighting calendar; any other region
    // (the user's country, or "Global") gets the Umm al-Qura converter.
    static const QString kSriLanka;

    static QCoro::Task<HijriDateInfo> getHijriForDate(QDate date, QString region);
    // Day of month → date, for the Gregorian month of the date.
    static QCoro::Task<QMap<int, HijriDateInfo>> getHijriForMonth(QDate date, QString region);
    // The Hijri sub-map of a day map for that date.
    static QCoro::Task<OrderedVariantMap> getHijriOverrideMap(QDate date, QString region);

    // Where announced days come from (the backend unless a test says otherwise).
    static void setSriLankaSource(std::shared_ptr<SriLankaHijriSource> source);
    // Tests only: forget the process's memory, as a new run would.
    static void resetForTests();

    // An announced day: its Gregorian date and the Hijri date given for it.
    struct Anchor {
        QDate date;
        HijriDateInfo info;
    };

    // ---- month reckoning from announced days --------------------------------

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
    static QCoro::Task<HijriDateInfo> _fetchAndCacheSriLankaDate(QDate date);
    static QCoro::Task<> _fetchAndCacheSriLankaMonth(QDate date);
    static void _maybeRefreshMonth(const QDate &date);
    static void _reckonFromKnownDays(const QDate &first, int length);
    static HijriDateInfo _cacheLibraryDay(const QDate &date);
    static void _saveToDisk(const QDate &date, const HijriDateInfo &info, const QString &source);
    static std::optional<HijriDateInfo> _readFromDisk(const QDate &date);
    static void _saveMeta(const QString &monthKey, const QString &meta);
    static QString _readMeta(const QString &monthKey);
    static QString _monthKey(const QDate &date);

    static HijriDateInfo _dayIn(const QDate &date, const QDate &monthStart, const HijriDateInfo &info);
    static HijriDateInfo _dayInLibraryMonth(const QDate &date, const QDate &monthStart);
    static int _libraryMonthLength(const QDate &monthStart);
};
