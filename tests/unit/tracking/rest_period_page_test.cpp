/*
 * Tests the rest period page model over the fixture's repository. Calendar taps build a range;
 * saving, adjusting and deleting pass through the repository and come back as notices and refresh
 * requests, which the fixture records. These operations finish through the event loop, so
 * settlePage() has to run before their results are read. Stored days are UTC midnights while the
 * clock is local, and the two must be matched by calendar day.
 */
#include "tracking_fixture.h"

#include "ui/features/tracking/view_models/cycle_management_page_model.h"

namespace {

struct Notice {
    QString message;
    bool error;
    friend bool operator==(const Notice &, const Notice &) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Notice; without it a failed comparison would not print readable text.
void PrintTo(const Notice &n, std::ostream *os) { *os << (n.error ? "error: " : "ok: ") << n.message.toStdString(); }

QDateTime midnightUtc(QDate date) { return date.startOfDay(Qt::UTC); }

// The page's operations hand back no task to await. Several rounds are run because one
// continuation may queue the next.
void settlePage()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The page over the tracking engine's repository on 12 March 2025 in London.
class RestPeriodPageTest : public TrackingTest {
protected:
    // Loads the stored periods and settles, so the page can be read at once. Periods that a test
    // adds straight to the repository must be stored before this call.
    std::unique_ptr<CycleManagementPageModel> openPage()
    {
        CycleManagementServices services;
        services.repository = cycles;
        services.clock = &time;
        services.triggerRefresh = [this](const QString &name) { refreshes.append(name); };
        services.notice = [this](const QString &message, bool error) { notices.append({message, error}); };
        auto page = std::make_unique<CycleManagementPageModel>(services);
        settlePage();
        return page;
    }
    void addStored(QDate first, QDate last)
    {
        runTask(cycles->addCycle(CyclePeriod{midnightUtc(first), midnightUtc(last)}));
    }
    // Taps the day in its own month.
    static void tapDay(CycleManagementPageModel &page, QDate day)
    {
        RangeCalendarModel *grid = page.calendar();
        // The grid gives dates only for days of the focused month, so the focus has to move before
        // the matching cell can be found.
        grid->setFocusedDay(day);
        for (int cell = 0; cell < RangeCalendarModel::kCells; ++cell)
            if (grid->dateAt(cell) == day)
                return grid->tap(cell);
        FAIL() << "no cell for " << day.toString().toStdString();
    }
    static QDate march(int day) { return QDate(2025, 3, 1).addDays(day - 1); }

