/*
 * Checks which event a Hijri day carries, how a long text folds, how high a grid cell is, and how
 * the calendar model loads its region, months and days. The fixture gives the model a clock and
 * loaders that note each request, may then wait at a gate, and answer from the converter or from
 * fields. A test sets those fields before makeModel() when they should affect the first loads,
 * then selects or pages, and settles the loads before it looks at their answers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "calendar_test_support.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "data/services/refresh_service.h"
#include "gate.h"
#include "ui/features/calendars/view_models/expandable_text_model.h"
#include "ui/features/calendars/view_models/hijri_calendar_model.h"
#include "ui/features/calendars/view_models/hijri_day_event.h"
#include "ui/features/calendars/view_models/month_grid_layout.h"

namespace {

// The converter's date of a Gregorian day, as the engine gives it.
HijriDateInfo converted(QDate day)
{
    const UmmAlQuraDate date = UmmAlQuraCalendar::fromGregorian(day);
    return {date.day, date.month, date.year, UmmAlQuraCalendar::monthName(date.month)};
}

HijriDateInfo hijri(int day, int month, int year) { return {day, month, year, UmmAlQuraCalendar::monthName(month)}; }

TEST(HijriDayEventTest, FixedEventsWinOverLaylatAlQadrWhichWinsOverFriday)
{
    // The hand-made Hijri dates are paired with a Tuesday, so the Friday event cannot answer for
    // them. The converted rows are all Fridays: 10/12 gives the Eid, 23/9 the odd night, 17/9
    // Badr, and 24/9, which has nothing of its own, is left with Friday.
    const QDate tuesday(2026, 3, 3);
    const QDate friday(2025, 6, 6);
    const struct {
        HijriDateInfo hijri;
        QDate gregorian;
        const char *event; // empty: none
    } cases[] = {
        {hijri(21, 9, 1447), tuesday, "Laylat al-Qadr (Potential)"},
        {hijri(23, 9, 1447), tuesday, "Laylat al-Qadr (Potential)"},
        {hijri(25, 9, 1447), tuesday, "Laylat al-Qadr (Potential)"},
        {hijri(27, 9, 1447), tuesday, "Laylat al-Qadr (Potential)"},
        {hijri(29, 9, 1447), tuesday, "Laylat al-Qadr (Potential)"},
        {hijri(20, 9, 1447), tuesday, ""},
        {hijri(22, 9, 1447), tuesday, ""},
        {hijri(19, 9, 1447), tuesday, ""},
        {hijri(23, 8, 1447), tuesday, ""},
        {converted(friday), friday, "Eid al-Adha"},
        {converted({2023, 4, 14}), {2023, 4, 14}, "Laylat al-Qadr (Potential)"},
        {converted({2026, 3, 6}), {2026, 3, 6}, "Battle of Badr"},
        {converted({2026, 3, 13}), {2026, 3, 13}, "Jumu'ah (Friday)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1-%2 %3").arg(c.hijri.month).arg(c.hijri.day).arg(c.gregorian.toString(Qt::ISODate)).toStdString());
        const std::optional<IslamicEvent> event = HijriDayEvent::of(c.hijri, c.gregorian);
        // No event becomes a null QString, which compares equal to the empty text in the table.
        EXPECT_EQ(event ? event->name : QString(), c.event);
    }
    // Pins the Hijri dates that converted rows above rely on; with other dates those rows would
    // test a different rule.
    EXPECT_EQ(converted({2025, 6, 6}), hijri(10, 12, 1446));
    EXPECT_EQ(converted({2023, 4, 14}), hijri(23, 9, 1444));
    EXPECT_EQ(converted({2026, 3, 6}), hijri(17, 9, 1447));
}

TEST(ExpandableTextTest, OnlyATextOverEightyCharactersHasALink)
{
    ExpandableTextModel text;
    text.setText(QString(80, 'a'));
    EXPECT_FALSE(text.hasLink());
    EXPECT_EQ(text.linkText(), "");
    text.setText(QString(81, 'a'));
    EXPECT_TRUE(text.hasLink());
    EXPECT_EQ(text.linkText(), "Read More");
    EXPECT_EQ(text.maximumLineCount(), 6);
    text.toggle();
    EXPECT_EQ(text.linkText(), "Show Less");
    // Once expanded, the limit only has to be too high to cut the text, so no exact number is
    // expected.
    EXPECT_GT(text.maximumLineCount(), 1000);
}

TEST(HijriGridTest, ACellIsNeverFlatOnAShortWindow)
{
    // The screen gives each grid (H − top − 128 − 0.35·H) − 40.
    const auto gridHeight = [](double window, double top) { return (window - top - 128 - 0.35 * window) - 40; };
    // A window of 844 leaves 844 − 128 − 295.4 − 40 = 380.6 for the grid; less another 40 and
    // shared by six rows, that is about 56.8 a cell.
    EXPECT_NEAR(HijriMonthGridModel::cellHeight(gridHeight(844, 0)), (gridHeight(844, 0) - 40) / 6, 1e-9);
    EXPECT_GT(HijriMonthGridModel::cellHeight(gridHeight(500, 0)), 0);
    // Here the grid is left with 300 − 40 − 128 − 105 − 40 = −13, so the plain formula would give
    // a negative height and the result has to come from somewhere else.
    EXPECT_GT(HijriMonthGridModel::cellHeight(gridHeight(300, 40)), 0);
}

class HijriCalendarTest : public testing::Test {
protected:
    // Returns a started model whose first loads have been answered, unless a gate holds them. The
    // loaders capture the fixture, so the model must not outlive it.
    std::unique_ptr<HijriCalendarModel> makeModel()
    {
        HijriCalendarServices services;
        services.now = [this]() { return now; };
        // The month and region are taken by value, so they live in the coroutine's own frame and
        // can still be read after the wait.
        services.monthData = [this](QDate month, QString region) -> QCoro::Task<QMap<int, HijriDateInfo>> {
            // Noted before the wait, so a test can see a request that is still being held.
            monthRequests << month.toString("yyyy-MM") + ' ' + region;
            if (holdMonths)
                co_await monthGate.wait();
            QMap<int, HijriDateInfo> days;
            for (int d = 1; d <= month.daysInMonth(); ++d) {
                HijriDateInfo info = converted(QDate(month.year(), month.month(), d));
                // The 15th becomes the 14th, while a 1st stays 1 instead of turning into day 0;
                // month and year are left as converted.
                if (region == "Sri Lanka")
                    info.day = std::max(1, info.day - 1); // a sighting a day later
                days.insert(d, info);
            }
            co_return days;
        };
        services.dayData = [this](QDate day, QString region) -> QCoro::Task<HijriDateInfo> {
            dayRequests << day.toString(Qt::ISODate) + ' ' + region;
            co_return converted(day);
        };
        services.storedRegion = [this]() -> QCoro::Task<QString> {
            if (holdRegion)
                co_await regionGate.wait();
            // Read after the wait, so the answer is the region stored when the gate opens, not
            // when the model asked.
            const QString answer = storedRegion;
            co_return answer;
        };
        auto model = std::make_unique<HijriCalendarModel>(std::move(services));
        model->start();
        settleLoads();
        return model;
    }

    QDateTime now{QDate(2026, 6, 10), QTime(9, 0)}; // June 2026 begins on a Monday
    QStringList monthRequests;
    QStringList dayRequests;
    // Looked at once as a request begins: clearing it later does not release a request already
    // waiting, which takes opening the gate.
    bool holdMonths = false;
    Gate monthGate;
    bool holdRegion = false;
    Gate regionGate;
    QString storedRegion = "France";
};

TEST_F(HijriCalendarTest, PagesAreMonthsAroundTheCurrentOneWithTheirBlanks)
{
    const auto model = makeModel();
    // Page 1000 is the month of the clock, so 996 lies four months before it and 1012 a year after
    // it.
    HijriMonthGridModel *june = model->gridFor(1000);
    HijriMonthGridModel *february = model->gridFor(996);
    EXPECT_EQ(june->month(), QDate(2026, 6, 1));
    EXPECT_EQ(february->month(), QDate(2026, 2, 1));
    EXPECT_EQ(HijriCalendarModel::monthOfPage(1012, now.date()), QDate(2027, 6, 1));
    EXPECT_EQ(june->dateAt(0), QDate(2026, 6, 1)) << "no blank";
    // February 2026 begins on a Sunday, the last column of a week that starts on Monday, so cells
    // 0 to 5 have no date.
    EXPECT_FALSE(february->dateAt(5).isValid());
    EXPECT_EQ(february->dateAt(6), QDate(2026, 2, 1)) << "six blanks";
    EXPECT_EQ(model->gridFor(1000), june) << "a page's grid is kept";
}

TEST_F(HijriCalendarTest, TheHeaderNamesBothHijriMonthsAndYearsAndOnlyTheShownPageReports)
{
    // With the month loads held, the header checked first has to be worked out without any month
    // data.
    holdMonths = true;
    const auto model = makeModel();
    EXPECT_EQ(model->headerEnglish(), "Dhu Al-Hijjah / Muharram");
    EXPECT_EQ(model->headerArabic(), "ذو الحجة / محرم");
    EXPECT_EQ(model->headerYear(), "1447 / 1448");
    EXPECT_EQ(model->monthTitle(), "June 2026");

    // Both grids ask for their months before the page moves to July, and both answers arrive after
    // it. June's late report would put the header back to its own months if it were taken.
    model->gridFor(1000);
    model->gridFor(1001);
    model->setCurrentPage(1001);
    EXPECT_EQ(model->headerEnglish(), "Muharram / Safar");
    monthGate.open();
    settleLoads();
    // July's grid names the months from its data; June's report is dropped.
    EXPECT_EQ(model->headerEnglish(), "Muharram / Safar");
    EXPECT_EQ(model->headerYear(), "1448");
}

TEST_F(HijriCalendarTest, GlobalGridsReportTheirMonthsForTheHeader)
{
    storedRegion = "Sri Lanka";
    const auto model = makeModel();
    model->gridFor(1000);
    settleLoads();
    // The Sri Lanka data here has the month's first day a day later, so its
    // names are the same; what matters is that the header took the report.
    EXPECT_EQ(model->headerArabic(), "ذو الحجة / محرم");
    // The header text is the same for either region, so this request is what shows that the stored
    // region was used.
    EXPECT_TRUE(monthRequests.contains("2026-06 Sri Lanka"));
}

TEST_F(HijriCalendarTest, TheRegionLoadsAsNotSriLankaUntilReadAndThenReloadsEveryGrid)
{
    storedRegion = "Sri Lanka";
    holdRegion = true;
    const auto model = makeModel();
    EXPECT_EQ(model->region(), "Loading...");
    HijriMonthGridModel *june = model->gridFor(1000);
    model->gridFor(999);
    settleLoads();
    // The grids do not wait for the region: until it is read they ask under "Global" and show the
    // converter's days.
    EXPECT_EQ(monthRequests, (QStringList{"2026-06 Global", "2026-05 Global"}));
    EXPECT_EQ(june->data(june->index(0), HijriMonthGridModel::TextRole), QString::number(converted({2026, 6, 1}).day));

    regionGate.open();
    settleLoads();
    EXPECT_EQ(model->region(), "Sri Lanka");
    // The first two requests are skipped. The reload runs in page order, 999 before 1000, although
    // June's grid was made first.
    EXPECT_EQ(monthRequests.mid(2), (QStringList{"2026-05 Sri Lanka", "2026-06 Sri Lanka"}));
    EXPECT_EQ(june->data(june->index(0), HijriMonthGridModel::TextRole),
              QString::number(converted({2026, 6, 1}).day - 1));
    // The sheet passes the region text on as it stands, so its first request carries "Loading..."
    // where the grids said "Global".
    EXPECT_EQ(dayRequests, (QStringList{"2026-06-10 Loading...", "2026-06-10 Sri Lanka"}));
}

TEST_F(HijriCalendarTest, TheSignalReloadsTheGridsAndTheSheet)
{
    const auto model = makeModel();
    model->gridFor(1000);
    settleLoads();
    // Drops the requests made while starting, so the lists below hold just what the signal caused.
    monthRequests.clear();
    dayRequests.clear();
    RefreshService::instance().triggerRefresh("hijri_calendar");
    settleLoads();
    // The same region reaches the two loaders differently: France becomes "Global" for a month but
    // keeps its name for a day.
    EXPECT_EQ(monthRequests, QStringList{"2026-06 Global"});
    EXPECT_EQ(dayRequests, QStringList{"2026-06-10 France"});
}

TEST_F(HijriCalendarTest, SelectingDaysAndJumpingBackToToday)
{
    const auto model = makeModel();
    HijriMonthGridModel *june = model->gridFor(1000);
    settleLoads();
    EXPECT_FALSE(model->showToday());
    EXPECT_EQ(june->lookOf({2026, 6, 10}), HijriMonthGridModel::Look::Selected);

    model->selectCell(1000, 0); // 1 June
    settleLoads();
    EXPECT_TRUE(model->showToday());
    EXPECT_EQ(model->detailsTitle(), "Monday, 1 June");

    HijriMonthGridModel *july = model->gridFor(1001);
    model->setCurrentPage(1001);
    settleLoads();
    EXPECT_EQ(model->selectedDay(), QDate(2026, 6, 1)) << "paging keeps the sheet's day";
    // July 2026 begins on a Wednesday, so two blank cells are walked as well; their invalid dates
    // must not look selected either.
    for (int cell = 0; cell < july->rowCount(); ++cell)
        EXPECT_NE(july->lookOf(july->dateAt(cell)), HijriMonthGridModel::Look::Selected) << cell;

    // Connected after the paging above, so the list can hold no more than the jump's own request.
    // The model is not told to change page here; it asks for page 1000 through the signal.
    QList<int> requested;
    QObject::connect(model.get(), &HijriCalendarModel::pageRequested, [&requested](int page) { requested << page; });
    model->jumpToToday();
    settleLoads();
    EXPECT_EQ(requested, QList<int>{1000});
    EXPECT_FALSE(model->showToday());
    EXPECT_EQ(model->selectedDay(), now.date());
}

TEST_F(HijriCalendarTest, TheSheetShowsTheDaysEventWithItsTag)
{
    // The clock has to be set before the model is made, because the first sheet shown is that of
    // the clock's day.
    now = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
    const auto model = makeModel();
    EXPECT_TRUE(model->hasDetails());
    EXPECT_EQ(model->detailsHijri(), "14 Ramadan 1447 AH");
    EXPECT_FALSE(model->hasEvent());

    model->selectDay({2026, 3, 13}); // a Friday, 24 Ramadan
    settleLoads();
    EXPECT_EQ(model->eventName(), "Jumu'ah (Friday)");
    EXPECT_TRUE(model->eventIsSunnah());
    EXPECT_TRUE(model->description()->hasLink());
    EXPECT_EQ(model->description()->linkText(), "Read More");
}

TEST_F(HijriCalendarTest, MonthsPastTheConvertersTableShowDashesAndOnlyTheGregorianTitle)
{
    now = QDateTime(QDate(2077, 10, 10), QTime(9, 0));
    const auto model = makeModel();
    model->setCurrentPage(1002); // December 2077
    HijriMonthGridModel *grid = model->gridFor(1002);
    settleLoads();
    // Loaded means settled here, not filled: no "Global" request went out for this month, as the
    // last check shows, yet the grid does not stay in its loading state.
    EXPECT_TRUE(grid->loaded());
    // The blanks are skipped to reach the cell of 1 December, since a blank cell would say nothing
    // about a day without a Hijri date.
    EXPECT_EQ(grid->data(grid->index(MonthGridLayout::leadingBlanks({2077, 12, 1})), HijriMonthGridModel::TextRole),
              "-");
    EXPECT_EQ(model->headerEnglish(), "");
    EXPECT_EQ(model->monthTitle(), "December 2077");
    EXPECT_FALSE(monthRequests.contains("2077-12 Global"));
}

} // namespace
