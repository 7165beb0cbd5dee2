/*
 * Checks how stored reading progress becomes the text and numbers of the daily card, the seven-day
 * strip and the session-complete view. Small helpers build a progress record with a goal and a
 * count for one fixed day; the tests pass it to a build function or a view model and compare the
 * results. The current moment is handed in as an argument, so the stored day keys and that moment
 * have to agree.
 */
#include <gtest/gtest.h>

#include "domain/models/quran/quran_reading_progress.h"
#include "domain/models/quran/quran_session_summary.h"
#include "ui/features/quran/view_models/quran_daily_card_model.h"
#include "ui/features/quran/view_models/quran_session_complete_model.h"

namespace {

// A Tuesday. Days are keyed by their ISO date text, so the 2026-03-03 entries below count as today
// only while this date matches them, and the expected weekday letters depend on it too.
const QDateTime kToday(QDate(2026, 3, 3), QTime(18, 30));

// A day with that many distinct ayahs of chapter 2.
QuranReadingDay dayWith(int ayahs, bool reached = false)
{
    QuranReadingDay day;
    // Numbering starts at 1, so dayWith(3) holds 2:1, 2:2 and 2:3, and dayWith(0) holds an empty
    // list.
    for (int ayah = 1; ayah <= ayahs; ++ayah)
        day.ayahs.append(QStringLiteral("2:%1").arg(ayah));
    // The flag is stored apart from the ayahs and is not worked out from their number, so a test
    // can pair ten ayahs with an unreached goal.
    day.goalReached = reached;
    return day;
}

QuranReadingProgress progressWith(int goal, int today)
{
    QuranReadingProgress progress;
    progress.dailyGoal = goal;
    // A count of zero adds no entry, so such rows cover a day missing from the record, not a day
    // with an empty list. The goal is reached from equality on: 10 of 10 sets the flag, 9 of 10
    // does not.
    if (today > 0)
        progress.days.insert(QStringLiteral("2026-03-03"), dayWith(today, today >= goal));
    return progress;
}

TEST(QuranDailyCard, WithoutProgressItInvitesToStartAtTheOpening)
{
    // A default-built progress already has a goal of ten and no days, so the whole goal remains
    // and the place falls back to the opening surah.
    const QuranDailyCardModel card = QuranDailyCardModel::build(QuranReadingProgress{}, kToday);
    EXPECT_EQ(card.count, 0);
    EXPECT_EQ(card.goalLine, QStringLiteral("of 10 ayahs"));
    EXPECT_EQ(card.remainingLine, QStringLiteral("Ten more, at your own pace."));
    EXPECT_EQ(card.segments, QList<qreal>(10, 0.0));
    EXPECT_EQ(card.placeTitle, QStringLiteral("Al-Fatihah"));
    EXPECT_EQ(card.placeLine, QStringLiteral("Continue from ayah 1 · Juz 1"));
    EXPECT_EQ(card.buttonLabel, QStringLiteral("Start reading"));
    EXPECT_EQ(card.streak, 0);
    EXPECT_EQ(QuranReadingWeekModel::build(QuranReadingProgress{}, kToday).completedLine,
              QStringLiteral("0 days completed"));
}

TEST(QuranDailyCard, TheSegmentsAndTheRemainingLineCountTodayAgainstTheGoal)
{
    // Each of the ten segments stands for a tenth of the goal, so the filled amount is count /
    // goal * 10. For 6 of 7 that is 8.571: eight full segments and one at 0.571. For 19 of 30 it
    // is 6.333. Going past the goal, 12 of 10, fills the ten and no more.
    const struct {
        int goal;
        int count;
        QList<qreal> segments;
        const char *remaining;
    } cases[] = {
        {20, 5, {1, 1, 0.5, 0, 0, 0, 0, 0, 0, 0}, "15 more, at your own pace."},
        {10, 12, QList<qreal>(10, 1.0), "Your daily goal is complete."},
        {10, 10, QList<qreal>(10, 1.0), "Your daily goal is complete."},
        {7, 6, {1, 1, 1, 1, 1, 1, 1, 1, 0.5714285714285712, 0}, "One more, at your own pace."},
        {30, 19, {1, 1, 1, 1, 1, 1, 0.33333333333333393, 0, 0, 0}, "11 more, at your own pace."},
    };
    for (const auto &row : cases) {
        const QuranDailyCardModel card = QuranDailyCardModel::build(progressWith(row.goal, row.count), kToday);
        EXPECT_EQ(card.count, row.count);
        // Has to stop the test on a wrong size, because the loop below indexes all ten entries.
        ASSERT_EQ(card.segments.size(), 10);
        for (int segment = 0; segment < 10; ++segment)
            EXPECT_NEAR(card.segments[segment], row.segments[segment], 1e-9) << row.goal << " " << segment;
        EXPECT_EQ(card.remainingLine, QString::fromUtf8(row.remaining)) << row.goal;
    }
}

TEST(QuranDailyCard, ASavedPlaceShowsItsSurahAyahAndJuz)
{
    QuranReadingProgress progress;
    progress.position = QuranReadingPosition{18, 10, 293, QStringLiteral("Al-Kahf")};
    const QuranDailyCardModel card = QuranDailyCardModel::build(progress, kToday);
    EXPECT_EQ(card.placeTitle, QStringLiteral("Al-Kahf"));
    // The saved position contains no 15, so the model has to derive the juz from the values it
    // does hold.
    EXPECT_EQ(card.placeLine, QStringLiteral("Continue from ayah 10 · Juz 15"));
    EXPECT_EQ(card.buttonLabel, QStringLiteral("Continue reading"));
}

TEST(QuranReadingWeek, TheLastSevenDaysRollOverTheMonthWithTheirOwnWeekdays)
{
    QuranReadingProgress progress;
    progress.days.insert(QStringLiteral("2026-03-01"), dayWith(10, true));
    progress.days.insert(QStringLiteral("2026-02-20"), dayWith(10, true)); // outside the week
    // The window is today and the six days before it, 25 February to 3 March, so the entry for 20
    // February must not raise the completed count.
    const QuranReadingWeekModel week = QuranReadingWeekModel::build(progress, kToday);
    EXPECT_EQ(week.completedLine, QStringLiteral("1 day completed"));
    ASSERT_EQ(week.days.size(), 7);
    QStringList letters;
    QStringList labels;
    for (const QuranWeekDay &day : week.days) {
        letters << day.letter;
        labels << day.label;
    }
    // 25 February 2026 was a Wednesday.
    EXPECT_EQ(letters, (QStringList{"W", "T", "F", "S", "S", "M", "T"}));
    EXPECT_EQ(labels.first(), QStringLiteral("2026-02-25: goal not reached"));
    // The oldest day comes first. 25 to 28 February take indexes 0 to 3, as 2026 is no leap year,
    // which puts 1 March at 4.
    EXPECT_EQ(labels[4], QStringLiteral("2026-03-01: goal reached"));
    EXPECT_TRUE(week.days[4].goalReached);
    EXPECT_EQ(labels.last(), QStringLiteral("2026-03-03: goal not reached"));

    // Today keeps its mark as today whether or not its goal is reached.
    for (bool reached : {false, true}) {
        QuranReadingProgress today;
        // Both rounds hold ten ayahs against the default goal of ten, so only the stored flag
        // differs, and the mark has to follow that flag and not the count.
        today.days.insert(QStringLiteral("2026-03-03"), dayWith(10, reached));
        const QuranReadingWeekModel built = QuranReadingWeekModel::build(today, kToday);
        EXPECT_TRUE(built.days.last().today);
        EXPECT_EQ(built.days.last().goalReached, reached);
        EXPECT_EQ(std::count_if(built.days.begin(), built.days.end(), [](const QuranWeekDay &day) { return day.today; }),
                  1);
    }
}

// The session's four ayahs are independent of the day's count, and the reading position keeps its
// default.
QuranSessionSummary summaryOf(int goal, int today, int seconds = 300)
{
    QuranSessionSummary summary;
    summary.ayahsRead = 4;
    summary.seconds = seconds;
    summary.progress = progressWith(goal, today);
    summary.endedAt = kToday;
    return summary;
}

TEST(QuranSessionComplete, TheTimeShowsSecondsUnderAMinuteAndWholeMinutesAfter)
{
    // Minutes are cut, not rounded: 119 seconds give 1 and 3599 give 59. They never roll into
    // hours, so 3600 reads as 60 min.
    const std::pair<int, const char *> cases[] = {{0, "0 sec"},     {59, "59 sec"},   {60, "1 min"},
                                                  {119, "1 min"},   {3599, "59 min"}, {3600, "60 min"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(QuranSessionCompleteModel::timeText(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(QuranSessionComplete, TodaysCountAgainstTheGoalDecidesThePillsAndTheBar)
{
    const struct {
        int goal;
        int today;
        const char *hero;
        const char *card;
        const char *count;
        qreal fill;
    } cases[] = {
        {10, 10, "DAILY GOAL REACHED", "Complete", "10 / 10 ayahs", 1.0},
        {10, 9, "READING SESSION SAVED", "In progress", "9 / 10 ayahs", 0.9},
        {10, 15, "DAILY GOAL REACHED", "Complete", "15 / 10 ayahs", 1.0},
        {10, 0, "READING SESSION SAVED", "In progress", "0 / 10 ayahs", 0.0},
    };
    // One model takes the rows in turn, so each summary must fully replace the last: the full bar
    // of 15 / 10 is followed by an empty one. Past the goal the bar stops at 1.0 while the count
    // line keeps the real number.
    QuranSessionCompleteModel model;
    for (const auto &row : cases) {
        model.setSummary(summaryOf(row.goal, row.today));
        EXPECT_EQ(model.heroPill(), QString::fromUtf8(row.hero)) << row.today;
        EXPECT_EQ(model.cardPill(), QString::fromUtf8(row.card)) << row.today;
        EXPECT_EQ(model.countLine(), QString::fromUtf8(row.count));
        EXPECT_DOUBLE_EQ(model.fill(), row.fill);
    }
}

TEST(QuranSessionComplete, TheStatsAndThePlaceReadFromTheSummary)
{
    QuranSessionSummary summary = summaryOf(10, 3, 59);
    summary.ayahsRead = 0;
    // Yesterday reached its goal and today stands at 3 of 10. The streak still counts yesterday,
    // so an unfinished today does not break it.
    summary.progress.days.insert(QStringLiteral("2026-03-02"), dayWith(10, true));
    QuranSessionCompleteModel model;
    // The QVariant holds its own copy of the summary, so the position set further down reaches the
    // model only through the later setSummary call.
    model.setSummaryValue(QVariant::fromValue(summary));
    EXPECT_EQ(model.sessionAyahs(), QStringLiteral("0")) << "only ayahs read before today's session";
    EXPECT_EQ(model.countLine(), QStringLiteral("3 / 10 ayahs"));
    EXPECT_EQ(model.timeText(), QStringLiteral("59 sec"));
    EXPECT_EQ(model.streakText(), QStringLiteral("1 days"));
    EXPECT_EQ(model.placeLine(), QStringLiteral("Al-Fatihah · Ayah 1"));

    summary.progress.position = QuranReadingPosition{18, 10, 293, QStringLiteral("Al-Kahf")};
    model.setSummary(summary);
    EXPECT_EQ(model.placeLine(), QStringLiteral("Al-Kahf · Ayah 10"));
}

} // namespace