    QStringList refreshes;
    QList<Notice> notices;
};

TEST_F(RestPeriodPageTest, TapsPickARange)
{
    struct Case {
        const char *name;
        QList<QDate> taps; // an invalid date stands for the page clearing its range
        const char *start, *end;
        bool complete;
    };
    // 366 days after 12 March 2025 is 13 March 2026, one day too far. The case that taps the day
    // before lands on 12 March 2026, the last day still open.
    const QDate later = QDate(2025, 3, 12).addDays(366);
    // The first tap sets the start, a second on another day completes the range in date order
    // whichever came first, and a third starts over. Tapping the same day twice leaves the range
    // open.
    const Case cases[] = {
        {"a first tap", {march(3)}, "3/3/2025", "Not set", false},
        {"the same day again", {march(3), march(3)}, "3/3/2025", "Not set", false},
        {"an earlier second day", {march(9), march(3)}, "3/3/2025", "9/3/2025", true},
        {"a later second day", {march(3), march(9)}, "3/3/2025", "9/3/2025", true},
        {"a third tap starts again", {march(3), march(9), march(20)}, "20/3/2025", "Not set", false},
        {"a day more than a year out", {later}, "Not set", "Not set", false},
        {"a year out is still open", {later.addDays(-1)}, "12/3/2026", "Not set", false},
        {"clearing forgets the pending day", {march(3), QDate(), march(9)}, "9/3/2025", "Not set", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openPage();
        for (const QDate day : c.taps) {
            if (day.isValid())
                tapDay(*page, day);
            else
                page->clearRange();
        }
        EXPECT_EQ(page->startText(), c.start);
        EXPECT_EQ(page->endText(), c.end);
        EXPECT_EQ(page->rangeComplete(), c.complete);
    }

    // March 2025 starts on a Saturday: the first five cells are February's and absent.
    auto page = openPage();
    page->calendar()->setFocusedDay(march(1));
    // Weeks start on Monday, which puts Saturday the 1st in cell 5. Cells before it have no date,
    // and tapping one selects nothing.
    EXPECT_FALSE(page->calendar()->dateAt(4).isValid());
    EXPECT_EQ(page->calendar()->dateAt(5), march(1));
    page->calendar()->tap(0);
    EXPECT_FALSE(page->hasSelection());
}

TEST_F(RestPeriodPageTest, TheSpanDecidesTheSaveButton)
{
    struct Case {
        int last;
        const char *text;
        bool tooLong, canSave;
    };
    // Both ends count, so the 1st to the 15th is 15 days, the longest span that can be saved, and
    // the 16th is one too many.
    for (const Case c : {Case{15, "Duration: 15 days", false, true}, Case{16, "Duration: 16 days", true, false},
                         Case{1, "Duration: 1 day", false, true}}) {
        SCOPED_TRACE(c.last);
        auto page = openPage();
        page->setRange(midnightUtc(march(1)), midnightUtc(march(1)), midnightUtc(march(c.last)));
        EXPECT_EQ(page->spanText(), c.text);
        EXPECT_EQ(page->spanTooLong(), c.tooLong);
        EXPECT_EQ(page->canSave(), c.canSave);
        // Called even when canSave() is false: save() itself must refuse, storing nothing and
        // giving no notice, and not rely on a disabled button.
        page->save();
        settlePage();
        EXPECT_EQ(page->viewModel().cycles().size(), c.canSave ? 1 : 0);
        // All three spans start on 1 March, so a period left in the store would overlap the next
        // one.
        preferences->clear();
    }
    EXPECT_EQ(notices.size(), 2); // only the two saves that ran say so
}

TEST_F(RestPeriodPageTest, SavingKeepsTheRepositoryRulesAndTheSelectionOnRefusal)
{
    addStored(march(1), march(5));
    addStored(march(20), march(22));
    auto page = openPage();

    tapDay(*page, march(6));
    tapDay(*page, march(8));
    page->save();
    settlePage();
    EXPECT_EQ(notices.value(0), (Notice{"Cycle period saved", false}));
    EXPECT_EQ(refreshes, QStringList{"home"});
    EXPECT_FALSE(page->hasSelection());
    ASSERT_EQ(page->history()->rowCount(), 3);
    // Rows run from the newest start to the oldest: the 20th, the 6th, the 1st.
    EXPECT_EQ(page->history()->index(1).data(CycleHistoryModel::DatesRole), "6/3/2025 – 8/3/2025");

    tapDay(*page, march(7));
    tapDay(*page, march(10));
    page->save();
    settlePage();
    EXPECT_EQ(notices.value(1), (Notice{"Error: Exception: This cycle overlaps with an existing cycle", true}));
    // The refused range stays selected, and the next save below tries it again without new taps.
    EXPECT_EQ(page->startText(), "7/3/2025");
    EXPECT_EQ(refreshes.size(), 1);

    const QString unreadable = R"([{"startDate":"2025-03-01T00:00:00.000Z"}])";
    // The entry has no end date. Saving must refuse instead of writing a list without it, so the
    // raw text is compared unchanged afterwards.
    preferences->setString("menstrual_cycles", unreadable);
    page->save();
    settlePage();
    EXPECT_EQ(notices.value(2), (Notice{"Error: Exception: Stored rest periods cannot be read", true}));
    EXPECT_EQ(preferences->getString("menstrual_cycles"), unreadable);
}

TEST_F(RestPeriodPageTest, DayCountOnTheFirstAndLastDayInFarZones)
{
    struct Case {
        const char *zone;
        QDate day;
        QTime time;
        const char *dayOf;
        double progress;
    };
    // 00:30 in Auckland is still the previous day in UTC, and 23:30 in Los Angeles is already the
    // next. Comparing the current instant with the stored UTC midnights would put the count one
    // day off.
    const Case cases[] = {
        {"Pacific/Auckland", march(10), QTime(0, 30), "Day 1 of 5", 0.2},
        {"Pacific/Auckland", march(14), QTime(0, 30), "Day 5 of 5", 1.0},
        {"America/Los_Angeles", march(10), QTime(23, 30), "Day 1 of 5", 0.2},
        {"America/Los_Angeles", march(14), QTime(23, 30), "Day 5 of 5", 1.0},
    };
    addStored(march(10), march(14));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.dayOf);
        // The zone is switched first, so that the local clock value and the page's idea of today
        // are both taken in it.
        ScopedTimeZone zone(c.zone);
        setNow(QDateTime(c.day, c.time));
        auto page = openPage();
        ASSERT_TRUE(page->hasActive());
        EXPECT_EQ(page->dayOfText(), c.dayOf);
        EXPECT_EQ(page->protectedLabel(), QStringLiteral("PROTECTED · DAY ") + QString(c.dayOf).mid(4, 1));
        // Progress is the day number over the length: 1 of 5 gives 0.2 and 5 of 5 gives 1.0.
        EXPECT_DOUBLE_EQ(page->progress(), c.progress);
    }
}

TEST_F(RestPeriodPageTest, AdjustingTheActivePeriod)
{
    auto page = openPage();
    page->startAdjust();
    EXPECT_EQ(notices.value(0), (Notice{"No active cycle to adjust", true}));
    EXPECT_EQ(page->adjust(), nullptr);
    notices.clear();

    addStored(march(10), march(14));
    page = openPage();
    page->startAdjust();
    AdjustCycleModel *adjust = page->adjust();
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->offsetLabel(), "+0 days");
    adjust->increase();
    EXPECT_EQ(adjust->offsetLabel(), "+1 day");
    adjust->decrease();
    adjust->decrease();
    EXPECT_EQ(adjust->offsetLabel(), "-1 day");
    // One day off an end on the 14th gives the 13th, and the 10th to the 13th is 4 days with both
    // ends counted.
    EXPECT_EQ(adjust->newEndText(), "New end date: 13/3/2025");
    EXPECT_EQ(adjust->durationText(), "Duration: 4 days (max 15)");
    adjust->decrease();
    EXPECT_EQ(adjust->offsetLabel(), "-2 days");
    // Thirteen steps up from -2 reach +11, which moves the end to the 25th and makes 16 days. The
    // offset is not stopped at the limit; the model only flags it.
    for (int i = 0; i < 13; ++i)
        adjust->increase();
    EXPECT_EQ(adjust->duration(), 16);
    EXPECT_TRUE(adjust->tooLong());

