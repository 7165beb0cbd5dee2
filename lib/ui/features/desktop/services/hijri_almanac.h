#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One entry of what comes up in the Hijri calendar: a month start or a
// yearly observance.
struct AlmanacEvent {
    Q_GADGET
    QML_VALUE_TYPE(almanacEvent)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QDate date MEMBER date CONSTANT)
    Q_PROPERTY(int daysUntil MEMBER daysUntil CONSTANT)
    Q_PROPERTY(bool approximate MEMBER approximate CONSTANT)

public:
    QString title;
    // The Gregorian day it falls on.
    QDate date;
    // 0 is today.
    int daysUntil = 0;
    // The count leans on the lengths of Hijri months after the current one,
    // which are only estimates until those months are announced.
    bool approximate = false;

    bool operator==(const AlmanacEvent &) const = default;
};

// Days to coming Hijri dates, counted from today's Hijri date with the Umm
// al-Qura month lengths.
class HijriAlmanac {
public:
    HijriAlmanac(QDateTime today, int hijriDay, int hijriMonth, int hijriYear);

    // Days from today to that Hijri date; nothing when it lies before today,
    // or when either date's month is not 1 to 12.
    std::optional<int> daysUntil(int year, int month, int day) const;
    // The next month's start, then the nearest observances, at most count
    // entries. Empty when today's month is not 1 to 12.
    QList<AlmanacEvent> upcoming(int count = 2) const;
    // The converter's length of the month; 30 where the table has none.
    static int monthLength(int year, int month);
    // The Gregorian day n calendar days after today.
    QDate plusDays(int n) const;

    // "Muharram" … "Dhu al-Hijjah" for 1 to 12, else empty.
    static QString monthName(int month);

private:
    QDateTime m_today;
    int m_day;
    int m_month;
    int m_year;
};
