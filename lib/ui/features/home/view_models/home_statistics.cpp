/*
 * Condenses a list of daily prayer marks into counts per day, per prayer and per weekday, and
 * answers the cards' questions from them. build must run first: the other queries read the maps
 * and averages it fills and never go back to the marks. The same date should be passed to build
 * and to the later queries, since sums look days up by key counted back from it.
 */
#include "home_statistics.h"

#include "utils/day_key.h"
#include "utils/prayer_utils.h"

const QStringList &HomeStatistics::prayerNames()
{
    static const QStringList names = {QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                                      QStringLiteral("Maghrib"), QStringLiteral("Isha")};
    return names;
}

int HomeStatistics::countDone(const QMap<QString, bool> &marks)
{
    int count = 0;
    // Other keys in the marks are ignored and a missing name counts as not prayed, so the result
    // lies between 0 and 5.
    for (const QString &name : prayerNames())
        count += marks.value(name, false) ? 1 : 0;
    return count;
}

HomeStatistics HomeStatistics::build(QDate today, const QList<QMap<QString, bool>> &marksByDaysAgo,
                                     const QSet<QString> &restDays)
{
    HomeStatistics stats;
    // Seeding zeros gives a prayer never marked its own entry and keeps the map non-empty, which
    // weakestPrayer and strongestPrayer take as the sign of a built history.
    for (const QString &name : prayerNames())
        stats.prayerCounts30.insert(name, 0);
    int completions[7] = {};
    int days[7] = {};
    for (int i = 0; i < marksByDaysAgo.size(); ++i) {
        const QDate date = today.addDays(-i);
        const QMap<QString, bool> &marks = marksByDaysAgo[i];
        const int count = countDone(marks);
        if (i < 30) {
            for (const QString &name : prayerNames())
                stats.prayerCounts30[name] += marks.value(name, false) ? 1 : 0;
        }
        const QString key = dayKey(date);
        stats.dailyCounts.insert(key, count);
        // Today is left out of the averages, as its prayers may still be to come. Qt numbers
        // Monday 1, hence the minus one for the index.
        if (i >= 1 && i <= 29 && !restDays.contains(key)) {
            const int weekday = date.dayOfWeek() - 1;
            completions[weekday] += count;
            days[weekday] += 1;
        }
    }
    for (int d = 0; d < 7; ++d)
        stats.weekdayAverages[d] = days[d] > 0 ? double(completions[d]) / days[d] : 0.0;
    return stats;
}

int HomeStatistics::sumOver(QDate today, int firstDaysAgo, int count) const
{
    int sum = 0;
    // Start 7 and count 7 add up the days 7 to 13 before today; a day without an entry adds 0.
    for (int i = firstDaysAgo; i < firstDaysAgo + count; ++i)
        sum += dailyCounts.value(dayKey(today.addDays(-i)), 0);
    return sum;
}

double HomeStatistics::completion30(QDate today) const
{
    if (dailyCounts.isEmpty())
        return 0.0;
    // Thirty days of five prayers make 150, so 120 completions give 0.8.
    return sumOver(today, 0, 30) / 150.0;
}

int HomeStatistics::weeklyTrend(QDate today) const
{
    const int thisWeek = sumOver(today, 0, 7);
    const int lastWeek = sumOver(today, 7, 7);
    // After a week of 20, 22 or more is up, 18 or fewer is down, and 19 to 21 is level.
    if (thisWeek > lastWeek + 1)
        return 1;
    if (thisWeek < lastWeek - 1)
        return -1;
    return 0;
}

QString HomeStatistics::bestWeekday() const
{
    static const char *const names[] = {"Mondays", "Tuesdays", "Wednesdays", "Thursdays",
                                        "Fridays", "Saturdays", "Sundays"};
    int best = 0;
    for (int d = 1; d < weekdayAverages.size() && d < 7; ++d) {
        // The strict comparison keeps the earlier day on ties; with all averages at zero the
        // answer is "Mondays".
        if (weekdayAverages[d] > weekdayAverages[best])
            best = d;
    }
    return QString::fromLatin1(names[best]);
}

QString HomeStatistics::weakestPrayer(QDate today) const
{
    if (prayerCounts30.isEmpty())
        return QStringLiteral("Isha");
    QString weakest;
    for (const QString &name : prayerNames()) {
        if (weakest.isEmpty() || prayerCounts30.value(name) < prayerCounts30.value(weakest))
            weakest = name;
    }
    return PrayerUtils::getPrayerDisplayName(weakest, today);
}

QString HomeStatistics::strongestPrayer(QDate today) const
{
    if (prayerCounts30.isEmpty())
        return QStringLiteral("Fajr");
    QString strongest;
    for (const QString &name : prayerNames()) {
        if (strongest.isEmpty() || prayerCounts30.value(name) > prayerCounts30.value(strongest))
            strongest = name;
    }
    return PrayerUtils::getPrayerDisplayName(strongest, today);
}

bool HomeStatistics::hasInsights() const
{
    int sum = 0;
    for (int count : prayerCounts30)
        sum += count;
    // At least five completions in the 30 days are needed.
    return sum > 4;
}
