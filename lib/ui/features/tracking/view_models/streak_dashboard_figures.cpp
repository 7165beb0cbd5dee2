/*
 * Turns the tallies of a window of days into what the dashboard shows: a percentage, bar heights
 * and short sentences. Nothing is cached; each figure is worked out from the counts, averages and
 * rest days when asked for. The sentences build on the strongest and weakest picks and come back
 * empty when the data gives them nothing to say. The sky functions stand apart, one choosing a
 * state and the other its colours.
 */
#include "ui/features/tracking/view_models/streak_dashboard_figures.h"

#include <algorithm>
#include <numeric>

// The order must match prayerCounts, since the picked index is used directly on this list.
const QStringList &StreakDashboardFigures::prayerNames()
{
    static const QStringList names{QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                                   QStringLiteral("Maghrib"), QStringLiteral("Isha")};
    return names;
}

int StreakDashboardFigures::completionPercent() const
{
    const qint64 total = std::accumulate(prayerCounts.begin(), prayerCounts.end(), qint64(0));
    // Rest days leave the denominator, so they do not lower the percentage; a window made up
    // wholly of them returns 0 before the division.
    const qint64 possible = qint64(kWindowDays - restDays) * kPrayers;
    if (possible <= 0)
        return 0;
    // Whole numbers throughout, so 2.5 % rounds up exactly rather than by the
    // luck of a binary fraction.
    const qint64 rounded = (200 * total + possible) / (2 * possible);
    // The total can exceed what is possible, as restDays shrinks only the latter, hence the upper
    // limit. As an example of the rounding, 1 of 40 gives (200 + 40) / 80 = 3.
    return int(std::clamp<qint64>(rounded, 0, 100));
}

// Stays at 1 or more even when rest days fill the window.
int StreakDashboardFigures::eligibleDays() const { return std::clamp(kWindowDays - restDays, 1, kWindowDays); }

namespace {

// Comparisons passed in are strict, so a tie goes to the earlier prayer: counts 20, 25, 25, 18, 22
// give index 1 as strongest and 3 as weakest. Once one count is above zero, a zero count can be
// picked as weakest.
template <typename Better>
std::optional<int> pickPrayer(const std::array<int, StreakDashboardFigures::kPrayers> &counts, Better better)
{
    if (std::none_of(counts.begin(), counts.end(), [](int c) { return c > 0; }))
        return std::nullopt;
    int best = 0;
    for (int i = 1; i < int(counts.size()); ++i)
        if (better(counts[i], counts[best]))
            best = i;
    return best;
}

const char *const kPluralWeekdays[] = {"Mondays", "Tuesdays", "Wednesdays", "Thursdays",
                                       "Fridays", "Saturdays", "Sundays"};

} // namespace

std::optional<int> StreakDashboardFigures::strongestPrayer() const
{
    return pickPrayer(prayerCounts, [](int a, int b) { return a > b; });
}

std::optional<int> StreakDashboardFigures::weakestPrayer() const
{
    return pickPrayer(prayerCounts, [](int a, int b) { return a < b; });
}

// Index 0 is Monday, as in kPluralWeekdays. All-zero averages also give 0, so patternSentence()
// asks hasPatternData() first.
int StreakDashboardFigures::strongestWeekday() const
{
    int best = 0;
    for (int i = 1; i < 7; ++i)
        if (weekdayAverages[i] > weekdayAverages[best])
            best = i;
    return best;
}

bool StreakDashboardFigures::hasPatternData() const
{
    return std::any_of(weekdayAverages.begin(), weekdayAverages.end(), [](double a) { return a > 0; });
}

// Linear from 6 for an average of 0, which keeps a stub visible, to 68 for an average of 5.
double StreakDashboardFigures::barHeight(double average) { return average / 5.0 * 62.0 + 6.0; }

QString StreakDashboardFigures::anchorSentence() const
{
    const auto strongest = strongestPrayer();
    const auto weakest = weakestPrayer();
    // The two picks coincide when all counts are equal, and then no prayer stands out.
    if (!strongest || !weakest || *strongest == *weakest)
        return {};
    return prayerNames()[*strongest] + QStringLiteral(" is your anchor - give ") + prayerNames()[*weakest] +
           QStringLiteral(" a little care.");
}

QString StreakDashboardFigures::restDaysSentence() const
{
    if (restDays <= 0)
        return {};
    return QString::number(restDays) + (restDays == 1 ? QStringLiteral(" rest day") : QStringLiteral(" rest days")) +
           QStringLiteral(" protected in this window");
}

QString StreakDashboardFigures::patternSentence() const
{
    if (!hasPatternData())
        return {};
    return QString::fromLatin1(kPluralWeekdays[strongestWeekday()]) + QStringLiteral(" are your strongest days.");
}

JourneySky journeySky(bool frozen, int currentStreak)
{
    // Frozen wins over the streak, whatever its length.
    if (frozen)
        return JourneySky::Frozen;
    return currentStreak > 0 ? JourneySky::Ember : JourneySky::Night;
}

QList<QColor> journeySkyColors(JourneySky sky)
{
    switch (sky) {
    case JourneySky::Frozen:
        return {QColor(0xFF12233A), QColor(0xFF244A72), QColor(0xFF6FA8DC)};
    case JourneySky::Ember:
        return {QColor(0xFF1A1030), QColor(0xFF7A2E1E), QColor(0xFFE8934C)};
    case JourneySky::Night:
        // Night shares the return below, which also covers a value outside the enum.
        break;
    }
    return {QColor(0xFF0A0F2E), QColor(0xFF232A63), QColor(0xFF6E4A86)};
}
