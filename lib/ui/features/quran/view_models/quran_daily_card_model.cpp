/*
 * Turns the stored reading progress into ready-made texts and numbers for the home's daily card
 * and seven-day strip. Both build() functions are pure: they take the progress and a moment, and
 * return a fresh value with nothing kept between calls. The card measures the day's ayahs against
 * the current goal, while the week reads the goal mark stored with each day, so the two can differ
 * after a goal change.
 */
#include "ui/features/quran/view_models/quran_daily_card_model.h"

#include <algorithm>
#include <array>

#include "ui/features/quran/kit/quran_style.h"
#include "utils/day_key.h"

namespace {

// Indexed by the number itself, so the last usable index is 10, the same bound remaining() tests.
constexpr std::array<const char *, 11> kNumberWords = {"Zero", "One", "Two",   "Three", "Four", "Five",
                                                       "Six",  "Seven", "Eight", "Nine", "Ten"};
constexpr std::array<const char *, 7> kWeekdayLetters = {"M", "T", "W", "T", "F", "S", "S"};

} // namespace

QString QuranDailyCardModel::remaining(int left)
{
    if (left < 1)
        return QStringLiteral("Your daily goal is complete.");
    const QString amount = left <= 10 ? QString::fromLatin1(kNumberWords[size_t(left)]) : QString::number(left);
    return amount + QStringLiteral(" more, at your own pace.");
}

QuranDailyCardModel QuranDailyCardModel::build(const QuranReadingProgress &progress, const QDateTime &today)
{
    QuranDailyCardModel card;
    const int goal = progress.dailyGoal;
    card.count = int(progress.day(today).ayahs.size());
    card.goalLine = QStringLiteral("of %1 ayahs").arg(goal);
    // Reading past the goal makes this negative, which remaining() treats as complete.
    card.remainingLine = remaining(goal - card.count);
    // A stored goal is 1..100; a zero would make every segment full rather
    // than divide by nothing.
    const double tenths = goal > 0 ? double(card.count) / goal * kSegments : kSegments;
    // Each segment takes what is left after the ones before it. With 5 of 20 ayahs tenths is 2.5,
    // so the fills are 1, 1, 0.5 and then zeros.
    for (int segment = 0; segment < kSegments; ++segment)
        card.segments.append(std::clamp(tenths - segment, 0.0, 1.0));
    card.streak = progress.streak(today);
    const std::optional<QuranReadingPosition> &place = progress.position;
    card.placeTitle = place ? place->surahName : QStringLiteral("Al-Fatihah");
    // Without a stored place both numbers fall back to 1, matching the Al-Fatihah title.
    card.placeLine = QStringLiteral("Continue from ayah %1 · Juz %2")
                         .arg(place ? place->ayah : 1)
                         .arg(quranJuzForPage(place ? place->page : 1));
    card.buttonLabel = place ? QStringLiteral("Continue reading") : QStringLiteral("Start reading");
    return card;
}

QuranReadingWeekModel QuranReadingWeekModel::build(const QuranReadingProgress &progress, const QDateTime &today)
{
    QuranReadingWeekModel week;
    int completed = 0;
    const QDate last = today.date();
    for (int offset = 6; offset >= 0; --offset) {
        const QDate date = last.addDays(-offset);
        // A day with no entry yields a default-constructed one, and the map is not changed by the
        // lookup.
        const bool reached = progress.days.value(dayKey(date)).goalReached;
        completed += reached ? 1 : 0;
        QuranWeekDay day;
        // Qt counts Monday as 1 and Sunday as 7, so subtracting 1 gives the index 0 to 6.
        day.letter = QString::fromLatin1(kWeekdayLetters[size_t(date.dayOfWeek() - 1)]);
        day.goalReached = reached;
        day.today = offset == 0;
        day.label = dayKey(date) +
                    (reached ? QStringLiteral(": goal reached") : QStringLiteral(": goal not reached"));
        week.days.append(day);
    }
    week.completedLine =
        QString::number(completed) + (completed == 1 ? QStringLiteral(" day completed") : QStringLiteral(" days completed"));
    return week;
}

#include "moc_quran_daily_card_model.cpp"
