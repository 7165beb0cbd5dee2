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

#include "data/services/hijri/hijri_month_reckoning.h"
#include "domain/models/hijri_date_info.h"
#include "utils/ordered_variant_map.h"

class SriLankaHijriSource;

// The Hijri date of any Gregorian day, for Sri Lanka's moon-sighting calendar
// (announced days from the backend, the days between reckoned from them) or
// for the Umm al-Qura calendar. The month reckoning from announced days is
// HijriMonthReckoning's.
class HijriCacheService : public HijriMonthReckoning {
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
};
