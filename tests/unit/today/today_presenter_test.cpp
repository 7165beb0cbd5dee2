/*
 * Checks what the Today page shows at chosen moments, by comparing the presenter's texts, states
 * and card lists with expected values. Plain tests call the static text and layout functions with
 * tables of inputs. Fixture tests set a controllable clock and preferences, let a model load a
 * day, hand that model to the presenter and read its getters. Inputs such as the city, the Hijri
 * date or a load error have to be set before the load that should see them. The clock format is
 * shared between tests, so each one starts from and returns to 12-hour time.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "../prayer/scoped_time_zone.h"
#include "backend/backend_errors.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "qt_printers.h"
#include "recording_desktop_dialogs.h"
#include "task_wait.h"
#include "today_model_fixture.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/core/high_latitude_note.h"
#include "ui/features/desktop/view_models/onboarding_model.h"
#include "ui/features/desktop/view_models/today_presenter.h"
#include "ui/features/desktop/view_models/today_text.h"

using namespace std::chrono_literals;

namespace {

// The two days differ in one thing the page shows: on a Friday the midday prayer is displayed as
// Jummah, so tests that expect "Dhuhr" use the Thursday.
const QDate kThursday(2026, 3, 5);
const QDate kFriday(2026, 3, 6);

// The model of a day with a presenter reading the same clock.
class TodayPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The format is set through a static call and not on the presenter, so it would carry over
        // into the next test. It is put to 12-hour here and again in TearDown, which also covers
        // the test that switches to 24-hour.
        runTask(DesktopClock::set(false));
        presenter.setClock(&fixture.time);
        // Wide enough for all three information cards. At 880 the sunrise card is dropped, so
        // tests that expect it depend on this width.
        presenter.setInfoRowWidth(1120);
        presenter.setProgressTrackWidth(301);
    }
    void TearDown() override { runTask(DesktopClock::set(false)); }

    // Starts the fixture at a local date and time, then hands the presenter the model the fixture
    // holds after that. The order matters: the pointer is read only after start(). Tests may call
    // this several times, changing preferences or failure flags in between.
    void at(QDate date, QTime time)
    {
        fixture.start(QDateTime(date, time));
        presenter.setViewModel(fixture.model.get());
    }

    // The part of a prayer card that the list comparisons look at. The defaulted equality covers
    // these three members only, so times, Arabic names, glyphs and accessible labels need
    // expectations of their own.
    struct Card {
        QString name;
        TodayCardState::Value state;
        QString chip;
        bool operator==(const Card &) const = default;
    };
    QList<Card> cards()
    {
        QList<Card> result;
        for (const TodayPrayerCard &card : presenter.cards()->cards())
            result.append({card.displayName, card.state, card.chipLabel});
        return result;
    }
    QStringList facts() const
    {
        QStringList texts;
        for (const TodayFact &fact : presenter.factList())
            texts << fact.text;
        return texts;
    }
    QStringList infoTitles()
    {
        QStringList titles;
        for (const TodayInfoCard &card : presenter.infoCards()->cards())
            titles << card.title;
        return titles;
    }

    // Declaration order matters. The zone is in force before the fixture and the presenter are
    // built and until both are gone, and the presenter is destroyed before the fixture whose clock
    // and model it points to.
    ScopedTimeZone zone{"Asia/Colombo"};
    TodayModelFixture fixture;
    TodayPresenter presenter;
};

} // namespace

TEST(TodayText, SpanAndHms)
{
    // Seconds are cut off, not rounded: 59 min 59 s reads "59m". Minutes get two digits only after
    // an hour figure, hours run past 24 without turning into days, and a negative span reads "0m".
    const std::pair<std::chrono::milliseconds, QString> spans[] = {
        {1h + 5min, "1h 05m"}, {25h, "25h 00m"},   {60min, "1h 00m"}, {59min + 59s, "59m"},
        {5min + 30s, "5m"},    {59s, "0m"},        {-30s, "0m"},      {-59min, "0m"},
    };
    for (const auto &[duration, text] : spans)
        EXPECT_EQ(TodayText::span(duration), text) << duration.count();

    // 3725 s is 1 × 3600 + 2 × 60 + 5, so "01:02:05". Part seconds are dropped (1999 ms counts as
    // 1 s), a negative countdown reads zero, and ten days plus one second reads 240:00:00, not
    // 240:00:01.
    const std::pair<std::chrono::milliseconds, QString> countdowns[] = {
        {3725s, "01:02:05"},       {90000s, "25:00:00"}, {26h, "26:00:00"},
        {10 * 24h + 1s, "240:00:00"}, {-5s, "00:00:00"},   {1999ms, "00:00:01"},
    };
    for (const auto &[countdown, text] : countdowns)
        EXPECT_EQ(TodayText::hms(TodayText::countdownSeconds(countdown)), text) << countdown.count();
}

TEST(TodayText, MoonNamesAndLight)
{
    // Each row is a day of the lunar month, its phase name and the lit percentage. The percentages
    // agree with half of 1 − cos(2π × day / 29.53): day 7 gives 0.459, so 46, and day 14 gives
    // 0.993, so 99. The name "New crescent" covers both ends of the month, days 29 and 30 as well
    // as day 1.
    const std::tuple<int, QString, int> nights[] = {
        {1, "New crescent", 1},     {2, "Waxing crescent", 4}, {7, "First quarter", 46},
        {9, "Waxing gibbous", 67},  {14, "Full moon", 99},     {16, "Full moon", 98},
        {17, "Waning gibbous", 94}, {22, "Last quarter", 52},  {24, "Waning crescent", 31},
        {29, "New crescent", 0},    {30, "New crescent", 0},
    };
    for (const auto &[day, name, lit] : nights) {
        EXPECT_EQ(TodayText::moonPhaseName(day), name) << day;
        EXPECT_EQ(TodayText::moonIllumination(day), lit) << day;
    }
}

TEST(TodayLayout, Breakpoints)
{
    struct PageCase {
        double w, h;
        double contentHeight;
        bool scrolls;
        double inset, contentWidth;
        bool tall;
    };
    // The rows sit on both sides of each limit. From 900 wide the side inset is 40, below that 28,
    // and the content width is what the insets leave, at most 1200: 899 − 56 = 843, while 1600 −
    // 80 = 1520 is held to 1200. A page is tall only when both sides reach 760, and a window 599
    // high scrolls over a content of 600.
    const PageCase pages[] = {
        {1280, 820, 820, false, 40, 1200, true}, {900, 640, 640, false, 40, 820, false},
        {899, 800, 800, false, 28, 843, true},   {1000, 599, 600, true, 40, 920, false},
        {760, 760, 760, false, 28, 704, true},   {759, 900, 900, false, 28, 703, false},
        {1000, 759, 759, false, 40, 920, false}, {1600, 900, 900, false, 40, 1200, true},
    };
    for (const PageCase &c : pages) {
        const TodayPageLayout layout = TodayLayout::page(c.w, c.h);
        EXPECT_EQ(layout.contentHeight, c.contentHeight) << c.w << "x" << c.h;
        EXPECT_EQ(layout.scrolls, c.scrolls) << c.w << "x" << c.h;
        EXPECT_EQ(layout.sideInset, c.inset) << c.w << "x" << c.h;
        EXPECT_EQ(layout.contentWidth, c.contentWidth) << c.w << "x" << c.h;
        EXPECT_EQ(layout.tall, c.tall) << c.w << "x" << c.h;
    }

    struct HeroCase {
        double w, h;
        double nameSize, top, left;
        bool narrow;
        double column;
    };
    // The name size is 0.27 of the height, held between 58 and 112: 400 gives 108, 500 would give
    // 135 and stops at 112, 200 would give 54 and is raised to 58. Width picks the countdown
    // column: 330 from 860, 280 from 700, and 250 below that, where the hero is narrow.
    const HeroCase heroes[] = {
        {1000, 400, 108, 30, 44, false, 330}, {860, 500, 112, 30, 44, false, 330},
        {859, 339, 91.53, 22, 44, false, 280}, {700, 200, 58, 22, 30, false, 280},
        {699, 300, 81, 22, 30, true, 250},
    };
    for (const HeroCase &c : heroes) {
        const TodayHeroLayout layout = TodayLayout::hero(c.w, c.h);
        // Only the name size is a product with a fraction (339 × 0.27 = 91.53), so it gets a
        // tolerance. The other values are picked from constants and must match exactly.
        EXPECT_NEAR(layout.nameSize, c.nameSize, 1e-9) << c.w << "x" << c.h;
        EXPECT_EQ(layout.topInset, c.top) << c.w << "x" << c.h;
        EXPECT_EQ(layout.leftInset, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(layout.narrow, c.narrow) << c.w << "x" << c.h;
        EXPECT_EQ(layout.countdownWidth, c.column) << c.w << "x" << c.h;
    }
    EXPECT_FALSE(TodayLayout::cardShowsSwatch(123.9));
    EXPECT_TRUE(TodayLayout::cardShowsSwatch(124));
}

// Larger text asks for more height than the window has: the page scrolls and
// the name keeps to the room the hero's other texts leave.
TEST(TodayLayout, LargerTextGrowsThePageAndHoldsTheName)
{
    struct PageCase {
        double w, h, needed, info;
        double contentHeight;
        bool scrolls, tall;
    };
    // The expected heights fit the needed height plus 42, plus the information height on a tall
    // page only: 658 + 180 + 42 = 880 and 678 + 42 = 720. Where that sum stays below the window,
    // as with 500 + 180 + 42 = 722 in 760, the window's height stands and nothing scrolls. With
    // nothing asked for, the minimum of 600 still holds.
    const PageCase pages[] = {
        {1100, 760, 658, 180, 880, true, true},  {1100, 760, 500, 180, 760, false, true},
        {940, 700, 678, 180, 720, true, false},  {940, 700, 650, 180, 700, false, false},
        {1000, 599, 0, 0, 600, true, false},
    };
    for (const PageCase &c : pages) {
        const TodayPageLayout layout = TodayLayout::page(c.w, c.h, c.needed, c.info);
        EXPECT_EQ(layout.contentHeight, c.contentHeight) << c.w << "x" << c.h << " " << c.needed;
        EXPECT_EQ(layout.scrolls, c.scrolls) << c.w << "x" << c.h << " " << c.needed;
        EXPECT_EQ(layout.tall, c.tall) << c.w << "x" << c.h << " " << c.needed;
    }

    // 400 high: 0.27 of it (108) unless the texts leave less, never under 58.
    struct HeroCase {
        double texts, nameLine, nameSize;
    };
    // The room for the name is the height less the insets of 58 and the texts, divided by the line
    // factor. With texts of 220 that is (400 − 58 − 220) / 1.3125 = 92.95, below 108, so it wins.
    // With 100 there is room for 230 and 108 stands; with 300 only 32 would be left, so the
    // minimum of 58 applies.
    const HeroCase heroes[] = {{100, 1.05, 108}, {220, 1.3125, 92.952381}, {300, 1.3125, 58}};
    for (const HeroCase &c : heroes)
        EXPECT_NEAR(TodayLayout::hero(1000, 400, c.texts, c.nameLine).nameSize, c.nameSize, 1e-6) << c.texts;

    // Low heroes keep insets of 42 in all, high ones 58; the panel may ask for more.
    EXPECT_DOUBLE_EQ(TodayLayout::heroMinimumHeight(150, 1.05, 200), 42 + 150 + 58 * 1.05);
    // The larger of the two needs counts. The texts need 150 + 58 × 1.05 = 210.9, which beats a
    // panel of 200 in the case above but not this one of 290, so the minimum is 332.
    EXPECT_DOUBLE_EQ(TodayLayout::heroMinimumHeight(150, 1.05, 290), 42 + 290);
    // Here the texts need 230 + 76.125 = 306.125. Even with the low insets that makes 348.125, too
    // high for a low hero, so the insets of 58 apply and the result is 364.125.
    EXPECT_DOUBLE_EQ(TodayLayout::heroMinimumHeight(230, 1.3125, 200), 58 + 230 + 58 * 1.3125);
}

TEST_F(TodayPresenterTest, MorningBetweenSunriseAndDhuhr)
{
    at(kThursday, QTime(10, 0));
    // The tester stays attached until the test ends, so it also checks the signals sent when the
    // clock advances below. In Fatal mode an inconsistent model aborts the run instead of adding a
    // failed expectation.
    QAbstractItemModelTester tester(presenter.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(presenter.pageState(), TodayPresenter::Data);
    EXPECT_EQ(presenter.dateText(), "Thursday, 5 March 2026");
    EXPECT_EQ(presenter.placeText(), "Colombo, Sri Lanka");
    // No prayer is running between sunrise and Dhuhr, so the dot is off, yet the scene already
    // carries the coming prayer's name.
    EXPECT_FALSE(presenter.liveDot());
    EXPECT_EQ(presenter.sceneName(), "Dhuhr");
    EXPECT_EQ(presenter.statusText(), "Morning · sunrise was at 6:12 AM");
    EXPECT_EQ(presenter.heroLabel(), "Living sky for the morning window");
    EXPECT_EQ(presenter.eyebrowText(), "NEXT PRAYER");
    EXPECT_EQ(presenter.nextNameText(), "Dhuhr");
    EXPECT_EQ(presenter.arabicName(), "الظهر");
    EXPECT_EQ(presenter.beginsText(), "Begins at 1:05 PM");
    EXPECT_EQ(presenter.hmsText(), "03:05:00");
    EXPECT_EQ(presenter.untilText(), "until Dhuhr at 1:05 PM");
    ASSERT_TRUE(presenter.hasProgress());
    EXPECT_EQ(presenter.progressStartText(), "Sunrise 6:12");
    EXPECT_EQ(presenter.progressEndText(), "Dhuhr 1:05");
    // 3 h 48 min of 6 h 53 min.
    EXPECT_EQ(presenter.progressPercentText(), "55%");
    // The moon text is worked out from the Hijri day, 14 here, which gives the 99% also checked in
    // MoonNamesAndLight.
    EXPECT_EQ(facts(), (QStringList{"Sunrise 6:12 AM", "Maghrib 5:48 PM", "99% waxing moon"}));
    EXPECT_EQ(cards(), (QList<Card>{{"Fajr", TodayCardState::Passed, "Passed"},
                                    {"Dhuhr", TodayCardState::Next, "in 3h 05m"},
                                    {"Asr", TodayCardState::Upcoming, "in 5h 16m"},
                                    {"Maghrib", TodayCardState::Upcoming, "in 7h 48m"},
                                    {"Isha", TodayCardState::Upcoming, "in 9h 02m"}}));

    // Every second the countdown and the chips move with the model's clock.
    fixture.time.advance(61s);
    // 03:05:00 less 61 seconds. The chip cuts off the 59 seconds, so it falls by two minutes, from
    // 3h 05m to 3h 03m.
    EXPECT_EQ(presenter.hmsText(), "03:03:59");
    EXPECT_EQ(presenter.cards()->cards()[1].chipLabel, "in 3h 03m");
}

TEST_F(TodayPresenterTest, BeforeDawnWithAndWithoutAHijriDate)
{
    at(kThursday, QTime(3, 0));
    EXPECT_FALSE(presenter.liveDot());
    // Before Fajr the page has no scene name and no progress, unlike the morning, which has both.
    // With a Hijri date known, the status line shows that date.
    EXPECT_EQ(presenter.sceneName(), "");
    EXPECT_EQ(presenter.statusText(), "14 Ramadan 1447");
    EXPECT_FALSE(presenter.hasProgress());
    EXPECT_EQ(presenter.heroLabel(), "Living sky for the night window");
    EXPECT_EQ(presenter.nextNameText(), "Fajr");
    EXPECT_EQ(presenter.cards()->cards()[0].chipLabel, "in 1h 58m");
    for (const TodayPrayerCard &card : presenter.cards()->cards().mid(1))
        EXPECT_EQ(card.state, TodayCardState::Upcoming) << card.name.toStdString();

    // Cleared before at(), so that the next load has no Hijri date. The status then falls back to
    // "Before dawn", the moon fact goes, and of the information cards only the sunrise one is
    // left, because the other two depend on the Hijri date.
    fixture.hijri.reset();
    at(kThursday, QTime(3, 0));
    EXPECT_EQ(presenter.statusText(), "Before dawn");
    EXPECT_EQ(facts(), (QStringList{"Sunrise 6:12 AM", "Maghrib 5:48 PM"}));
    EXPECT_EQ(infoTitles(), QStringList{"SUNRISE & MAGHRIB"});
}

TEST_F(TodayPresenterTest, DuringAsr)
{
    at(kThursday, QTime(15, 43));
    EXPECT_TRUE(presenter.liveDot());
    EXPECT_EQ(presenter.sceneName(), "Asr");
    EXPECT_EQ(presenter.statusText(), "Asr now · began 27m ago");
    EXPECT_EQ(presenter.heroLabel(), "Living sky for the Asr window");
    EXPECT_EQ(presenter.countdownLabel(), "Maghrib in 2 hours and 5 minutes");
    EXPECT_EQ(presenter.progressStartText(), "Asr 3:16");
    EXPECT_EQ(presenter.progressEndText(), "Maghrib 5:48");
    // Asr runs from 15:16 to 17:48, 152 minutes, of which 27 have passed: 17.8%, shown rounded to
    // 18%.
    EXPECT_EQ(presenter.progressPercentText(), "18%");
    EXPECT_EQ(cards(), (QList<Card>{{"Fajr", TodayCardState::Passed, "Passed"},
                                    {"Dhuhr", TodayCardState::Passed, "Passed"},
                                    {"Asr", TodayCardState::Now, "Now"},
                                    {"Maghrib", TodayCardState::Next, "in 2h 05m"},
                                    {"Isha", TodayCardState::Upcoming, "in 3h 19m"}}));
    const QList<TodayPrayerCard> &all = presenter.cards()->cards();
    EXPECT_EQ(all[2].accessibleLabel, "Asr at 3:16 PM, current prayer");
    EXPECT_TRUE(all[2].chipDot);
    EXPECT_EQ(all[3].accessibleLabel, "Maghrib at 5:48 PM, next prayer");
    // A passed prayer's label ends after the time; only the current and the next prayer have their
    // state added.
    EXPECT_EQ(all[0].accessibleLabel, "Fajr at 4:58 AM");
    EXPECT_EQ(all[0].chipGlyph, "check");
    EXPECT_EQ(all[3].timeText, "5:48");
    EXPECT_EQ(all[3].meridiem, "PM");
}

// A second that only moves the countdown announces only the countdown, so
// the page does not evaluate every other binding again each second; the
// minute the texts change announces the rest too.
TEST_F(TodayPresenterTest, ASecondAnnouncesOnlyTheCountdown)
{
    // Ten seconds into the minute, so that the first jump of one second stays inside it. The spies
    // are created after the load, so the signals of loading are not counted.
    at(kThursday, QTime(15, 43, 10));
    QSignalSpy changed(&presenter, &TodayPresenter::changed);
    QSignalSpy countdown(&presenter, &TodayPresenter::countdownChanged);
    const QString before = presenter.hmsText();

    // The jump moves the clock and the test calls recompute() itself, so exactly one recomputation
    // lies between two counts.
    fixture.time.jump(1s);
    presenter.recompute();
    EXPECT_NE(presenter.hmsText(), before);
    EXPECT_EQ(countdown.count(), 1);
    EXPECT_EQ(changed.count(), 0);

    QSignalSpy cardsChanged(presenter.cards(), &QAbstractItemModel::dataChanged);
    // Lands on 15:44:01. The minute has turned, and the time left to Maghrib falls from 2:04:49 to
    // 2:03:59, so the chips change too. At 15:44:00 exactly 2:04:00 would be left, the chip would
    // still read "in 2h 04m", and no card change would be seen.
    fixture.time.jump(50s);
    presenter.recompute();
    EXPECT_EQ(countdown.count(), 2);
    EXPECT_EQ(changed.count(), 1) << "the cards' and the panel's minute texts moved";
    // Without a recorded change the loop below would pass having checked nothing.
    ASSERT_GT(cardsChanged.count(), 0);
    for (const QList<QVariant> &change : cardsChanged) {
        // Argument 2 of dataChanged is the list of changed roles; 0 and 1 are the corner indexes.
        EXPECT_EQ(change.at(2).value<QList<int>>(), QList<int>{TodayPrayerCardModel::ChipLabelRole})
            << "a card tells only of its chip";
    }
}

// Everything the page shows, to compare two presenters.
QStringList pageTexts(TodayPresenter &page)
{
    // Numbers are turned into text as well, so one list comparison covers everything and a failure
    // prints the differing entry. Fractions such as the progress are therefore compared to six
    // significant digits.
    QStringList texts{page.dateText(),      page.placeText(),         page.sceneName(),
                      page.statusText(),    page.eyebrowText(),       page.nextNameText(),
                      page.arabicName(),    page.beginsText(),        page.heroLabel(),
                      page.hmsText(),       page.untilText(),         page.countdownLabel(),
                      page.progressStartText(), page.progressPercentText(), page.progressEndText(),
                      QString::number(page.progress()), QString::number(page.liveDot()),
                      QString::number(page.progressFill())};
    // The countdown as its figures read it.
    const GlyphRowsModel &glyphs = *page.countdownGlyphs();
    // Joined from the model's rows and kept beside hmsText(), so glyph rows that lag behind the
    // text show up as a difference.
    QString figures;
    for (int i = 0; i < glyphs.rowCount(); ++i)
        figures += glyphs.data(glyphs.index(i), GlyphRowsModel::GlyphRole).toString();
    texts << figures;
    for (const TodayFact &fact : page.factList())
        texts << fact.text;
    for (const TodayPrayerCard &card : page.cards()->cards())
        texts << card.displayName << QString::number(int(card.state)) << card.chipLabel << card.accessibleLabel;
    for (const TodayInfoCard &card : page.infoCards()->cards()) {
        texts << card.title << card.moonDetail;
        for (const TodayStat &stat : card.stats)
            texts << stat.value << stat.label;
        for (const TodayAlmanacRow &row : card.entries)
            texts << row.title << row.dateText << row.chipText;
    }
    return texts;
}

// Between the model's changes only the countdown is worked out each second,
// the rest when the minute turns. Ticking across a prayer's start and two
// minute turns, the page reads at every tick's own moment as one worked out
// afresh then: the clock's ticks on each second, and a return to the
// foreground at three phases of the second (one exactly on the minute).
TEST_F(TodayPresenterTest, TickByTickThePageReadsAsWorkedOutAfresh)
{
    // The milliseconds past the second at which each run starts. The 130 ticks go from 15:14:58 to
    // 15:17:08, across the start of Asr at 15:16.
    for (const int phaseMs : {0, 1, 999}) {
        SCOPED_TRACE(phaseMs);
        at(kThursday, QTime(15, 14, 58).addMSecs(phaseMs));
        int compared = 0;
        // After the presenter's own connection, so it has read the tick.
        const QMetaObject::Connection reading = QObject::connect(fixture.model.get(), &TodayViewModel::countdownChanged, [&]() {
            // Built anew at each signal, so nothing is carried over from an earlier second. It
            // needs the same clock and both widths, because the information cards depend on the
            // row width and the compared list includes the progress fill.
            TodayPresenter fresh;
            fresh.setClock(&fixture.time);
            fresh.setInfoRowWidth(1120);
            fresh.setProgressTrackWidth(presenter.progressTrackWidth());
            fresh.setViewModel(fixture.model.get());
            ++compared;
            ASSERT_EQ(pageTexts(presenter), pageTexts(fresh)) << fixture.time.now().toString(Qt::ISODateWithMs).toStdString();
        });
        // A failed ASSERT in the lambda returns only from the lambda. The loop therefore asks
        // HasFailure() itself, so that one mismatch does not repeat for the remaining ticks.
        for (int tick = 0; tick < 130 && !HasFailure(); ++tick) {
            fixture.time.advance(1s);
            fixture.model->didChangeAppLifecycleState(Qt::ApplicationActive);
        }
        // The lambda holds references to locals of this round, such as the counter, so it has to
        // be disconnected before they go out of scope, also when the test returns early.
        QObject::disconnect(reading);
        if (HasFailure())
            return;
        // 130 rounds with two signals each: one from the clock's tick and one from the return to
        // the foreground. A smaller count would mean that some ticks were never compared.
        EXPECT_EQ(compared, 260);
    }
}

TEST_F(TodayPresenterTest, AfterIshaTheNextPrayerIsTomorrowsFajr)
{
    at(kThursday, QTime(21, 0));
    EXPECT_EQ(presenter.eyebrowText(), "NEXT PRAYER · TOMORROW");
    EXPECT_EQ(presenter.nextNameText(), "Fajr");
    EXPECT_EQ(presenter.beginsText(), "Begins at 4:58 AM");
    ASSERT_TRUE(presenter.hasProgress());
    EXPECT_EQ(presenter.progressStartText(), "Isha 7:02");
    // This end lies after midnight: from 19:02 to 4:58 the next day is 9 h 56 min, which has to be
    // worked out with dates and not times of day alone.
    EXPECT_EQ(presenter.progressEndText(), "Fajr 4:58");
    // 1 h 58 min of 9 h 56 min.
    EXPECT_EQ(presenter.progressPercentText(), "20%");
    EXPECT_EQ(cards(), (QList<Card>{{"Fajr", TodayCardState::Next, "Tomorrow"},
                                    {"Dhuhr", TodayCardState::Passed, "Passed"},
                                    {"Asr", TodayCardState::Passed, "Passed"},
                                    {"Maghrib", TodayCardState::Passed, "Passed"},
                                    {"Isha", TodayCardState::Now, "Now"}}));
    // The Fajr card keeps today's time under its "Tomorrow" chip.
    EXPECT_EQ(presenter.cards()->cards()[0].timeText, "4:58");
}

TEST_F(TodayPresenterTest, FridaysDhuhrIsJummah)
{
    at(kFriday, QTime(10, 0));
    EXPECT_EQ(presenter.nextNameText(), "Jummah");
    EXPECT_EQ(presenter.arabicName(), "الجمعة");
    EXPECT_EQ(presenter.cards()->cards()[1].displayName, "Jummah");
    EXPECT_EQ(presenter.cards()->cards()[1].arabicName, "الجمعة");

    at(kFriday, QTime(14, 10));
    EXPECT_EQ(presenter.statusText(), "Jummah now · began 1h 05m ago");
    // The scene and the hero label keep the raw name "Dhuhr" on a Friday, while the status,
    // progress and card texts use the displayed "Jummah".
    EXPECT_EQ(presenter.sceneName(), "Dhuhr");
    EXPECT_EQ(presenter.progressStartText(), "Jummah 1:05");
    EXPECT_EQ(presenter.heroLabel(), "Living sky for the Dhuhr window");
    // The card's state follows the raw name.
    EXPECT_EQ(presenter.cards()->cards()[1].state, TodayCardState::Now);
    EXPECT_EQ(presenter.cards()->cards()[1].accessibleLabel, "Jummah at 1:05 PM, current prayer");
}

TEST_F(TodayPresenterTest, TwentyFourHourClock)
{
    at(kThursday, QTime(10, 0));
    // Switched after the model is attached, and nothing recomputes the page by hand before the
    // expectations.
    runTask(DesktopClock::set(true));
    // The format change alone brings the page up to date.
    EXPECT_EQ(presenter.beginsText(), "Begins at 13:05");
    EXPECT_EQ(facts().first(), "Sunrise 06:12");
    EXPECT_EQ(presenter.progressStartText(), "Sunrise 06:12");
    EXPECT_EQ(presenter.cards()->cards()[1].timeText, "13:05");
    EXPECT_EQ(presenter.cards()->cards()[1].meridiem, "");
    const TodayInfoCard &sunrise = presenter.infoCards()->cards().first();
    // In 24-hour time the labels lose the "· AM" and "· PM" they carry otherwise. Daylight is a
    // span and keeps its form: 06:12 to 17:48 is 11h 36m.
    EXPECT_EQ(sunrise.stats, (QList<TodayStat>{{"06:12", "Sunrise"}, {"17:48", "Maghrib"}, {"11h 36m", "Daylight"}}));

    at(kThursday, QTime(15, 43));
    // The spoken countdown is a duration, so it is the same in both formats, while the progress
    // end below follows the 24-hour one.
    EXPECT_EQ(presenter.countdownLabel(), "Maghrib in 2 hours and 5 minutes");
    EXPECT_EQ(presenter.progressEndText(), "Maghrib 17:48");
}

TEST_F(TodayPresenterTest, InformationCards)
{
    at(kThursday, QTime(10, 0));
    QAbstractItemModelTester tester(presenter.infoCards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(infoTitles(), (QStringList{"SUNRISE & MAGHRIB", "MOON TONIGHT", "COMING UP"}));
    const QList<TodayInfoCard> &all = presenter.infoCards()->cards();
    EXPECT_EQ(all[0].stats,
              (QList<TodayStat>{{"6:12", "Sunrise · AM"}, {"5:48", "Maghrib · PM"}, {"11h 36m", "Daylight"}}));
    EXPECT_EQ(all[1].moonDay, 14);
    EXPECT_EQ(all[1].phaseName, "Full moon");
    EXPECT_EQ(all[1].moonDetail, "99% lit · night 14 of Ramadan");

    // In a narrower row the sunrise card is the one given up, and it returns at 900. The tester is
    // still attached and checks both changes of the list.
    presenter.setInfoRowWidth(880);
    EXPECT_EQ(infoTitles(), (QStringList{"MOON TONIGHT", "COMING UP"}));
    presenter.setInfoRowWidth(900);
    EXPECT_EQ(infoTitles().size(), 3);
}

TEST_F(TodayPresenterTest, AlmanacRows)
{
    // Ramadan 1447 has 30 days: Shawwal begins on Friday 20 March 2026.
    struct Case {
        int hijriDay;
        QDate today;
        QList<TodayAlmanacRow> rows;
    };
    // On day 30, 19 March, Shawwal is one day off, and on day 29, 18 March, two; taking a month of
    // 29 days would put it a day early. From 19 March to 26 May is 12 + 30 + 26 = 68 days. The
    // later date carries "≈" and the near one does not.
    const Case cases[] = {
        {30, QDate(2026, 3, 19),
         {{"1 Shawwal", "Fri, 20 Mar 2026", "tomorrow"}, {"Day of Arafah", "≈ Tue, 26 May 2026", "68 days"}}},
        {29, QDate(2026, 3, 18),
         {{"1 Shawwal", "Fri, 20 Mar 2026", "2 days"}, {"Day of Arafah", "≈ Tue, 26 May 2026", "69 days"}}},
    };
    for (const Case &c : cases) {
        fixture.hijri = HijriDateInfo{c.hijriDay, 9, 1447, "Ramadan"};
        at(c.today, QTime(10, 0));
        // The almanac is the last card at the row width set in SetUp, and the rows are compared in
        // order, with the nearest event first.
        EXPECT_EQ(presenter.infoCards()->cards().last().entries, c.rows) << c.hijriDay;
    }
}

TEST_F(TodayPresenterTest, PageStates)
{
    // A first load still running: the spinner.
    fixture.fetchHangs = true;
    // The load never finishes while fetchHangs is set, so this goes through startLoading() instead
    // of at() and attaches the presenter to a model still loading.
    fixture.startLoading(QDateTime(kThursday, QTime(10, 0)));
    presenter.setViewModel(fixture.model.get());
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Loading);

    // A failed first load: the message, and "Try again" loads again.
    fixture.fetchHangs = false;
    fixture.fetchFails = true;
    at(kThursday, QTime(10, 0));
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Message);
    EXPECT_EQ(presenter.messageText(), "Times for Colombo are unavailable. Please try again.");
    fixture.fetchFails = false;
    // Retries through the presenter on the same model, without starting the fixture again.
    presenter.load();
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Data);

    // A failed reload with the day on screen keeps it, and a reload in flight too.
    fixture.fetchFails = true;
    fixture.reload();
    // The model does report the error. The page state depends on whether there is a day to show,
    // so an error alone does not replace the times with a message.
    EXPECT_TRUE(fixture.model->error());
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Data);
    EXPECT_EQ(presenter.nextNameText(), "Dhuhr");
    fixture.fetchHangs = true;
    fixture.model->load();
    EXPECT_TRUE(fixture.model->loading());
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Data);
    EXPECT_FALSE(presenter.refreshEnabled());

    // A failed load of another place shows none of the old place's times.
    fixture.fetchHangs = false;
    // fetchFails is still set, so the load of the new city fails. The slots have to be emptied
    // then, or Colombo's times would stand under Kandy's name.
    fixture.preferences->setString("user_city", "Kandy District");
    fixture.reload();
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Message);
    EXPECT_TRUE(fixture.model->prayerSlots().isEmpty());
    EXPECT_EQ(presenter.messageText(), "Times for Kandy District are unavailable. Please try again.");
    fixture.preferences->setString("user_city", "Colombo");

    // No city.
    fixture.fetchHangs = false;
    // Loads would still fail here, but without a city the page asks for one instead of reporting
    // unavailable times.
    fixture.preferences->remove("user_city");
    at(kThursday, QTime(10, 0));
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Message);
    EXPECT_EQ(presenter.messageText(), "Choose your city in Preferences.");
}

TEST_F(TodayPresenterTest, AFailedDaySaysWhatTheUserCanDo)
{
    // The message depends on the type of the error, which the exception pointer preserves, and on
    // the country: the same network error gives different advice for Nallur and for Oslo. Only the
    // calculation error offers a change of method.
    const struct {
        const char *city;
        const char *country;
        std::exception_ptr error;
        QString message;
        bool offersMethodChange;
    } cases[] = {
        {"Tromsø", "Norway", std::make_exception_ptr(PrayerTimeError("polar night")),
         QStringLiteral("Your calculation method can’t give prayer times for Tromsø at this time of year: the "
                        "sun stays too high or too low there. Choose another method, or try again."),
         true},
        {"Nallur", "Sri Lanka", std::make_exception_ptr(BackendNetworkError("connection refused")),
         "Times for Nallur come from the Sri Lanka timetable online, so they need a connection. Connect to the "
         "internet and try again.",
         false},
        // Offline elsewhere is no connection problem: the times are worked out here.
        {"Oslo", "Norway", std::make_exception_ptr(BackendNetworkError("connection refused")),
         "Times for Oslo are unavailable. Please try again.", false},
        {"Kandy District", "Sri Lanka", std::make_exception_ptr(std::runtime_error("disk full")),
         "Times for Kandy District are unavailable. Please try again.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.city);
        fixture.preferences->setString("user_city", QString::fromUtf8(c.city));
        fixture.preferences->setString("user_country", c.country);
        fixture.fetchError = c.error;
        at(kThursday, QTime(10, 0));
        EXPECT_EQ(presenter.pageState(), TodayPresenter::Message);
        EXPECT_EQ(presenter.messageText(), c.message);
        EXPECT_EQ(presenter.offersMethodChange(), c.offersMethodChange);
        EXPECT_EQ(presenter.messageHeading(), c.offersMethodChange ? "No times here under this method."
                                                                   : "A moment to reconnect.");
    }

    // "Change method" asks for the failed place's method; a chosen one loads the day again.
    auto dialogs = std::make_shared<RecordingDesktopDialogs>();
    presenter.setDialogs(dialogs);
    fixture.preferences->setString("user_city", QString::fromUtf8("Tromsø"));
    fixture.preferences->setString("user_country", "Norway");
    fixture.fetchError = std::make_exception_ptr(PrayerTimeError("polar night"));
    at(kThursday, QTime(10, 0));
    // Cleared after the failed load, so a new load would succeed from here on. The page staying on
    // its message after the first dialog therefore shows that a closed dialog starts no load.
    fixture.fetchError = nullptr;
    runTask(presenter._changeMethod());
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls[0].arguments, (QVariantList{QString::fromUtf8("Tromsø"), "Norway"}));
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Message) << "closing the dialog changes nothing";
    // The dialog now reports a chosen method, and only then is the day loaded again.
    dialogs->methodAnswer = true;
    runTask(presenter._changeMethod());
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Data);
    EXPECT_FALSE(presenter.offersMethodChange());
}

TEST_F(TodayPresenterTest, WithoutTimesTheTextsFallBack)
{
    fixture.preferences->remove("user_city");
    at(kThursday, QTime(10, 0));
    // With no day loaded the getters still return something to show: a dash for the name, general
    // phrases for the times, a zero countdown and an empty card list.
    EXPECT_EQ(presenter.nextNameText(), "—");
    EXPECT_EQ(presenter.beginsText(), "Waiting for your times");
    EXPECT_EQ(presenter.untilText(), "until the next prayer");
    EXPECT_EQ(presenter.eyebrowText(), "NEXT PRAYER");
    EXPECT_EQ(presenter.hmsText(), "00:00:00");
    EXPECT_FALSE(presenter.hasProgress());
    EXPECT_EQ(presenter.cards()->rowCount(), 0);
}

// Tromsø in December: the sun does not rise, yet the first run ends on Today
// with the day's times, and the page says which rule gave them.
TEST_F(TodayPresenterTest, TromsoInThePolarNightEndsOnTodayWithTimes)
{
    // Replaces the fixture's Colombo zone for this test, set before any date and time is built, so
    // that 9:00 is local time in Tromsø.
    ScopedTimeZone oslo("Europe/Oslo");
    fixture.preferences->setString("user_city", QString::fromUtf8("Tromsø"));
    fixture.preferences->setString("user_country", "Norway");
    // The day's times come from the real calculator instead of the fixture's own, since the rule
    // note and the missing sunrise depend on how it handles this latitude.
    fixture.dayOf = [](QDate date) {
        return PrayerTimeCalculator::calculatePrayerTimes(QString::fromUtf8("Tromsø"), date, 69.6496, 18.957, 3);
    };
    const QDate december(2026, 12, 15);
    fixture.startLoading(QDateTime(december, QTime(9, 0)));

    auto dialogs = std::make_shared<RecordingDesktopDialogs>();
    dialogs->cityAnswer = true;
    // The onboarding works on the same model the presenter gets later: it waits for the load, then
    // asks that model for the city and whether it has times.
    OnboardingModel::Services services;
    services.dialogs = dialogs;
    services.loadToday = [this]() { return fixture.model->loadAndWait(); };
    services.todayCity = [this]() { return fixture.model->city(); };
    services.todayHasTimes = [this]() { return !fixture.model->prayerSlots().isEmpty(); };
    OnboardingModel onboarding(services);
    runTask(onboarding._chooseCity());
    // Runs the event loop for up to two seconds, until either outcome is reached. Waiting for the
    // error as well ends a failed run at once, and the next expectation prints its text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return onboarding.setupStage() || !onboarding.error().isEmpty(); }, 2000));
    EXPECT_TRUE(onboarding.setupStage()) << onboarding.error().toStdString();
    EXPECT_EQ(onboarding.cityLine(), QString::fromUtf8("Tromsø."));

    presenter.setViewModel(fixture.model.get());
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Data);
    ASSERT_EQ(fixture.model->prayerSlots().size(), 5);
    EXPECT_EQ(presenter.ruleNote(), highLatitudeNote(kNearestLatitudeRule));
    EXPECT_EQ(presenter.nextNameText(), "Dhuhr");
    // The nearest latitude's sunrise is no event here: no sunrise is shown,
    // and the polar night's sky is no daylight one.
    for (const TodayFact &fact : presenter.factList())
        EXPECT_FALSE(fact.text.startsWith("Sunrise")) << fact.text.toStdString();
    EXPECT_FALSE(presenter.statusText().contains("sunrise")) << presenter.statusText().toStdString();
    // An ordinary morning before Dhuhr shows the "Dhuhr" scene, so this is where the polar night
    // has to differ.
    EXPECT_NE(presenter.sceneName(), "Dhuhr");
    EXPECT_NE(presenter.sceneName(), "Asr");

    // A day the sun rises and sets says nothing of the rule.
    fixture.start(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    // The times still come from the calculator, so the empty note is due to the March date and not
    // to a different source of times.
    presenter.setViewModel(fixture.model.get());
    EXPECT_EQ(presenter.pageState(), TodayPresenter::Data);
    EXPECT_TRUE(presenter.ruleNote().isEmpty());
}
