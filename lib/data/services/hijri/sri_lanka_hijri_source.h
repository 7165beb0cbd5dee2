#pragma once

#include <QDate>
#include <QList>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

// Reads the announced days of Sri Lanka's moon-sighting calendar (the backend
// table "sri_lanka_hijri": date, hijri_day, hijri_month_en, hijri_month_ar,
// hijri_year). Every read throws on failure.
class SriLankaHijriSource {
public:
    virtual ~SriLankaHijriSource() = default;

    // The row of that date, if any; more than one row is a failure.
    virtual QCoro::Task<std::optional<QVariantMap>> fetchDay(QDate date) = 0;
    // Rows from first to last, both included.
    virtual QCoro::Task<QList<QVariantMap>> fetchRange(QDate first, QDate last) = 0;
    // The latest row before the date, and the earliest row after it.
    virtual QCoro::Task<std::optional<QVariantMap>> fetchLatestBefore(QDate date) = 0;
    virtual QCoro::Task<std::optional<QVariantMap>> fetchEarliestAfter(QDate date) = 0;
};
