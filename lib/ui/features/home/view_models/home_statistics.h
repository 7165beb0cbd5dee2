#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The completion history behind the journey and insight cards, and what the
// cards read from it.
struct HomeStatistics {
    static constexpr int kHistoryDays = 112;
    static const QStringList &prayerNames();

    // Completed prayers per day key, today and the 111 days before.
    QMap<QString, int> dailyCounts;
    // Completions per prayer over today and the 29 days before.
    QMap<QString, int> prayerCounts30;
    // Monday first: average completed prayers per day of that weekday over
    // the 29 days before today, rest days left out.
    QList<double> weekdayAverages = QList<double>(7, 0.0);

    // Built from each day's marks, i the number of days before today (0 to
    // 111); rest days are the keys of restDays.
    static HomeStatistics build(QDate today, const QList<QMap<QString, bool>> &marksByDaysAgo,
                                const QSet<QString> &restDays);
    static int countDone(const QMap<QString, bool> &marks);

    // The share of the 150 prayers of the last 30 days that were prayed.
    double completion30(QDate today) const;
    // This week against the one before: 1 up, -1 down, 0 within one prayer.
    int weeklyTrend(QDate today) const;
    // "Mondays" … "Sundays"; the earliest weekday on ties.
    QString bestWeekday() const;
    // The prayer names with the fewest and most completions, earliest on
    // ties; Dhuhr reads "Jummah" when today is a Friday.
    QString weakestPrayer(QDate today) const;
    QString strongestPrayer(QDate today) const;
    bool hasInsights() const;

private:
    int sumOver(QDate today, int firstDaysAgo, int days) const;
};
