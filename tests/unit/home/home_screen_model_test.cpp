/*
 * Drives the phone home's screen model through whole days and checks the texts, colours and row
 * states a view would show. A test sets the clock and the stored marks, then show() makes a new
 * model and loads it; reload() loads the same model again, so a selection or mode carried across
 * loads can be checked. Clock ticks come from advancing the fixture's time, and signal spies tell
 * which parts were announced. Work that a tap or a refresh starts ends later, so those tests wait
 * for its result.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "home_model_fixture.h"
#include "backend/backend_errors.h"
#include "data/services/messages/toast_service.h"
#include "data/services/refresh_service.h"
#include "utils/day_key.h"
#include "utils/first_frame.h"
#include "providers/app_mode_provider.h"
#include "providers/home_variant.h"
#include "ui/features/home/view_models/home_journey.h"
#include "ui/features/home/view_models/home_screen_model.h"
#include "ui/features/home/view_models/home_screen_rules.h"

using namespace std::chrono_literals;

namespace {

// The phone home's screen model over the home fixture (Wednesday 12 March
// 2025 in London; Fajr 05:00, sunrise 06:15, Dhuhr 12:30, Asr 15:45,
// Maghrib 18:20, Isha 19:35), with the screens it opens recorded.
class HomeScreenTest : public HomeScreenModelTest {
protected:
    void SetUp() override
    {
        HomeScreenModelTest::SetUp();
        HomeVariant::resetForTests();
    }
    void TearDown() override
    {
        // The screen goes before the variant is put back, so the reset does not reach a model that
        // is about to be destroyed. The base class resets the pointer again, which does nothing by
        // then.
        screen.reset();
        HomeVariant::resetForTests();
        HomeScreenModelTest::TearDown();
    }

    // Destroys the screen before it, so a reference from an earlier call dangles; tests that call
    // this twice read through screen afterwards. Set the clock and the stored data first, as the
    // load runs in here.
    HomeScreenModel &show()
    {
        screen.reset();
        screen = std::make_unique<HomeScreenModel>(screenDependencies(opened, appMode));
        reload();
        return *screen;
    }
    void reload()
    {
        // The load runs to its end here, and the events it queued are delivered before the test
        // looks at the rows.
        runTask(screen->vm()->load());
        QCoreApplication::processEvents();
    }
    // Columns count sunrise: 0 is Fajr, 1 sunrise, 2 Dhuhr, 3 Asr, 4 Maghrib and 5 Isha. The lists
    // from states() and tappable() leave sunrise out, so Maghrib is column 4 here but index 3
    // there.
    QVariantMap entry(int column) const { return screen->timeline()->row(column); }
    QList<bool> tappable() const
    {
        QList<bool> result;
        for (const QVariantMap &row : screen->timeline()->rows())
            if (!row.value("sunrise").toBool())
                result << row.value("tappable").toBool();
        return result;
    }
};

// Two days after the fixture's Wednesday, so within the days it has cached.
const QDate kFriday(2025, 3, 14);

// The city picker as a user leaves it, having chosen Paris.
QCoro::Task<bool> chooseParis(int *asked, Preferences *preferences)
{
    // Counted so that a test can tell the picker was opened exactly once. The place is stored
    // before the task ends with true, so a load that follows reads Paris.
    ++*asked;
    preferences->setString("user_city", "Paris");
    preferences->setString("user_country", "France");
    co_return true;
}

} // namespace

TEST_F(HomeScreenTest, TheHeroFollowsTheDay)
{
    // Before Fajr: everything ahead, nothing to mark.
    at(today(), {4, 30});
    HomeScreenModel &home = show();
    EXPECT_EQ(home.statusPill(), "NEXT PRAYER");
    EXPECT_EQ(home.nextName(), "Fajr");
    EXPECT_EQ(home.nextArabic(), "الفجر");
    EXPECT_EQ(home.nextTimeText(), "5:00 AM");
    EXPECT_EQ(home.countdownText(), "0:30:00");
    EXPECT_EQ(home.untilText(), "until Fajr");
    EXPECT_EQ(home.progressColumn(), 0);
    EXPECT_EQ(states(), QStringList(5, "upcoming"));
    EXPECT_EQ(tappable(), QList<bool>(5, false));
    EXPECT_EQ(home.dayBadge(), "salawat");
    EXPECT_EQ(home.markText(), "٥ صلوات");
    EXPECT_EQ(home.liveSkyLine(), "Live sky · the real moon over London");
    // Before Fajr the night still belongs to Isha, and the watermark carries its name although
    // Fajr is next.
    EXPECT_EQ(home.watermark(), "العشاء");

    // Between Fajr and sunrise: the Fajr window.
    at(today(), {5, 40});
    show();
    EXPECT_EQ(screen->statusPill(), "FAJR WINDOW");
    EXPECT_EQ(screen->untilText(), "until sunrise");
    EXPECT_EQ(screen->nextArabic(), "الشروق");
    EXPECT_EQ(states().first(), "current");
    EXPECT_TRUE(entry(0).value("tappable").toBool());
    EXPECT_EQ(screen->markText(), "Mark Fajr");

    // After sunrise with Fajr unmarked: missed, no pill until Dhuhr, still
    // tappable.
    at(today(), {9, 0});
    show();
    EXPECT_EQ(states(), (QStringList{"missed", "upcoming", "upcoming", "upcoming", "upcoming"}));
    EXPECT_EQ(screen->dayBadge(), "salawat");
    EXPECT_TRUE(entry(0).value("tappable").toBool());
    EXPECT_FALSE(entry(2).value("tappable").toBool());
    EXPECT_EQ(screen->statusPill(), "NEXT PRAYER");
    // The same line named the moon at 4:30; after sunrise it names the sun.
    EXPECT_EQ(screen->liveSkyLine(), "Live sky · the real sun over London");
}

TEST_F(HomeScreenTest, ASecondOfTheClockAnnouncesOnlyTheCountdown)
{
    at(today(), {4, 59, 58});
    HomeScreenModel &home = show();
    // The spies are attached after the load, so its own announcements are not counted.
    QSignalSpy changed(&home, &HomeScreenModel::changed);
    QSignalSpy countdown(&home, &HomeScreenModel::countdownChanged);
    QSignalSpy glyphChanged(home.countdownGlyphs(), &QAbstractItemModel::dataChanged);
    const auto glyphs = [&home]() {
        QString text;
        const GlyphRowsModel &rows = *home.countdownGlyphs();
        for (int i = 0; i < rows.rowCount(); ++i)
            text += rows.data(rows.index(i), GlyphRowsModel::GlyphRole).toString();
        return text;
    };
    EXPECT_EQ(glyphs(), "0:00:02");

    time.advance(1s);
    EXPECT_EQ(home.countdownText(), "0:00:01");
    EXPECT_EQ(glyphs(), "0:00:01");
    ASSERT_EQ(glyphChanged.count(), 1) << "only the last digit moved";
    // "0:00:02" has seven glyphs in rows 0 to 6, and the last digit is row 6.
    EXPECT_EQ(glyphChanged.first().first().value<QModelIndex>().row(), 6);
    EXPECT_EQ(countdown.count(), 1);
    EXPECT_EQ(changed.count(), 0) << "nothing but the countdown moved";

    // Fajr comes: the hero and the day card move on to its window.
    time.advance(2s);
    EXPECT_EQ(home.statusPill(), "FAJR WINDOW");
    // At 5:00:01 the prayer, the pill and the rows have all moved; how many announcements that
    // takes is left open.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(home.untilText(), "until sunrise");
}

// A second of the clock tells only the countdown, yet what turns on a
// minute turns on its first second: Asr's entry goes amber as its last half
// hour before Maghrib (18:20) begins, and not a second sooner.
TEST_F(HomeScreenTest, TheCurrentEntryTurnsAmberOnTheSecondItsLastHalfHourBegins)
{
    at(today(), {17, 49, 58});
    HomeScreenModel &home = show();
    // Finds the entry by its label. An absent entry gives an invalid colour, which would also
    // differ from amber, so the test asserts a valid one before it compares.
    const auto asrRing = [&home]() {
        for (const QVariantMap &row : home.timeline()->rows()) {
            if (row.value("label").toString() == "Asr")
                return row.value("ring").value<QColor>();
        }
        return QColor();
    };
    ASSERT_TRUE(asrRing().isValid());
    EXPECT_NE(asrRing(), HomeScreenRules::kAmber);
    time.advance(1s);
    time.advance(1s); // 17:50:00, half an hour to the second
    EXPECT_NE(asrRing(), HomeScreenRules::kAmber);
    EXPECT_EQ(home.countdownText(), "0:30:00");
    // The limit is strict: with exactly 30:00 left the ring keeps its colour, and with 29:59 left
    // it turns.
    time.advance(1s);
    EXPECT_EQ(asrRing(), HomeScreenRules::kAmber);
    EXPECT_EQ(home.countdownText(), "0:29:59");
}

TEST_F(HomeScreenTest, AFridayReadsJummahAndTheIqamahMinutesRunPastSixty)
{
    at(kFriday, {11, 0});
    HomeScreenModel &home = show();
    EXPECT_EQ(home.nextName(), "Jummah");
    EXPECT_EQ(home.nextArabic(), "الجمعة");
    EXPECT_EQ(home.untilText(), "until Jummah");
    at(kFriday, {12, 40});
    show();
    EXPECT_EQ(screen->markText(), "Mark Jummah");
    EXPECT_EQ(entry(2).value("label").toString(), "Jummah");

    // The minutes are not folded into hours: 75 × 60 + 5 seconds reads 75:05.
    EXPECT_EQ(HomeScreenRules::iqamahText("Asr", std::chrono::seconds(75 * 60 + 5)), "Asr iqamah in 75:05");
    // A started second is dropped and not rounded up: the 999 milliseconds leave the 9 as it is.
    EXPECT_EQ(HomeScreenRules::countdownText(std::chrono::milliseconds(((10 * 60 + 5) * 60 + 9) * 1000 + 999)),
              "10:05:09");
    iqamah->on = true;
    at(kFriday, {12, 35});
    show();
    // Dhuhr at 12:30 plus the ten minutes of IqamahOn is 12:40, five minutes from now.
    EXPECT_EQ(screen->iqamahText(), "Jummah iqamah in 5:00");
}

TEST_F(HomeScreenTest, WithoutANextTimeTheHeroShowsDashes)
{
    // After Isha with no following day loaded.
    failingDays = {1, 2, 3, 4, 5, 6, 7, 8};
    // Today still loads, as offset 0 is not among the failing ones. After Isha only tomorrow's
    // Fajr could be next, and its fetch throws.
    at(today(), {21, 0});
    EXPECT_EQ(show().nextTimeText(), "--:--");
}

TEST_F(HomeScreenTest, EntryStatesFollowTheFirstRuleThatApplies)
{
    using HomeScreenRules::DayKind;
    using HomeScreenRules::EntryState;
    struct Row {
        bool done;
        bool resting;
        DayKind kind;
        int slot;
        int current;
        bool open;
        EntryState expected;
    };
    // The order of the rules shows where two of them apply. A done prayer stays done on a rest
    // day, and rest comes before the kind of day. Slot 0 is missed when it is the current one with
    // its window closed, as Fajr is after sunrise, and a current slot of -1 means that no prayer
    // of today has begun.
    const Row rows[] = {
        {true, true, DayKind::past, 0, 2, true, EntryState::done},
        {false, true, DayKind::following, 0, 2, true, EntryState::rest},
        {false, false, DayKind::past, 4, 2, true, EntryState::missed},
        {false, false, DayKind::today, 2, 2, true, EntryState::current},
        {false, false, DayKind::today, 0, 0, false, EntryState::missed},
        {false, false, DayKind::today, 1, 2, true, EntryState::missed},
        {false, false, DayKind::today, 3, 2, true, EntryState::upcoming},
        {false, false, DayKind::today, 0, -1, true, EntryState::upcoming},
        {false, false, DayKind::following, 0, 4, true, EntryState::upcoming},
    };
    for (const Row &row : rows)
        EXPECT_EQ(HomeScreenRules::entryState(row.done, row.resting, row.kind, row.slot, row.current, row.open),
                  row.expected)
            << "slot " << row.slot << " current " << row.current;

    // Amber only on the current entry (Maghrib, after the sunrise column)
    // while its window closes soon.
    at(today(), {19, 10});
    HomeScreenModel &home = show();
    EXPECT_EQ(entry(4).value("entryState").toString(), "current");
    EXPECT_EQ(entry(4).value("ring").value<QColor>(), HomeScreenRules::kAmber);
    EXPECT_TRUE(home.markAmber());
    // Compared by rgb(), which leaves the alpha out, so a fainter ring of the same colour passes.
    EXPECT_EQ(entry(0).value("ring").value<QColor>().rgb(), home.property("textTertiaryColor").value<QColor>().rgb());
    at(today(), {18, 30});
    show();
    EXPECT_EQ(entry(4).value("ring").value<QColor>(), screen->property("primaryColor").value<QColor>());
    EXPECT_FALSE(screen->markAmber());

    // Tappable: today Fajr through the current one, never a following day.
    EXPECT_EQ(tappable(), (QList<bool>{true, true, true, true, false}));
    // Tomorrow has not begun, so even the prayers that could be tapped today are closed there.
    screen->selectOffset(1);
    EXPECT_EQ(tappable(), QList<bool>(5, false));
    EXPECT_EQ(screen->dayTitle(), "Tomorrow");
}

TEST_F(HomeScreenTest, TheStripHoldsPastDaysAndTheSelectionStaysWithinTheLoadedDays)
{
    setDay(today().addDays(-3), marks({"Fajr"}));
    HomeScreenModel &home = show();
    // The record three days ago, then today and seven days after it.
    ASSERT_EQ(home.dateStrip()->count(), 9);
    // Offsets below zero count the past days that have a record, not calendar days. With nothing
    // stored for the last two days, -1 is Sunday, three days ago.
    EXPECT_EQ(home.dateStrip()->get(0, "offset").toInt(), -1);
    EXPECT_EQ(home.dateStrip()->get(0, "weekday").toString(), "SUN");
    EXPECT_EQ(home.dateStrip()->get(1, "weekday").toString(), "WED");
    EXPECT_TRUE(home.dateStrip()->get(1, "today").toBool());
    EXPECT_TRUE(home.dateStrip()->get(1, "selected").toBool());
    EXPECT_EQ(home.dayTitle(), "Today");

    // A swipe has to pass 200 to turn the day: 199 does nothing and 201 goes one day back.
    // Positive values lead to the past.
    home.swipe(199);
    EXPECT_EQ(home.selectedOffset(), 0);
    home.swipe(201);
    EXPECT_EQ(home.selectedOffset(), -1);
    EXPECT_EQ(home.dayTitle(), "Sunday, 9 Mar");
    EXPECT_EQ(home.dayBadge(), "fix");
    EXPECT_EQ(home.markText(), "Tap to fix history");
    EXPECT_EQ(tappable(), QList<bool>(5, true));
    EXPECT_EQ(states().first(), "done");
    home.swipe(900);
    EXPECT_EQ(home.selectedOffset(), -1) << "the oldest past day stops swipes";
    // Twelve swipes are more than the eight it takes from -1 to 7, so the last ones push against
    // the end.
    for (int i = 0; i < 12; ++i)
        home.swipe(-900);
    EXPECT_EQ(home.selectedOffset(), 7) << "today and seven days after it";

    // Yesterday by its name.
    setDay(today().addDays(-1), marks({}));
    reload();
    EXPECT_EQ(home.pastDayCount(), 2);
    home.selectOffset(-1);
    EXPECT_EQ(home.dayTitle(), "Yesterday");
    home.selectOffset(-2);
    // Fewer past days on the next load: back on today, never out of range.
    boxes->box("prayer_history").remove(dayKey(today().addDays(-3)));
    boxes->box("prayer_history").remove(dayKey(today().addDays(-1)));
    // The same model loads again while -2 is selected and no past day is left, so the selection
    // has to be brought back into range.
    reload();
    EXPECT_EQ(home.pastDayCount(), 0);
    EXPECT_EQ(home.selectedOffset(), 0);
    EXPECT_EQ(home.dayTitle(), "Today");
}

TEST_F(HomeScreenTest, TheStripJumpsOnceAndOnlyWithPastDays)
{
    HomeScreenModel &home = show();
    EXPECT_EQ(home.takeStripJump(500), -1) << "no past days";
    EXPECT_EQ(home.takeStripJump(500), -1);

    for (int days = 1; days <= 6; ++days)
        setDay(today().addDays(-days), marks({}));
    // A new model is needed, as the days were stored after the first one had loaded.
    show();
    EXPECT_EQ(screen->takeStripJump(1000), 300);
    EXPECT_EQ(screen->takeStripJump(1000), -1) << "never again";
    show();
    // Another new model has its own jump to give. The jump for these six days is 300, more than
    // the 120 that can be scrolled, so 120 comes back.
    EXPECT_EQ(screen->takeStripJump(120), 120) << "clamped to the scroll range";
}

TEST_F(HomeScreenTest, ARestPeriodRestsTheDayAndTheMode)
{
    // Yesterday's Fajr is stored before the rest period covers the day, so the day holds both a
    // mark and rest.
    setDay(today().addDays(-1), marks({"Fajr"}));
    womanTrackingCycle();
    addRestPeriod(today().addDays(-1), today());
    at(today(), {16, 0});
    HomeScreenModel &home = show();
    EXPECT_EQ(home.statusPill(), "REST & REMEMBRANCE");
    home.tapStatusPill();
    EXPECT_EQ(opened, QStringList{"CycleManagementScreen"});
    EXPECT_EQ(states(), QStringList(5, "rest"));
    EXPECT_EQ(tappable(), QList<bool>(5, false));
    EXPECT_EQ(entry(0).value("icon").toString(), "eco");
    EXPECT_EQ(home.ayahHeader(), "REMEMBRANCE FOR TODAY");
    EXPECT_FALSE(home.ayahArabic().isEmpty());
    EXPECT_EQ(home.dayBadge(), "salawat");
    EXPECT_EQ(appMode.mode(), AppMode::cycle);

    // A past rest day: nothing to fix, nothing tappable, its done prayer kept.
    home.selectOffset(-1);
    EXPECT_EQ(home.dayBadge(), "salawat");
    EXPECT_EQ(states(), (QStringList{"done", "rest", "rest", "rest", "rest"}));
    EXPECT_EQ(tappable(), QList<bool>(5, false));
    const QList<QVariantMap> cells = home.heatMap()->rows();
    // The cells end on Sunday, so today lies 7 minus its weekday before the last one: on a
    // Wednesday 7 - 3 = 4, cell 107 of 0 to 111.
    EXPECT_EQ(cells[cells.size() - 1 - (7 - today().dayOfWeek())].value("kind").toString(), "rest");

    // The period ends: standard again; travel is left alone.
    womanTrackingCycle(false);
    reload();
    EXPECT_EQ(appMode.mode(), AppMode::standard);
    EXPECT_EQ(home.ayahHeader(), "AYAH OF THE ASR WINDOW");
    home.tapStatusPill();
    // Outside a rest period the pill opens nothing, so the one route from before is still alone.
    EXPECT_EQ(opened.size(), 1);
    // Travel is the user's own choice, so a load without a rest period must not turn it into
    // standard.
    appMode.setMode(AppMode::travel);
    reload();
    EXPECT_EQ(appMode.mode(), AppMode::travel);
}

TEST_F(HomeScreenTest, TheHeatMapCoversSixteenWeeksEndingThisSunday)
{
    setDay(today().addDays(-2), marks({"Fajr", "Dhuhr"}));
    HomeScreenModel &home = show();
    const QList<QVariantMap> cells = home.heatMap()->rows();
    ASSERT_EQ(cells.size(), 112);
    const QDate first = cells.first().value("date").toDate();
    EXPECT_EQ(first.dayOfWeek(), 1);
    EXPECT_EQ(first.daysTo(cells.last().value("date").toDate()), 111);
    EXPECT_EQ(cells.last().value("date").toDate().dayOfWeek(), 7);
    // Today falls somewhere in the last of the sixteen weeks, which starts at cell 105.
    EXPECT_TRUE(first.daysTo(today()) >= 105 && first.daysTo(today()) <= 111);

    const int todayIndex = int(first.daysTo(today()));
    EXPECT_TRUE(cells[todayIndex].value("today").toBool());
    EXPECT_EQ(cells[todayIndex + 1].value("kind").toString(), "future");
    EXPECT_NE(cells[todayIndex + 1].value("outline").value<QColor>().alpha(), 0);
    EXPECT_EQ(cells[todayIndex].value("outline").value<QColor>().alpha(), 0);
    EXPECT_EQ(cells[todayIndex - 2].value("kind").toString(), "count");
    // Two of five prayers give 2 / 5 × 0.7 + 0.15 = 0.43. The tolerance allows for how a colour
    // stores its alpha.
    EXPECT_NEAR(cells[todayIndex - 2].value("fill").value<QColor>().alphaF(), 2 / 5.0 * 0.7 + 0.15, 0.01);
    EXPECT_EQ(cells[todayIndex - 1].value("kind").toString(), "none");
    EXPECT_EQ(HomeJourney::completionText(0.866), "87%");

    // A minute of the clock leaves the cells; a mark, a new palette and a
    // new day move them.
    time.advance(61s);
    EXPECT_EQ(home.heatMap()->rows(), cells);
    // Today's cell was "none" or empty of marks before this; one prayer makes it a count without
    // another load.
    ASSERT_TRUE(runTask(home.vm()->toggleMark(0)).success);
    EXPECT_EQ(home.heatMap()->row(todayIndex).value("kind").toString(), "count");
    home.setPrimaryColor(QColor(0xFF, 0, 0));
    EXPECT_EQ(home.heatMap()->row(todayIndex).value("fill").value<QColor>().red(), 0xFF);
    // Sets the clock past midnight; the tick that follows lets the model notice. Thursday is in
    // the same week, so the cells keep their dates and today moves one cell on.
    at(today().addDays(1), {0, 0, 30});
    time.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(home.heatMap()->row(todayIndex + 1).value("today").toBool());
}

TEST_F(HomeScreenTest, TheApartmentCardIsForSriLankaSpelledExactly)
{
    EXPECT_FALSE(show().showApartmentCard());
    preferences->setString("user_city", "Colombo");
    preferences->setString("user_country", "Sri Lanka");
    // The fixture answers for Colombo with London's cached days, so no backend is asked.
    EXPECT_TRUE(show().showApartmentCard());
    preferences->setString("user_country", "sri lanka");
    EXPECT_FALSE(show().showApartmentCard());

    const QVariantList rows = HomeScreenModel::apartmentRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("heading").toString(), "6–35 stories  ·  24–140m");
    const QVariantList offsets = rows[1].toMap().value("offsets").toList();
    // The minus is the typographic sign and not a hyphen, so a text with a plain "-2" would fail.
    EXPECT_EQ(offsets[0].toMap().value("minutes").toString(), "−2");
    EXPECT_EQ(offsets[3].toMap().value("minutes").toString(), "+2");
}

// The view hands in the theme's five colours together: each row is told
// once, coloured by the whole palette, and a palette read back is the one given.
TEST_F(HomeScreenTest, AWholePaletteColoursTheRowsInOneGo)
{
    at(today(), {18, 30});
    HomeScreenModel &home = show();
    // The order matters: ring of the current entry, fill of an upcoming one, its time, its label,
    // and last the sunrise label, as the checks below read them by index.
    const QVariantList palette{QColor(0xFF00695Cu), QColor(0xFF202124u), QColor(0xFFF1F3F4u),
                               QColor(0xFFBDC1C6u), QColor(0xFF80868Bu)};
    QSignalSpy rowsTold(home.timeline(), &QAbstractItemModel::dataChanged);
    QSignalSpy paletteTold(&home, &HomeScreenModel::paletteChanged);
    home.setProperty("palette", palette);

    EXPECT_EQ(paletteTold.count(), 1);
    EXPECT_EQ(home.property("palette").toList(), palette);
    // One announcement per row at most. Setting the five colours one after another could tell a
    // row up to five times.
    EXPECT_LE(rowsTold.count(), home.timeline()->rowCount());
    const auto colour = [&](int i) { return palette[i].value<QColor>(); };
    EXPECT_EQ(entry(4).value("ring").value<QColor>(), colour(0)) << "the current entry";
    EXPECT_EQ(entry(5).value("fill").value<QColor>(), colour(1)) << "an upcoming entry";
    EXPECT_EQ(entry(5).value("timeColor").value<QColor>(), colour(2));
    EXPECT_EQ(entry(5).value("labelColor").value<QColor>(), colour(3));
    EXPECT_EQ(entry(1).value("labelColor").value<QColor>(), colour(4)) << "sunrise";

    rowsTold.clear();
    home.setProperty("palette", palette);
    EXPECT_EQ(paletteTold.count(), 1) << "the same palette again moves nothing";
    EXPECT_EQ(rowsTold.count(), 0);
}

TEST_F(HomeScreenTest, MarksComeBackAsToastsInTheirColours)
{
    ToastService &toast = ToastService::instance();
    // The toast service is shared by the whole process, while this clock belongs to the test, so
    // the driver is taken away again at the end.
    toast.setTimerDriver(&time);
    const QColor primary = QColor(0xFF00695Cu);
    at(today(), {19, 0});
    HomeScreenModel &home = show();
    home.setPrimaryColor(primary);

    home.markCurrent();
    // markCurrent() only starts the mark; its toast appears once the tracker has answered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return toast.isVisible(); }));
    EXPECT_EQ(toast.color(), primary);
    EXPECT_EQ(toast.message(), "Maghrib marked as completed!");
    // The number is the prayer's slot, where Maghrib is 3, not its timeline column 4. A second tap
    // takes the mark away.
    home.tapEntry(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toast.message() == "Maghrib marked as incomplete"; }));
    EXPECT_EQ(toast.color(), HomeScreenRules::kAmber);

    // The rest period is stored without a reload, so the model still takes Maghrib as tappable and
    // the refusal comes from the tracker.
    womanTrackingCycle();
    addRestPeriod(today().addDays(-1), today());
    // A refusal from the tracker (here the rest day found by the mark itself).
    const HomeScreenRules::ToastStyle refused =
        HomeScreenRules::toastStyle(MarkResult{false, "Prayers cannot be marked", false}, primary);
    EXPECT_EQ(refused.color, HomeScreenRules::kRed);
    home.tapEntry(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toast.color() == HomeScreenRules::kRed; }));
    EXPECT_EQ(toast.message(), "Prayers cannot be marked during menstrual cycle period");
    // The toast goes before its timer driver does, so nothing of it is left for the next test.
    toast.remove();
    toast.setTimerDriver(nullptr);
}

TEST_F(HomeScreenTest, QuickActionsInsightsAndHeroHeights)
{
    HomeScreenModel &home = show();
    QStringList routes;
    for (const QVariant &action : HomeScreenModel::quickActions())
        routes << action.toMap().value("route").toString();
    EXPECT_EQ(routes, (QStringList{"QiblaScreen", "FeelingsScreen", "TasbihScreen", "LibraryHomeScreen", "MoreScreen"}));

    // The values are the strongest prayer, the weakest, the best weekday and the weekly trend,
    // where -1 means fewer prayers than last week.
    const QVariantList rows = HomeJourney::insights({"Fajr", "Isha", "Mondays", -1});
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].toMap().value("sentence").toString(), "Fajr is your most consistent prayer");
    EXPECT_EQ(rows[1].toMap().value("sentence").toString(), "Isha could use a little attention");
    EXPECT_EQ(rows[2].toMap().value("sentence").toString(), "Mondays are your strongest");
    EXPECT_EQ(rows[3].toMap().value("sentence").toString(), "A little quieter than last week");

    EXPECT_DOUBLE_EQ(HomeScreenRules::heroHeight(true, 844), 371.36);
    // 44 % of 844 is 371.36, but 44 % of 1000 would be 440, so the height stops at 400. The other
    // presentation keeps within 330 and 380.
    EXPECT_DOUBLE_EQ(HomeScreenRules::heroHeight(true, 1000), 400);
    EXPECT_DOUBLE_EQ(HomeScreenRules::heroHeight(false, 700), 330);
    EXPECT_DOUBLE_EQ(HomeScreenRules::heroHeight(false, 1000), 380);
    EXPECT_DOUBLE_EQ(home.heroHeight(844), 371.36);
    HomeVariant::setPresentation("calm");
    // The model made before the change follows it without being loaded again.
    EXPECT_FALSE(home.immersive());
    EXPECT_DOUBLE_EQ(home.heroHeight(900), 360);
}

TEST_F(HomeScreenTest, TheHomeRefreshReloadsAndTheScreenLetsGoWhenItLeaves)
{
    HomeScreenModel &home = show();
    const qsizetype fetches = fetched.size();
    RefreshService::instance().triggerRefresh("home");
    // Both conditions are needed: right after the trigger the model may not have begun to load, so
    // isLoading() alone could pass too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fetched.size() > fetches && !home.isLoading(); }));
    screen.reset();
    // Counted once the screen is gone, so a fetch after this could only come from a model still
    // listening.
    const qsizetype after = fetched.size();
    RefreshService::instance().triggerRefresh("home");
    QCoreApplication::processEvents();
    EXPECT_EQ(fetched.size(), after);
}

// A start into the home reads its day while the views are being made: the
// home made next with the same services takes that reading instead of
// reading again, a home with services of its own reads its own, and a
// reading nobody took goes with the first frame. Once the frame is drawn
// nothing is read ahead.
TEST_F(HomeScreenTest, AStartIntoTheHomeReadsItsDayAheadForTheHomeMadeNext)
{
    // Its destructor tells of the first frame on the way out, also when an assertion ends the test
    // early. Otherwise later tests would still be waiting for a frame and could read ahead.
    struct FrameDrawn {
        ~FrameDrawn() { FirstFrame::drawn(); }
    } drawn;
    HomeScreenModel::Dependencies deps = screenDependencies(opened, appMode);
    deps.loadOnStart = true;
    HomeViewModel::Dependencies services = deps.home;
    // The reading ahead goes without the fixture's fetch. The model named other keeps that fetch,
    // so its services differ and it must not take the reading.
    services.fetchDay = {};

    FirstFrame::expect();
    // A QPointer turns null when its object is deleted, which is how the test sees below that an
    // untaken reading was let go.
    const QPointer<HomeViewModel> ahead = HomeScreenModel::loadAhead(services);
    ASSERT_FALSE(ahead.isNull());
    EXPECT_EQ(HomeScreenModel::loadAhead(services), nullptr) << "one at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ahead->isLoading(); }));
    EXPECT_FALSE(ahead->days().isEmpty());

    HomeScreenModel other(deps);
    EXPECT_NE(other.vm(), ahead.data());
    // Now the services match those of the reading, and the home takes the loaded model over as it
    // is, day included.
    deps.home = services;
    screen = std::make_unique<HomeScreenModel>(deps);
    EXPECT_EQ(screen->vm(), ahead.data());
    EXPECT_TRUE(screen->hasDay());
    EXPECT_FALSE(screen->isLoading());
    FirstFrame::drawn();
    EXPECT_EQ(screen->vm(), ahead.data()) << "kept by the home that took it";

    FirstFrame::expect();
    const QPointer<HomeViewModel> untaken = HomeScreenModel::loadAhead(services);
    ASSERT_FALSE(untaken.isNull());
    FirstFrame::drawn();
    EXPECT_TRUE(untaken.isNull());
    EXPECT_EQ(HomeScreenModel::loadAhead(services), nullptr);
}

TEST_F(HomeScreenTest, AFailedLoadIsToldInTheUsersWordsAndANewPlaceLoadsAgain)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
        const char *text;
    };
    const Case cases[] = {
        {"no online timetable", std::make_exception_ptr(BackendNotInitializedError()),
         "Prayer times for London come from an online timetable that this version of the app cannot reach. "
         "Choose another location, or try again after an update."},
        {"offline", std::make_exception_ptr(BackendNetworkError("Host unreachable")),
         "Could not load prayer times for London - check your connection."},
        {"no row for the day", std::make_exception_ptr(BackendRequestError("JSON object requested", 406, "PGRST116")),
         "No prayer times are listed for London for today yet. Please try again later."},
        {"an unknown place", std::make_exception_ptr(PrayerTimesRepositoryError("Could not determine location for London")),
         "Could not find where London is. Change your location to choose it again."},
        {"anything else", std::make_exception_ptr(std::runtime_error("2090-06-15 is outside the table")),
         "Could not load prayer times for London. Please try again."},
    };
    // Only today's fetch throws. The exception is chosen by the loop before show(), because the
    // load inside it raises it.
    failingDays = {0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        failure = c.failure;
        HomeScreenModel &home = show();
        EXPECT_FALSE(home.hasDay());
        // The user sees the wording for the kind of failure and not the exception's own text, such
        // as the table's date in the last case.
        EXPECT_EQ(home.errorText(), c.text);
    }

    int asked = 0;
    HomeScreenModel::Dependencies deps = screenDependencies(opened, appMode);
    deps.chooseCity = [&asked, this]() { return chooseParis(&asked, preferences.get()); };
    // Made by hand, as show() would build its own dependencies without the city picker. The first
    // load still fails, so a day on the screen later can only come from the new place.
    screen = std::make_unique<HomeScreenModel>(deps);
    reload();
    failingDays.clear();
    screen->changeLocation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasDay() && !screen->isLoading(); }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(screen->locationLine().startsWith("Paris  ·  "));
    EXPECT_TRUE(fetched.contains("Paris/France"));
}

TEST_F(HomeScreenTest, ADayPastTheHijriTableShowsADashAndKeepsItsTimes)
{
    // Far from the days the fixture caches, so this day and the eight after it are written to the
    // cache first.
    const QDate day(2090, 6, 15);
    for (int offset = 0; offset <= 8; ++offset)
        cacheDay("London", day.addDays(offset), 0);
    at(day, {9, 0});
    HomeScreenModel &home = show();
    ASSERT_TRUE(home.hasDay());
    // Only the Hijri date gives way to a dash; the city and the prayer times stay.
    EXPECT_EQ(home.locationLine(), "London  ·  —");
    EXPECT_EQ(home.dayHijri(), "—");
    EXPECT_EQ(home.nextName(), "Dhuhr");
    EXPECT_EQ(home.nextTimeText(), "12:30 PM");
}