    // Cancel (0) and a tap outside (nothing) change nothing and say nothing.
    for (const QVariant &none : {QVariant(0), QVariant()})
        page->finishAdjust(none);
    settlePage();
    EXPECT_TRUE(notices.isEmpty());

    // The answer passed in decides, not the adjust model's own offset, which still stands at +11:
    // the end moves from the 14th to the 13th.
    page->finishAdjust(-1);
    settlePage();
    EXPECT_EQ(notices.value(0), (Notice{"Cycle adjusted", false}));
    EXPECT_EQ(page->viewModel().activeCycle()->endDate, midnightUtc(march(13)));

    // Five days back from the 13th is the 8th, before the start on the 10th, so the repository
    // refuses and the page shows its text as an error.
    page->finishAdjust(-5);
    settlePage();
    EXPECT_EQ(notices.value(1),
              (Notice{"Error adjusting cycle: Exception: Cycle end date cannot be before start date", true}));
    // Unlike saving and deleting, adjusting requests no refresh, even when it succeeds.
    EXPECT_TRUE(refreshes.isEmpty());
}

TEST_F(RestPeriodPageTest, DeletingAndTheHistory)
{
    addStored(march(3), march(3));
    addStored(march(5), march(9));
    auto page = openPage();
    ASSERT_EQ(page->history()->rowCount(), 2);
    EXPECT_EQ(page->history()->index(0).data(CycleHistoryModel::DatesRole), "5/3/2025 – 9/3/2025");
    EXPECT_EQ(page->history()->index(1).data(CycleHistoryModel::DurationRole), "1 days");

    // Only an explicit true deletes. Both false and an empty answer, as from a dialog closed
    // without a choice, keep the period and give no notice.
    for (const QVariant &keep : {QVariant(false), QVariant()})
        page->finishDelete(0, keep);
    settlePage();
    EXPECT_EQ(page->history()->rowCount(), 2);
    EXPECT_TRUE(notices.isEmpty());

    page->finishDelete(0, true);
    settlePage();
    EXPECT_EQ(notices.value(0), (Notice{"Cycle deleted", false}));
    EXPECT_EQ(refreshes, QStringList{"home"});
    ASSERT_EQ(page->history()->rowCount(), 1);

    // One period is left, so index 4 is out of range and must end as an error notice.
    page->finishDelete(4, true);
    settlePage();
    EXPECT_EQ(notices.value(1), (Notice{"Error deleting cycle: Exception: Invalid cycle index", true}));
}
