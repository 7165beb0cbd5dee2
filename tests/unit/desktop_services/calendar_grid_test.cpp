/*
 * Checks how a month's days become what the calendar page draws. Two builders count out Hijri or
 * Gregorian months as lists of days; the tests pass these, with a mode, a selected date, today and
 * a compact flag, through CalendarCellsModel::build and inspect the cells that come back. Other
 * tests load such cells into the list model, map widths to layouts, and turn the same kind of day
 * list into a month's events. Today is passed in as a fixed date rather than read from a clock.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "ui/features/desktop/view_models/calendar_cells_model.h"
#include "ui/features/desktop/view_models/calendar_layout.h"
#include "ui/features/desktop/view_models/calendar_month_events.h"

namespace {

using Kind = CalendarCell::Kind;

// Indexed by Hijri month number minus one, so 9 gives Ramadan. The builders read it with value(),
// which yields an empty string for a month outside 1 to 12.
const QStringList kMonths = {"Muharram", "Safar", "Rabi al-Awwal", "Rabi al-Thani", "Jumada al-Ula",
                             "Jumada al-Akhirah", "Rajab", "Shaʿban", "Ramadan", "Shawwal", "Dhu al-Qaʿdah",
                             "Dhu al-Hijjah"};

// A Hijri month of `length` days whose day 1 falls on `first`.
QList<CalendarDay> hijriMonth(QDate first, int length, int month, int year = 1447)
{
    QList<CalendarDay> days;
    // Day i + 1 falls i days after `first`: in a month from 18 February 2026, i = 12 gives 13
    // Ramadan on 2 March.
    for (int i = 0; i < length; ++i)
        days.append({first.addDays(i), HijriDateInfo{i + 1, month, year, kMonths.value(month - 1)}});
    return days;
}

// A Gregorian month; each day's Hijri date counted on from `hijriOfFirst`
// through months of `hijriLength` days, or none.
QList<CalendarDay> gregorianMonth(int year, int month, std::optional<HijriDateInfo> hijriOfFirst = std::nullopt,
                                  int hijriLength = 30)
{
    QList<CalendarDay> days;
    const QDate first(year, month, 1);
    std::optional<HijriDateInfo> hijri = hijriOfFirst;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        // The day takes a copy of the running Hijri date before the count moves on, so the 1st
        // carries exactly `hijriOfFirst`.
        days.append({QDate(year, month, d), hijri});
        if (hijri) {
            hijri->day += 1;
            // From 12 Ramadan on 1 March with 30-day months, 19 March is day 30; the count then
            // reaches 31, so 20 March becomes day 1.
            if (hijri->day > hijriLength) {
                hijri->day = 1;
                // 9 % 12 + 1 gives 10 and 12 % 12 + 1 wraps to 1, so the name lookup stays inside
                // the table.
                hijri->month = hijri->month % 12 + 1;
                hijri->monthName = kMonths.value(hijri->month - 1);
            }
        }
    }
    return days;
}

int count(const QList<CalendarCell> &cells, Kind kind)
{
    return int(std::count_if(cells.begin(), cells.end(), [kind](const CalendarCell &c) { return c.kind == kind; }));
}

int leadingBlanks(const QList<CalendarCell> &cells)
{
    int n = 0;
    // The size check comes first, so a list of blanks alone ends the loop instead of reading past
    // the end. Stopping at the first other cell keeps trailing blanks out of the count.
    while (n < cells.size() && cells[n].kind == Kind::blank)
        ++n;
    return n;
}

// Looks among the month's own days; an outside cell with the same date does not match. The result
// refers into `cells`, so the list has to outlive its use.
const CalendarCell &cellOn(const QList<CalendarCell> &cells, QDate date)
{
    for (const CalendarCell &cell : cells) {
        if (cell.kind == Kind::day && cell.date == date)
            return cell;
    }
    // Static, because a reference to a local would dangle after the return. ADD_FAILURE records
    // the miss without leaving the function, so something must still be returned.
    static const CalendarCell none;
    ADD_FAILURE() << "no cell for " << date.toString(Qt::ISODate).toStdString();
    return none;
}

} // namespace

TEST(CalendarGrid, WeeksStartOnSundayAndFillWholeRows)
{
    // Rows are leading blanks plus days, rounded up to whole weeks. 31 days from a Friday make 5 +
    // 31 = 36 cells, one more than five rows hold, so six rows are needed.
    const struct {
        const char *name;
        QList<CalendarDay> days;
        bool hijriMode;
        int leading;
        int outside;
        int rows;
    } cases[] = {
        // 1 February 2026 is a Sunday: no blank, four rows.
        {"starts on Sunday", gregorianMonth(2026, 2), false, 0, 0, 4},
        // 1 August 2026 is a Saturday.
        {"starts on Saturday", gregorianMonth(2026, 8), false, 6, 0, 6},
        // 1 May 2026 is a Friday and May has 31 days.
        {"31 days from Friday", gregorianMonth(2026, 5), false, 5, 0, 6},
        // 29 days from Friday 1 May 2026 to Friday 29 May 2026.
        {"29-day Hijri month Friday to Friday", hijriMonth(QDate(2026, 5, 1), 29, 11), true, 5, 1, 5},
        {"Gregorian trailing days are blanks", gregorianMonth(2026, 3), false, 0, 0, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto cells = CalendarCellsModel::build({c.days, c.hijriMode, {}, QDate(2026, 1, 1), false});
        EXPECT_EQ(leadingBlanks(cells), c.leading);
        EXPECT_EQ(count(cells, Kind::day), c.days.size());
        EXPECT_EQ(count(cells, Kind::outside), c.outside);
        // Together with the counts above this fixes the tail as well: March 2026 has 35 cells, 31
        // of them days, none leading or outside, so four are left for the blanks at the end.
        EXPECT_EQ(cells.size(), c.rows * 7);
    }
}

TEST(CalendarGrid, OutsideCellsCarryTheNextMonthsFirstDays)
{
    // Builds in Hijri mode, because Gregorian months get blanks there and no outside cells. The
    // matches are copied out, as the built list is gone once the loop ends.
    const auto outside = [](const QList<CalendarDay> &days, bool compact = false) {
        QList<CalendarCell> found;
        for (const CalendarCell &cell : CalendarCellsModel::build({days, true, {}, QDate(2026, 1, 1), compact}))
            if (cell.kind == Kind::outside)
                found.append(cell);
        return found;
    };
    const auto friday = outside(hijriMonth(QDate(2026, 5, 1), 29, 11));
    ASSERT_EQ(friday.size(), 1);
    EXPECT_EQ(friday[0].number, "1");
    EXPECT_EQ(friday[0].date, QDate(2026, 5, 30));
    EXPECT_EQ(friday[0].monthLabel, "Dhu al-Hijjah");
    EXPECT_EQ(friday[0].secondLine, "30 May");

    // Dhu al-Hijjah from Tuesday 19 May 2026, 29 days, ends on a Tuesday.
    const auto yearEnd = outside(hijriMonth(QDate(2026, 5, 19), 29, 12), true);
    // The last day is Tuesday 16 June, so Wednesday to Saturday become 17 to 20 June with the
    // numbers 1 to 4. The month after 12 wraps to 1.
    ASSERT_EQ(yearEnd.size(), 4);
    EXPECT_EQ(yearEnd[0].monthLabel, "Muharram");
    EXPECT_EQ(yearEnd[1].monthLabel, "");
    EXPECT_EQ(yearEnd[3].number, "4");
    EXPECT_EQ(yearEnd[3].secondLine, "20");

    // A last day without a Hijri date still names Muharram.
    QList<CalendarDay> unknown = hijriMonth(QDate(2026, 5, 19), 29, 5);
    unknown.last().hijriDate.reset();
    EXPECT_EQ(outside(unknown)[0].monthLabel, "Muharram");
}

TEST(CalendarGrid, TodayOnTheThirteenthIsTaggedTodayThenWhiteDay)
{
    // 1 Ramadan 1447 is Wednesday 18 February 2026; 13 Ramadan is Monday 2 March.
    const QList<CalendarDay> ramadan = hijriMonth(QDate(2026, 2, 18), 30, 9);
    const QDate today(2026, 3, 2);
    // Today is passed as the selected date too. The colours below show that today's look wins: the
    // fill is highlightSoft, not the raised that a selected day gets further down.
    const auto cells = CalendarCellsModel::build({ramadan, true, today, today, false});
    const CalendarCell &cell = cellOn(cells, today);
    EXPECT_EQ(cell.tags, QStringList({"Today", "White day"}));
    EXPECT_EQ(cell.number, "13");
    EXPECT_EQ(cell.secondLine, "2 Mar");
    EXPECT_EQ(cell.chipText, "Today");
    EXPECT_EQ(cell.chipBackground, "highlight");
    EXPECT_EQ(cell.chipForeground, "onHighlight");
    EXPECT_EQ(cell.accessibleLabel, "Monday 2 March, 13 Ramadan 1447, Today, White day");
    EXPECT_EQ(cell.numberColor, "highlight");
    EXPECT_EQ(cell.fill, "highlightSoft");
    EXPECT_EQ(cell.border, "highlight");
    EXPECT_EQ(cell.borderWidth, 1.5);

    // Around today: past days are dimmed and unfilled, hover lights only
    // plain days, the selected day is raised.
    const auto withSelection = CalendarCellsModel::build({ramadan, true, QDate(2026, 3, 5), today, false});
    const CalendarCell &past = cellOn(withSelection, QDate(2026, 2, 20));
    EXPECT_EQ(past.numberColor, "text2");
    EXPECT_EQ(past.fill, "");
    EXPECT_EQ(past.hoverFill, "");
    const CalendarCell &selected = cellOn(withSelection, QDate(2026, 3, 5));
    EXPECT_EQ(selected.fill, "raised");
    EXPECT_EQ(selected.border, "lineStrong");
    EXPECT_TRUE(selected.selected);
    // 7 March is a Saturday after today and not selected, so it shows the plain look from which
    // the other cells depart.
    const CalendarCell &later = cellOn(withSelection, QDate(2026, 3, 7));
    EXPECT_EQ(later.fill, "card");
    EXPECT_EQ(later.hoverFill, "raised");
    EXPECT_EQ(later.border, "line");
    // 17 Ramadan (Friday 6 March): Badr first, then Friday; a plain chip.
    const CalendarCell &badr = cellOn(withSelection, QDate(2026, 3, 6));
    EXPECT_EQ(badr.tags, QStringList({"Battle of Badr", "Jumuʿah"}));
    EXPECT_EQ(badr.chipBackground, "highlightSoft");
    EXPECT_EQ(badr.chipForeground, "highlight");
    // 3 March is 14 Ramadan, a white day, so its chip takes the positive colour and not the
    // highlight of an event.
    EXPECT_EQ(cellOn(withSelection, QDate(2026, 3, 3)).chipBackground, "positiveSoft");
}

// In a wide grid days 1 and 14 get a moon. In a compact one a tagged day gets a dot in the tag's
// colour instead, so day 1 keeps its moon only when it has no tag, as 1 Muharram does.
TEST(CalendarGrid, MarksAreMoonsInAWideGridAndDotsInACompactOne)
{
    const QList<CalendarDay> ramadan = hijriMonth(QDate(2026, 2, 18), 30, 9);
    const QList<CalendarDay> muharram = hijriMonth(QDate(2026, 6, 16), 29, 1, 1448);
    const QDate today(2026, 1, 1);
    const struct {
        const char *name;
        // Refers to the lists declared above, which must outlive the table.
        const QList<CalendarDay> &days;
        int hijriDay;
        bool compact;
        const char *mark;
        const char *color;
    } cases[] = {
        {"day 1 wide", ramadan, 1, false, "moon", ""},
        {"day 14 wide", ramadan, 14, false, "moon", ""},
        {"day 15 wide", ramadan, 15, false, "", ""},
        {"day 2 wide", ramadan, 2, false, "", ""},
        {"tagged day 1 compact", ramadan, 1, true, "dot", "highlight"},
        {"day 14 compact", ramadan, 14, true, "dot", "positiveText"},
        {"untagged day 1 compact", muharram, 1, true, "moon", ""},
        {"Ashura compact", muharram, 10, true, "dot", "highlight"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto cells = CalendarCellsModel::build({c.days, true, {}, today, c.compact});
        // The lists start at day 1, so day 14 is at index 13.
        const CalendarCell &cell = cellOn(cells, c.days.at(c.hijriDay - 1).date);
        EXPECT_EQ(cell.mark, c.mark);
        EXPECT_EQ(cell.markColor, c.color);
        if (cell.mark == "moon") {
            EXPECT_EQ(cell.moonDay, c.hijriDay);
        }
    }
    // Compact second lines are the bare day of month.
    EXPECT_EQ(cellOn(CalendarCellsModel::build({ramadan, true, {}, today, true}), QDate(2026, 3, 2)).secondLine, "2");
}

TEST(CalendarGrid, GregorianCellsShowTheHijriDayAndMonthStarts)
{
    // March 2026 from 12 Ramadan; Ramadan has 30 days here, so 1 Shawwal is 20 March.
    const auto march = gregorianMonth(2026, 3, HijriDateInfo{12, 9, 1447, "Ramadan"});
    const QDate today(2026, 3, 10);
    auto cells = CalendarCellsModel::build({march, false, {}, today, false});
    EXPECT_EQ(cellOn(cells, QDate(2026, 3, 1)).number, "1");
    EXPECT_EQ(cellOn(cells, QDate(2026, 3, 1)).secondLine, "12");
    EXPECT_EQ(cellOn(cells, QDate(2026, 3, 20)).secondLine, "1 Shawwal");
    // 20 March 2026 is a Friday, so the day carries two tags, with the event ahead of the weekday
    // as for Badr.
    EXPECT_EQ(cellOn(cells, QDate(2026, 3, 20)).tags, QStringList({"Eid al-Fitr", "Jumuʿah"}));

    // A day without a Hijri date: no second line, no tag but "Today", no moon.
    auto unknown = march;
    // Index 9 is 10 March, which is today. Index 2 is 3 March, which would otherwise be 14 Ramadan
    // and a white day.
    unknown[9].hijriDate.reset();
    unknown[2].hijriDate.reset();
    // Assigning replaces the old cells, so a reference into them would not survive this line; the
    // checks above keep none.
    cells = CalendarCellsModel::build({unknown, false, {}, today, false});
    const CalendarCell &todayCell = cellOn(cells, today);
    EXPECT_EQ(todayCell.secondLine, "");
    EXPECT_EQ(todayCell.tags, QStringList({"Today"}));
    EXPECT_EQ(todayCell.accessibleLabel, "Tuesday 10 March, Today");
    const CalendarCell &whiteDay = cellOn(cells, QDate(2026, 3, 3));
    EXPECT_TRUE(whiteDay.tags.isEmpty());
    EXPECT_EQ(whiteDay.mark, "");
    EXPECT_EQ(whiteDay.chipText, "");
}

TEST(CalendarGrid, TheListModelUpdatesInPlaceAndResetsOnANewShape)
{
    CalendarCellsModel model;
    // Checks the model's signals and indexes against Qt's rules for item models at each change.
    // Fatal ends the program at the first breach. It is attached before the first setCells so that
    // the reset is watched too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<CalendarDay> ramadan = hijriMonth(QDate(2026, 2, 18), 30, 9);
    int resets = 0;
    int updates = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++updates; });
    // Going from no cells to 35 is a new shape and causes the one reset counted below. Three
    // blanks and 30 days make 33, rounded up to five rows.
    model.setCells(CalendarCellsModel::build({ramadan, true, {}, QDate(2026, 3, 2), false}));
    EXPECT_EQ(model.rows(), 5);
    // Today moving to the next day keeps the cells' shape.
    model.setCells(CalendarCellsModel::build({ramadan, true, {}, QDate(2026, 3, 3), false}));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(updates, 1);
    // 1 Ramadan is a Wednesday, so three blanks come first and day 13 is at index 15. The single
    // update must reach this cell, which stops being today, and the next one, which becomes it.
    const QModelIndex thirteenth = model.index(3 + 12);
    EXPECT_EQ(model.data(thirteenth, CalendarCellsModel::TagsRole).toStringList(), QStringList({"White day"}));
    EXPECT_EQ(model.data(model.index(3 + 13), CalendarCellsModel::ChipTextRole).toString(), "Today");
    // Row 99 is past the 35 cells, so index() gives an invalid index and data() must answer with
    // an invalid variant.
    EXPECT_FALSE(model.data(model.index(99), CalendarCellsModel::NumberRole).isValid());
}

TEST(CalendarLayout, PanelGapAndCompactFollowTheWidth)
{
    // Each threshold is tried on both sides, and 860, 724 and 600 themselves belong to the wider
    // layout. The panel narrows at two of them, the gap at 860 alone, and the compact flag starts
    // below 724.
    const struct {
        double width;
        CalendarLayout layout;
    } cases[] = {
        {1200, {320, 24, false}}, {860, {320, 24, false}}, {859, {260, 16, false}}, {724, {260, 16, false}},
        {723, {260, 16, true}},   {600, {260, 16, true}},  {599, {220, 16, true}},  {0, {220, 16, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(CalendarLayoutRules::layoutFor(c.width), c.layout);
    }
    // Compact is tight even at 120. Otherwise the width decides, and 64 is just wide enough.
    EXPECT_TRUE(CalendarLayoutRules::isTight(true, 120));
    EXPECT_TRUE(CalendarLayoutRules::isTight(false, 63.5));
    EXPECT_FALSE(CalendarLayoutRules::isTight(false, 64));

    // The star carries the Friday flag into the compared text. Compact labels repeat S and T, so
    // the order of the list is what tells those days apart.
    const auto labels = [](bool compact) {
        QStringList out;
        for (const CalendarWeekday &day : CalendarLayoutRules::weekdays(compact))
            out << day.label + (day.friday ? "*" : "");
        return out;
    };
    EXPECT_EQ(labels(false), QStringList({"SUN", "MON", "TUE", "WED", "THU", "FRI*", "SAT"}));
    EXPECT_EQ(labels(true), QStringList({"S", "M", "T", "W", "T", "F*", "S"}));
}

TEST(CalendarMonthEvents, RamadanListsWhiteDaysItsEventsAndTheNextMonth)
{
    // Joins title, detail and colour so that one comparison checks both the content and the order
    // of the entries.
    const auto titles = [](const QList<CalendarMonthEvent> &events) {
        QStringList out;
        for (const auto &e : events)
            out << e.title + " | " + e.detail + " | " + e.color;
        return out;
    };
    // The list ends on 19 March, so 1 Shawwal is not in it; its date is the day after the last
    // one.
    EXPECT_EQ(titles(_monthEvents(hijriMonth(QDate(2026, 2, 18), 30, 9), true)),
              QStringList({
                  "Ayyām al-Bīḍ · White days | 13\u201315 Ramadan · 2 Mar\u20134 Mar | positive",
                  "Ramadan | 1 Ramadan · Wed, 18 Feb | highlight",
                  "Battle of Badr | 17 Ramadan · Fri, 6 Mar | highlight",
                  "Shawwal begins | Friday, 20 Mar | highlight",
              }));

    // A Gregorian month holding 1 Shawwal: the Eid with both dates, the
    // month start with the Gregorian date alone.
    EXPECT_EQ(titles(_monthEvents(gregorianMonth(2026, 3, HijriDateInfo{12, 9, 1447, "Ramadan"}), false)),
              QStringList({
                  "Ayyām al-Bīḍ · White days | 13\u201315 Ramadan · 2 Mar\u20134 Mar | positive",
                  "Battle of Badr | 17 Ramadan · Fri, 6 Mar | highlight",
                  "Eid al-Fitr | 1 Shawwal · Fri, 20 Mar | highlight",
                  "Shawwal begins | Fri, 20 Mar | highlight",
              }));

    // Dhu al-Hijjah ends with the start of Muharram.
    const auto dhulHijjah = _monthEvents(hijriMonth(QDate(2026, 5, 18), 29, 12), true);
    ASSERT_FALSE(dhulHijjah.isEmpty());
    EXPECT_EQ(dhulHijjah.last().title, "Muharram begins");
    EXPECT_EQ(dhulHijjah.last().detail, "Tuesday, 16 Jun");

    // Only two white days in view: no white-days entry.
    const auto february = _monthEvents(gregorianMonth(2026, 2, HijriDateInfo{14, 8, 1447, "Shaʿban"}, 29), false);
    ASSERT_FALSE(february.isEmpty());
    EXPECT_NE(february.first().title, "Ayyām al-Bīḍ · White days");
}
