/*
 * Computes what the journey and insight cards show, as plain values without state. cells() walks
 * the days from firstDay() and gives each one a kind and its colours; insights() puts the given
 * names and the trend into sentences. The caller passes in today, the counts and the theme
 * colours, so the same input gives the same output.
 */
#include "ui/features/home/view_models/home_journey.h"

#include <cmath>

#include "ui/core/color_math.h"
#include "ui/features/home/view_models/home_screen_rules.h"
#include "ui/features/home/view_models/home_view_model.h"

namespace HomeJourney {

// dayOfWeek() is 1 for Monday to 7 for Sunday. A Monday goes back 105 days, exactly 15 weeks; a
// Wednesday goes back 107 days, to that same Monday. The 112 cells then end on the Sunday of the
// current week.
QDate firstDay(QDate today) { return today.addDays(-(today.dayOfWeek() + 104)); }

// One prayer gives 0.29 and five give 0.85, so a single prayer already stands out from the 0.06 of
// an empty day.
double countOpacity(int completed) { return completed / 5.0 * 0.7 + 0.15; }

QList<QVariantMap> cells(QDate today, const QMap<QString, int> &dailyCounts, const QSet<QString> &restDays,
                         const QColor &primary, const QColor &tertiary)
{
    QList<QVariantMap> result;
    result.reserve(kCells);
    const QDate first = firstDay(today);
    for (int i = 0; i < kCells; ++i) {
        const QDate day = first.addDays(i);
        const QString key = HomeViewModel::dayKey(day);
        const int completed = dailyCounts.value(key, 0);
        QString kind;
        QColor fill;
        QColor outline = Qt::transparent;
        // The order of the tests decides: a rest day still to come is drawn as future, and a rest
        // day with prayers marked is drawn as rest.
        if (day > today) {
            kind = QStringLiteral("future");
            fill = Qt::transparent;
            outline = ColorMath::withOpacity(tertiary, 0.12);
        } else if (restDays.contains(key)) {
            kind = QStringLiteral("rest");
            fill = ColorMath::withOpacity(HomeScreenRules::kPaleBlue, 0.45);
        } else if (completed > 0) {
            kind = QStringLiteral("count");
            // Capped at five, so a larger count cannot go past 0.85.
            fill = ColorMath::withOpacity(primary, countOpacity(std::min(completed, 5)));
        } else {
            kind = QStringLiteral("none");
            fill = ColorMath::withOpacity(primary, 0.06);
        }
        result.append(QVariantMap{{QStringLiteral("date"), day},
                                  {QStringLiteral("key"), key},
                                  {QStringLiteral("kind"), kind},
                                  {QStringLiteral("fill"), fill},
                                  {QStringLiteral("outline"), outline},
                                  {QStringLiteral("today"), day == today}});
    }
    return result;
}

QString completionText(double completion30)
{
    return QString::number(qRound64(completion30 * 100)) + QLatin1Char('%');
}

QVariantList insights(const InsightInputs &inputs)
{
    const auto row = [](const QString &label, const QString &icon, const QString &sentence) {
        return QVariantMap{{QStringLiteral("label"), label},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("sentence"), sentence}};
    };
    // Any trend other than 1 or -1 keeps this steady wording.
    QString trendIcon = QStringLiteral("trending_flat");
    QString trend = QStringLiteral("Steady with last week");
    if (inputs.weeklyTrend == 1) {
        trendIcon = QStringLiteral("trending_up");
        trend = QStringLiteral("You're praying more than last week");
    } else if (inputs.weeklyTrend == -1) {
        trendIcon = QStringLiteral("trending_down");
        trend = QStringLiteral("A little quieter than last week");
    }
    // The sentence goes on with "are", so bestWeekday has to come as a plural, such as "Fridays".
    return {row(QStringLiteral("Most kept"), QStringLiteral("workspace_premium"),
                inputs.strongestPrayer + QStringLiteral(" is your most consistent prayer")),
            row(QStringLiteral("Gentle focus"), QStringLiteral("eco"),
                inputs.weakestPrayer + QStringLiteral(" could use a little attention")),
            row(QStringLiteral("Best day"), QStringLiteral("event_available"),
                inputs.bestWeekday + QStringLiteral(" are your strongest")),
            row(QStringLiteral("This week"), trendIcon, trend)};
}

} // namespace HomeJourney
