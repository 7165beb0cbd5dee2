#include <gtest/gtest.h>

#include "data/services/hijri/umm_al_qura_calendar.h"
#include "ui/features/desktop/services/hijri_almanac.h"

namespace {

// The almanac of a day given by its Umm al-Qura date, as the Hijri service
// would describe it.
HijriAlmanac almanacOn(int year, int month, int day)
{
    const QDate gregorian = UmmAlQuraCalendar::toGregorian({year, month, day});
    return HijriAlmanac(QDateTime(gregorian, QTime(10, 30)), day, month, year);
}

QDate converter(int year, int month, int day) { return UmmAlQuraCalendar::toGregorian({year, month, day}); }

const AlmanacEvent *find(const QList<AlmanacEvent> &events, const QString &title)
{
    for (const AlmanacEvent &event : events) {
        if (event.title == title)
            return &event;
    }
    return nullptr;
}

} // namespace

void PrintTo(const AlmanacEvent &event, std::ostream *os)
{
    *os << event.title.toStdString() << " on " << event.date.toString(Qt::ISODate).toStdString() << " in "
        << event.daysUntil << (event.approximate ? " days (approximate)" : " days");
}

TEST(HijriAlmanac, MonthStartComesFirstAndAnObservanceOnTheSameDayIsDropped)
{
    // 29 Shaʿban 1447 is 17 February 2026; the table gives Shaʿban 29 days.
    const HijriAlmanac almanac = almanacOn(1447, 8, 29);
    ASSERT_EQ(converter(1447, 8, 29), QDate(2026, 2, 17));
    const QList<AlmanacEvent> two = almanac.upcoming();
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], (AlmanacEvent{"1 Ramadan", QDate(2026, 2, 18), 1, false}));
    EXPECT_EQ(two[1].title, "Battle of Badr");
    EXPECT_EQ(two[1].daysUntil, 17);
    EXPECT_TRUE(two[1].approximate);

    const QList<AlmanacEvent> all = almanac.upcoming(20);
    EXPECT_EQ(find(all, "Ramadan 1447 begins"), nullptr);
    EXPECT_EQ(find(all, "Ramadan 1448 begins"), nullptr) << "the start falls on 1 Ramadan, which is listed";
    EXPECT_EQ(almanac.upcoming(1), QList<AlmanacEvent>{two[0]});
}

TEST(HijriAlmanac, AnObservanceOfTodayCountsToNextYear)
{
    // 10 Muharram 1447 is 5 July 2025; Ashura is then next year's.
    const HijriAlmanac almanac = almanacOn(1447, 1, 10);
    ASSERT_EQ(converter(1447, 1, 10), QDate(2025, 7, 5));
    const QList<AlmanacEvent> upcoming = almanac.upcoming(20);
    const AlmanacEvent *ashura = find(upcoming, "Ashura");
    ASSERT_NE(ashura, nullptr);
    EXPECT_EQ(ashura->daysUntil, 355);
    EXPECT_EQ(ashura->date, converter(1448, 1, 10));
    EXPECT_TRUE(ashura->approximate);
}

TEST(HijriAlmanac, TheDaysOfTashreeqAppearOnceAsNextYears)
{
    const HijriAlmanac almanac = almanacOn(1446, 12, 12);
    const QList<AlmanacEvent> all = almanac.upcoming(20);
    int tashreeq = 0;
    for (const AlmanacEvent &event : all)
        tashreeq += event.title == "Days of Tashreeq";
    EXPECT_EQ(tashreeq, 1);
    const AlmanacEvent *event = find(all, "Days of Tashreeq");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->date, converter(1447, 12, 11));
    EXPECT_EQ(all[0].title, "1 Muharram");
    EXPECT_EQ(all[0].date, converter(1447, 1, 1));
    // Next year's Ramadan is named with the year it falls in.
    EXPECT_NE(find(all, "Ramadan 1447 begins"), nullptr);
}

TEST(HijriAlmanac, ObservancesLaterThisMonthAreExactAndSorted)
{
    // 5 Ramadan 1447: Badr is 12 days on and exact; Eid al-Fitr falls on the
    // month start and is dropped.
    const QList<AlmanacEvent> three = almanacOn(1447, 9, 5).upcoming(3);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0].title, "1 Shawwal");
    EXPECT_EQ(three[1], (AlmanacEvent{"Battle of Badr", converter(1447, 9, 17), 12, false}));
    EXPECT_EQ(three[2].title, "Day of Arafah");
    EXPECT_TRUE(three[2].approximate);
}

TEST(HijriAlmanac, DaysUntil)
{
    const HijriAlmanac almanac = almanacOn(1447, 8, 20); // Shaʿban 1447 has 29 days
    struct Case {
        int year, month, day;
        std::optional<int> days;
    };
    const Case cases[] = {
        {1447, 8, 19, std::nullopt}, // earlier this month
        {1447, 7, 30, std::nullopt}, // an earlier month
        {1446, 12, 1, std::nullopt}, // an earlier year
        {1447, 8, 20, 0},
        {1447, 8, 27, 7},
        {1447, 9, 1, 10}, // month length - d0 + 1
        {1447, 13, 1, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(almanac.daysUntil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
}

TEST(HijriAlmanac, MonthStartsMatchTheConverterDayByDay)
{
    // Two years of days: every month start the almanac counts lands on the
    // converter's own first day of that month.
    for (QDate day = QDate(2025, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
        const UmmAlQuraDate h = UmmAlQuraCalendar::fromGregorian(day);
        const HijriAlmanac almanac(QDateTime(day, QTime(0, 0)), h.day, h.month, h.year);
        const AlmanacEvent start = almanac.upcoming(1).at(0);
        const int month = h.month == 12 ? 1 : h.month + 1;
        ASSERT_EQ(start.date, converter(h.month == 12 ? h.year + 1 : h.year, month, 1))
            << day.toString(Qt::ISODate).toStdString();
    }
}

TEST(HijriAlmanac, MonthsBeyondTheTableAndUnknownMonths)
{
    EXPECT_EQ(HijriAlmanac::monthLength(1600, 1), 30);
    EXPECT_EQ(HijriAlmanac::monthLength(1447, 8), 29);
    // Past the table's end every month counts as 30 days.
    const HijriAlmanac late(QDateTime(QDate(2080, 1, 1), QTime(9, 0)), 1, 1, 1600);
    EXPECT_EQ(late.daysUntil(1601, 1, 1), 360);
    // A month the Hijri service could not name has no coming dates.
    const HijriAlmanac unknown(QDateTime(QDate(2026, 1, 1), QTime(9, 0)), 5, 13, 1447);
    EXPECT_TRUE(unknown.upcoming(5).isEmpty());
    EXPECT_EQ(unknown.daysUntil(1448, 1, 1), std::nullopt);
}
