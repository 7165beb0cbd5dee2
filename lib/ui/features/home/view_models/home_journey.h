#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The journey and insight cards of the phone home: the 16-week heat map, the
// three stats and the four insight rows.
namespace HomeJourney {

constexpr int kWeeks = 16;
constexpr int kCells = kWeeks * 7;

// The Monday that starts the map: the current week is its last column.
QDate firstDay(QDate today);

// One row per day, oldest first (column c, row r is index 7c + r): date,
// key, kind ("future", "rest", "count", "none"), fill colour, outline colour
// (transparent unless future), today.
QList<QVariantMap> cells(QDate today, const QMap<QString, int> &dailyCounts, const QSet<QString> &restDays,
                         const QColor &primary, const QColor &tertiary);
// The share of a day with n completed prayers (1..5) drawn in primary.
double countOpacity(int completed);
// "87%".
QString completionText(double completion30);

struct InsightInputs {
    QString strongestPrayer;
    QString weakestPrayer;
    QString bestWeekday;
    int weeklyTrend = 0;
};
// {label, icon, sentence} for "Most kept", "Gentle focus", "Best day" and
// "This week".
QVariantList insights(const InsightInputs &inputs);

} // namespace HomeJourney
