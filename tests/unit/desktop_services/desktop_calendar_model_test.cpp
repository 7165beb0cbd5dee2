/*
 * Tests the calendar page's model and its day panel with fake sources and a fake clock. The model
 * asks a Hijri source for the Gregorian months it needs and turns them into days, cells and header
 * texts; the panel takes today's prayers from the today source and fetches other dates from a day
 * source. Gates hold chosen requests back, so a test can let a newer load finish first and check
 * that the older result is dropped. Loads are coroutines: a test either runs the task to its end
 * or pumps the event loop. Preferences and the Hijri cache are shared by the whole process, so the
 * fixture sets them up anew for each test.
 */
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/core/high_latitude_note.h"

#include "../prayer/scoped_time_zone.h"

#include <map>
#include <memory>

#include "data/services/hijri/hijri_cache_service.h"
#include "doha_preferences.h"
#include "fake_time.h"
#include "gate.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/desktop/services/calendar_day_sources.h"
#include "ui/features/desktop/services/today_prayer_source.h"
#include "ui/features/desktop/view_models/day_panel_model.h"
#include "ui/features/desktop/view_models/desktop_calendar_model.h"

namespace {

// The month name is Ramadan whatever `month` is, so tests built on this helper should check
// numbers and dates, not Hijri month names.
HijriDateInfo hijri(int day, int month = 9, int year = 1447)
{
    return {day, month, year, QStringLiteral("Ramadan")};
}

// Hijri months per Gregorian month, given by the test; a month may wait on a
// gate, and one may fail.
class FakeHijriSource : public HijriCalendarSource {
public:
    QCoro::Task<HijriDateInfo> hijriForDate(QDate date, QString) override
    {
        // A date with no entry counts as 5 Ramadan 1447, so a load in Hijri mode finds a focus
        // month without any setup.
        co_return forDate.value(date, hijri(5));
    }
    QCoro::Task<QMap<int, HijriDateInfo>> hijriForMonth(QDate first, QString) override
    {
        if (Gate *gate = gates.value(first)) {
            // Held in a local so that it lives in the coroutine's frame for as long as the request
            // is suspended.
            auto waiting = gate->wait();
            co_await waiting;
        }
        // Read after the gate, so a test can still decide the outcome while the request waits.
        if (failing)
            throw std::runtime_error("backend down");
        // A month with no entry gives an empty map and no exception. The model reports the two
        // differently: kUnavailable for no data, kTryAgain for a throw.
        co_return months.value(first);
    }

    QMap<QDate, HijriDateInfo> forDate;
    // The outer key is the first day of a Gregorian month, the inner one the day of that month.
    QMap<QDate, QMap<int, HijriDateInfo>> months;
    // Not owned: a gate has to live until the requests that wait on it are done.
    QMap<QDate, Gate *> gates;
    bool failing = false;
};

class CalendarModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Runs before any model is made, because a load reads the country and city from the
        // preferences.
        preferences = sharedDohaPreferences(folder);
        // Clears what an earlier test left in the process-wide cache, so the result does not
        // depend on test order.
        HijriCacheService::resetForTests();
    }
    // Members are destroyed after TearDown, so the shared pointer is cleared while `preferences`
    // still exists and never points to a dead object.
    void TearDown() override { Preferences::setShared(nullptr); }

    // Declared before `preferences` and so destroyed after it, which keeps the folder in place for
    // as long as the preferences exist.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    // Today is Thursday 5 March 2026, 16 Ramadan 1447, at ten in the morning.
    FakeTime time{QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
};

TEST_F(CalendarModelTest, HijriMonthIsGatheredFromTheMonthsAroundTheFocus)
{
    // No focus is set, so the model starts from the clock's date. Ramadan then takes 11 days from
    // February and 19 from March, which means two Gregorian months have to be joined to reach 30.
    DesktopCalendarModel model(std::make_shared<HijriCacheCalendarSource>(), time);
    runTask(model._load());
    ASSERT_FALSE(model.hasError()) << model.error().toStdString();
    EXPECT_FALSE(model.loading());
    ASSERT_TRUE(model.focusHijri().has_value());
    EXPECT_EQ(model.focusHijri()->month, 9);
    EXPECT_EQ(model.focusHijri()->year, 1447);
    ASSERT_EQ(model.days().size(), 30);
    EXPECT_EQ(model.days().first().date, QDate(2026, 2, 18));
    EXPECT_EQ(model.days().first().hijriDate->day, 1);
    EXPECT_EQ(model.days().last().date, QDate(2026, 3, 19));
    EXPECT_EQ(model.days().last().hijriDate->day, 30);
    EXPECT_EQ(model.country(), "Qatar");
    EXPECT_EQ(model.city(), "Doha");

    model.setMode(DesktopCalendarModel::Mode::gregorian);
    runTask(model._load());
    ASSERT_EQ(model.days().size(), 31);
    EXPECT_EQ(model.days().first().date, QDate(2026, 3, 1));
    EXPECT_FALSE(model.focusHijri().has_value());
}

// Trimming keeps one run of rising day numbers. In 1, 2, 3, 2, 4 the second 2 is not above the 3
// before it, so the run ends there and the later 4 is lost as well. Without a day 1 the run starts
// at the first day given.
TEST(CalendarTrim, StartsAtTheLastDayOneAndStopsAtTheFirstStepBack)
{
    const auto days = [](std::initializer_list<int> hijriDays) {
        QList<CalendarDay> list;
        QDate date(2026, 2, 16);
        for (const int d : hijriDays) {
            // Zero stands for a day without a Hijri date. The dates themselves run on without gaps
            // from 16 February, whatever the Hijri numbers do.
            list.append({date, d ? std::optional<HijriDateInfo>(hijri(d)) : std::nullopt});
            date = date.addDays(1);
        }
        return list;
    };
    const auto hijriDays = [](const QList<CalendarDay> &list) {
        std::vector<int> out;
        for (const auto &day : list)
            out.push_back(day.hijriDate ? day.hijriDate->day : 0);
        return out;
    };
    const struct {
        const char *name;
        QList<CalendarDay> in;
        std::vector<int> out;
    } cases[] = {
        {"repeated day one", days({1, 1, 2, 3}), {1, 2, 3}},
        {"goes back", days({1, 2, 3, 2, 4}), {1, 2, 3}},
        {"repeats a day", days({1, 2, 2, 3}), {1, 2}},
        {"missing date counts as zero", days({1, 2, 0, 4}), {1, 2}},
        {"no day one", days({28, 29, 30}), {28, 29, 30}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hijriDays(DesktopCalendarModel::trimHijriMonth(c.in)), c.out);
    }
    // Unsorted input is sorted by date first.
    QList<CalendarDay> reversed = days({1, 2, 3});
    // By list order the only day 1 now comes last, and starting there would leave a single day.
    // Sorting by date first brings all three back.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(hijriDays(DesktopCalendarModel::trimHijriMonth(reversed)), std::vector<int>({1, 2, 3}));
}

TEST_F(CalendarModelTest, FailuresSayWhatToDoAndKeepTheDays)
{
    auto source = std::make_shared<FakeHijriSource>();
    // Neither day is a day 1, so trimming has no start to cut to and both are kept. The checks
    // below need this known set of two to show that a failed load leaves it alone.
    source->months[QDate(2026, 3, 1)] = {{1, hijri(12)}, {2, hijri(13)}};
    DesktopCalendarModel model(source, time);
    runTask(model._load());
    ASSERT_EQ(model.days().size(), 2);

    source->failing = true;
    runTask(model._load());
    EXPECT_EQ(model.error(), DesktopCalendarModel::kTryAgain);
    EXPECT_EQ(model.days().size(), 2);
    EXPECT_FALSE(model.loading());

    source->failing = false;
    // The source now answers, but with empty months: a different error from a throw, and again the
    // old days stay.
    source->months.clear();
    runTask(model._load());
    EXPECT_EQ(model.error(), DesktopCalendarModel::kUnavailable);
    EXPECT_EQ(model.days().size(), 2);

    // A country of spaces alone counts as not set. The same model notices the change, so the
    // location is read at each load and not once at construction.
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("   "));
    runTask(model._load());
    EXPECT_EQ(model.error(), DesktopCalendarModel::kNoLocation);
}

TEST_F(CalendarModelTest, OnlyTheLastOfTwoQuickLoadsWrites)
{
    auto source = std::make_shared<FakeHijriSource>();
    Gate slow;
    source->gates[QDate(2026, 2, 1)] = &slow;
    // February needs data of its own. Otherwise a late write by the first load would have nothing
    // to show, and the test could pass without the load being dropped.
    source->months[QDate(2026, 2, 1)] = {{20, hijri(1, 8)}};
    source->months[QDate(2026, 4, 1)] = {{1, hijri(14, 10)}};
    DesktopCalendarModel model(source, time);
    model.setMode(DesktopCalendarModel::Mode::gregorian);
    model.setFocus(QDate(2026, 2, 10));
    model.load(); // waits at the gate
    model.setFocus(QDate(2026, 4, 10));
    // April finishes while February still waits, so the results are ready in the reverse of the
    // order they were asked for.
    runTask(model._load());
    EXPECT_EQ(model.days().first().date, QDate(2026, 4, 1));
    slow.open();
    // Lets the released February load run on. The checks after it are the real test: its result
    // must not replace April's.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.days().first().date, QDate(2026, 4, 1));
    EXPECT_EQ(model.days().first().hijriDate->day, 14);
}

// Days of prayer times per date; a date may wait on a gate.
class FakeDaySource : public PrayerDaySource {
public:
    QCoro::Task<PrayerDayMap> fetchDay(QString, QString, QDate date) override
    {
        // Noted before the wait and the throw, so held and failing requests are counted too.
        fetched.append(date);
        if (Gate *gate = gates.value(date)) {
            auto waiting = gate->wait();
            co_await waiting;
        }
        if (!days.contains(date))
            throw std::runtime_error("no day");
        co_return days.value(date);
    }

    // Builds one day's times as ISO date-times. An `isha` with a colon is a clock time and gets
    // the date in front; one without goes in as it stands, which is how "late" becomes a malformed
    // entry.
    static PrayerDayMap day(const QString &date, const QString &isha = QStringLiteral("19:30"))
    {
        PrayerDayMap map;
        map.insert(QStringLiteral("fajr"), date + QStringLiteral("T04:40"));
        map.insert(QStringLiteral("sunrise"), date + QStringLiteral("T05:55"));
        map.insert(QStringLiteral("dhuhr"), date + QStringLiteral("T11:50"));
        map.insert(QStringLiteral("asr"), date + QStringLiteral("T15:10"));
        map.insert(QStringLiteral("maghrib"), date + QStringLiteral("T17:45"));
        map.insert(QStringLiteral("isha"), isha.contains(QLatin1Char(':')) ? date + QStringLiteral("T") + isha : isha);
        return map;
    }

    QList<QDate> fetched;
    QMap<QDate, PrayerDayMap> days;
    QMap<QDate, Gate *> gates;
};

TEST_F(CalendarModelTest, DayPanelFetchesOtherDaysOnly)
{
    auto source = std::make_shared<FakeDaySource>();
    source->days[QDate(2026, 3, 6)] = FakeDaySource::day(QStringLiteral("2026-03-06"));
    source->days[QDate(2026, 3, 7)] = FakeDaySource::day(QStringLiteral("2026-03-07"), QStringLiteral("late"));
    DayPanelModel panel(source, time);

    // 5 March is the fake clock's today, so the panel leaves its times to the Today view: nothing
    // is fetched, and having no times is not a failure.
    panel.setDay(QDate(2026, 3, 5), QStringLiteral("Doha"), QStringLiteral("Qatar"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(source->fetched.isEmpty());
    EXPECT_FALSE(panel.hasTimes());
    EXPECT_FALSE(panel.failed());

    panel.setDay(QDate(2026, 3, 6), QStringLiteral("Doha"), QStringLiteral("Qatar"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.hasTimes());
    // The map holds six entries, but sunrise is not a prayer and is left out.
    ASSERT_EQ(panel.times()->size(), 5);
    EXPECT_EQ(panel.times()->at(0), DayPanelModel::PrayerTime("Fajr", QDateTime(QDate(2026, 3, 6), QTime(4, 40))));
    EXPECT_EQ(panel.times()->at(4).first, "Isha");
    EXPECT_TRUE(panel.ruleNote().isEmpty());

    // A day whose twilight lasts all night says which rule gave its times,
    // and its Isha after midnight keeps its date.
    PrayerDayMap allNight = FakeDaySource::day(QStringLiteral("2026-03-09"));
    // Set directly, because the helper would put 9 March in front of the time and the case needs
    // Isha on the 10th.
    allNight.insert(QStringLiteral("isha"), QStringLiteral("2026-03-10T01:02"));
    allNight.insert(kHighLatitudeRuleKey, kMiddleOfTheNightRule);
    source->days[QDate(2026, 3, 9)] = allNight;
    panel.setDay(QDate(2026, 3, 9), QStringLiteral("Doha"), QStringLiteral("Qatar"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.hasTimes());
    EXPECT_EQ(panel.ruleNote(), highLatitudeNote(kMiddleOfTheNightRule));
    EXPECT_EQ(panel.times()->at(4).second, QDateTime(QDate(2026, 3, 10), QTime(1, 2)));
    panel.setDay(QDate(2026, 3, 6), QStringLiteral("Doha"), QStringLiteral("Qatar"));
    QCoreApplication::processEvents();
    // Cut back to one known entry, so a repeated fetch would show up as a second.
    source->fetched = {QDate(2026, 3, 6)};

    // The same date again does not reload.
    panel.setDay(QDate(2026, 3, 6), QStringLiteral("Doha"), QStringLiteral("Qatar"));
    EXPECT_EQ(source->fetched.size(), 1);

    // A malformed time or a failing fetch marks the panel failed.
    for (const QDate date : {QDate(2026, 3, 7), QDate(2026, 3, 8)}) {
        panel.setDay(date, QStringLiteral("Doha"), QStringLiteral("Qatar"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel.failed());
        EXPECT_FALSE(panel.hasTimes());
    }
}

TEST_F(CalendarModelTest, DayPanelDropsAnEarlierSlowLoad)
{
    auto source = std::make_shared<FakeDaySource>();
    Gate slow;
    // The gated day has valid times, so a late write would be seen as times dated 6 March.
    source->gates[QDate(2026, 3, 6)] = &slow;
    source->days[QDate(2026, 3, 6)] = FakeDaySource::day(QStringLiteral("2026-03-06"));
    source->days[QDate(2026, 3, 9)] = FakeDaySource::day(QStringLiteral("2026-03-09"));
    DayPanelModel panel(source, time);
    panel.setDay(QDate(2026, 3, 6), {}, QStringLiteral("Qatar"));
    panel.setDay(QDate(2026, 3, 9), {}, QStringLiteral("Qatar"));
    QCoreApplication::processEvents();
    slow.open();
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.hasTimes());
    EXPECT_EQ(panel.times()->at(0).second.date(), QDate(2026, 3, 9));
}

TEST_F(CalendarModelTest, APageClosedWhileLoadingIsLeftAlone)
{
    auto source = std::make_shared<FakeHijriSource>();
    Gate slow;
    source->gates[QDate(2026, 3, 1)] = &slow;
    auto *model = new DesktopCalendarModel(source, time);
    model->setMode(DesktopCalendarModel::Mode::gregorian);
    model->load();
    // The load is suspended at the gate when its model goes away. Opening the gate resumes it, and
    // the test passes if that does not crash, so there is no value to compare.
    delete model;
    slow.open();
    QCoreApplication::processEvents();
    SUCCEED();
}

// Today's prayers as the Today view would give them.
class FakeTodaySource : public TodayPrayerSource {
public:
    QList<PrayerSlot> prayerSlots() const override { return prayers; }
    std::optional<QString> currentPrayer() const override { return current; }
    // Announces the change as it makes it. Editing `prayers` directly tells nobody, so a test has
    // to emit changed() itself.
    void setCurrent(std::optional<QString> prayer)
    {
        current = std::move(prayer);
        emit changed();
    }

    QList<PrayerSlot> prayers;
    std::optional<QString> current;
};

// The calendar page's model as the page makes it, over the Umm al-Qura
// months, fake prayer days and today, on a fake clock.
class CalendarPageTest : public CalendarModelTest {
protected:
    void SetUp() override
    {
        CalendarModelTest::SetUp();
        const QDate today = time.now().date();
        for (const auto &[name, hour] : {std::pair{"Fajr", 4}, {"Dhuhr", 11}, {"Asr", 15}, {"Maghrib", 17}, {"Isha", 19}})
            todaySource.prayers.append({QString::fromLatin1(name), QDateTime(today, QTime(hour, 45)), false});
        days = std::make_shared<FakeDaySource>();
        for (int d = 1; d <= 31; ++d) {
            const QDate date(2026, 3, d);
            // The 8th is left out on purpose: fetching it throws, which gives the tests a day
            // whose times cannot be had.
            if (d != 8)
                days->days[date] = FakeDaySource::day(date.toString(Qt::ISODate));
        }
    }

    std::unique_ptr<DesktopCalendarModel> makeModel(std::shared_ptr<HijriCalendarSource> hijri = nullptr)
    {
        DesktopCalendarModel::Services services;
        // Without a source of its own a test gets the real Hijri calendar, which the expected
        // month names and dates rely on.
        services.hijri = hijri ? std::move(hijri) : std::make_shared<HijriCacheCalendarSource>();
        services.prayerDays = days;
        // One object is both clock and timer service, so moving the time also fires the timers
        // that fall due. The model holds plain pointers to fixture members and must be destroyed
        // before them.
        services.clock = &time;
        services.timers = &time;
        services.today = &todaySource;
        return std::make_unique<DesktopCalendarModel>(services);
    }

    // Lets the loads the model started run to their end.
    static void settle(const DesktopCalendarModel &model)
    {
        // The limit of 200 passes turns a load that never ends into a failed check instead of a
        // hang. The extra pass afterwards serves work that the last one posted.
        for (int i = 0; i < 200 && model.loading(); ++i)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    static QStringList rowTexts(const DayPanelModel &panel)
    {
        QStringList out;
        for (const CalendarPrayerRow &row : panel.rows())
            out << row.label + " " + row.time + (row.current ? " *" : "");
        return out;
    }

    // Null if the shown month lacks the date. The pointer leads into the model's cells, so ask
    // again after a change instead of keeping it; the const_cast is there because cells() cannot
    // be called on a const model.
    static const CalendarCell *cellOn(const DesktopCalendarModel &model, QDate date)
    {
        for (const CalendarCell &cell : const_cast<DesktopCalendarModel &>(model).cells()->cells())
            if (cell.kind == CalendarCell::Kind::day && cell.date == date)
                return &cell;
        return nullptr;
    }

    // Pins local time, so the clock times and midnights below are the same on any machine.
    ScopedTimeZone zone{"Asia/Qatar"};
    FakeTodaySource todaySource;
    std::shared_ptr<FakeDaySource> days;
};

TEST_F(CalendarPageTest, HeaderTextsFollowTheModeAndTheLoadedMonth)
{
    auto model = makeModel();
    EXPECT_EQ(model->_title(), "Hijri calendar");
    EXPECT_EQ(model->_subtitle(), "A different way to mark the passing days.");
    EXPECT_EQ(model->ornamentYear(), "");

    model->load();
    settle(*model);
    EXPECT_EQ(model->eyebrow(), "Hijri calendar");
    EXPECT_EQ(model->_title(), "Ramadan");
    EXPECT_EQ(model->_subtitle(), "18 February \u2013 19 March 2026 · 30 days");
    EXPECT_EQ(model->ornamentYear(), "1447");
    EXPECT_EQ(model->ornamentArabic(), "رمضان");

    model->setMode(DesktopCalendarModel::Mode::gregorian);
    settle(*model);
    EXPECT_EQ(model->eyebrow(), "Gregorian calendar");
    EXPECT_EQ(model->_title(), "March");
    // Both names even when the month is the same at both ends.
    EXPECT_EQ(model->_subtitle(), "Ramadan \u2013 Shawwal 1447 AH");
    EXPECT_EQ(model->ornamentYear(), "2026");
    EXPECT_EQ(model->ornamentArabic(), "");
}

TEST_F(CalendarPageTest, ModeSwitchAnchorsOnTheSelectedDayAndTodayBringsEverythingBack)
{
    auto model = makeModel();
    model->load();
    settle(*model);
    // 20 February is 3 Ramadan: in the shown Hijri month, but in another Gregorian month than
    // today. That makes it visible which of the two a mode switch follows.
    model->select(QDate(2026, 2, 20));
    EXPECT_EQ(model->panel()->date(), QDate(2026, 2, 20));
    // Dates outside the shown month and invalid ones are refused.
    model->select(QDate(2026, 4, 2));
    model->select(QDate());
    model->selectCell(0); // a leading blank
    model->selectCell(500);
    EXPECT_EQ(model->selected(), QDate(2026, 2, 20));

    // Switching the mode starts the load by itself. It opens February, the month of the selected
    // day, and not March, the month of today.
    model->setMode(DesktopCalendarModel::Mode::gregorian);
    settle(*model);
    EXPECT_EQ(model->days().first().date, QDate(2026, 2, 1));
    EXPECT_EQ(model->dayCount(), 28);
    EXPECT_EQ(model->_subtitle(), "Shaʿban \u2013 Ramadan 1447 AH");

    // The same mode again, or a mode number out of range, does nothing.
    const int loads = model->loadGeneration();
    model->setMode(DesktopCalendarModel::Mode::gregorian);
    model->setMode(7);
    model->step(0);
    model->step(2);
    EXPECT_EQ(model->loadGeneration(), loads);

    model->setMode(0);
    settle(*model);
    // Two steps from month 9 reach month 11. The selection stays on 20 February although that day
    // is no longer shown, so the panel falls back to the first day of the shown month.
    for (const int delta : {1, 1}) {
        model->step(delta);
        settle(*model);
    }
    EXPECT_EQ(model->_title(), "Dhu al-Qaʿdah");
    EXPECT_EQ(model->selected(), QDate(2026, 2, 20));
    EXPECT_EQ(model->panel()->date(), model->days().first().date);
    EXPECT_EQ(model->panel()->hijriDay(), "1");

    model->goToday();
    settle(*model);
    EXPECT_EQ(model->_title(), "Ramadan");
    EXPECT_EQ(model->selected(), QDate(2026, 3, 5));
    EXPECT_EQ(model->panel()->date(), QDate(2026, 3, 5));
    EXPECT_EQ(model->mode(), DesktopCalendarModel::Mode::hijri);

    // Stepping back from day 1 lands in the previous Hijri month.
    model->step(-1);
    settle(*model);
    EXPECT_EQ(model->_title(), "Shaʿban");
}

TEST_F(CalendarPageTest, StepsForwardFromDhulHijjahIntoMuharramOfTheNextYear)
{
    // Replaced before the model is made, because the model takes its first date from this clock
    // and sets its timers on it. 1 June falls in the Hijri month that began on 18 May.
    time = FakeTime(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    auto model = makeModel();
    model->load();
    settle(*model);
    ASSERT_EQ(model->_title(), "Dhu al-Hijjah");
    EXPECT_EQ(model->ornamentYear(), "1447");
    model->step(1);
    settle(*model);
    EXPECT_EQ(model->_title(), "Muharram");
    // Going from month 12 to month 1 has to move the year on as well.
    EXPECT_EQ(model->ornamentYear(), "1448");
}

TEST_F(CalendarPageTest, QuickStepsShowOnlyTheLastMonth)
{
    auto source = std::make_shared<FakeHijriSource>();
    Gate slow;
    source->gates[QDate(2026, 4, 1)] = &slow;
    source->months[QDate(2026, 4, 1)] = {{1, hijri(13, 10)}};
    source->months[QDate(2026, 5, 1)] = {{1, hijri(14, 11)}};
    auto model = makeModel(source);
    model->setMode(DesktopCalendarModel::Mode::gregorian);
    settle(*model);
    // The second step counts from April although its days never arrived, so steps follow the focus
    // and not the month on show.
    model->step(1); // April waits at the gate
    model->step(1);
    settle(*model);
    slow.open();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->_title(), "May");
    EXPECT_EQ(model->days().first().date, QDate(2026, 5, 1));
    // The dropped April load must not leave the model marked as loading either.
    EXPECT_FALSE(model->loading());
}

TEST_F(CalendarPageTest, PanelShowsTodayFromTheTodayViewAndFetchesOtherDays)
{
    auto model = makeModel();
    model->load();
    settle(*model);
    DayPanelModel &panel = *model->panel();
    EXPECT_EQ(panel.eyebrow(), "THURSDAY · TODAY");
    EXPECT_EQ(panel.timesNote(), "");
    // Between sunrise and Dhuhr the Today view has no current prayer.
    EXPECT_EQ(rowTexts(panel), QStringList({"Fajr 4:45 AM", "Dhuhr 11:45 AM", "Asr 3:45 PM", "Maghrib 5:45 PM",
                                            "Isha 7:45 PM"}));
    // The Today view ticks every second; the panel tells only what changed.
    int notices = 0;
    QObject::connect(&panel, &DayPanelModel::changed, [&] { ++notices; });
    emit todaySource.changed();
    emit todaySource.changed();
    // Two signals with the same data give one notice between them; the change of current prayer
    // then brings the second.
    EXPECT_EQ(notices, 1);
    todaySource.setCurrent(QStringLiteral("Maghrib"));
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(rowTexts(panel).at(3), "Maghrib 5:45 PM *");
    EXPECT_EQ(panel.rows().size(), 5);
    // The rows above came from the today source alone.
    EXPECT_TRUE(days->fetched.isEmpty());

    // Friday 17 Ramadan, held back: "Loading…", then its times with Jummah.
    Gate slow;
    days->gates[QDate(2026, 3, 6)] = &slow;
    model->select(QDate(2026, 3, 6));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.timesNote(), "Loading…");
    EXPECT_TRUE(panel.rows().isEmpty());
    slow.open();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.timesNote(), "");
    // The times now come from the day source, and Dhuhr is called Jummah because 6 March is a
    // Friday.
    EXPECT_EQ(rowTexts(panel), QStringList({"Fajr 4:40 AM", "Jummah 11:50 AM", "Asr 3:10 PM", "Maghrib 5:45 PM",
                                            "Isha 7:30 PM"}));
    EXPECT_EQ(panel.eyebrow(), "FRIDAY");
    EXPECT_EQ(panel.hijriDay(), "17");
    EXPECT_EQ(panel.hijriMonth(), "Ramadan");
    EXPECT_EQ(panel.gregorianLine(), "6 March 2026 · 1447 AH");
    EXPECT_EQ(panel.arabicDate(), "١٧ رمضان ١٤٤٧");
    EXPECT_EQ(panel.eventsHeading(), "THIS MONTH");
    EXPECT_EQ(panel.events().size(), 4);
    EXPECT_EQ(panel.closingNote(), "Calculated for Qatar. Local moon sighting may shift a date by one day.");

    // A day whose times cannot be had.
    model->select(QDate(2026, 3, 8));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.timesNote(), "Times unavailable for this day.");
    EXPECT_TRUE(panel.rows().isEmpty());
    EXPECT_EQ(panel.eyebrow(), "SUNDAY");
}

TEST_F(CalendarPageTest, TodayMovesAtMidnightAndAfterAClockJumpWithoutReloadingTheMonth)
{
    auto model = makeModel();
    model->load();
    settle(*model);
    const int loads = model->loadGeneration();
    ASSERT_TRUE(cellOn(*model, QDate(2026, 3, 5))->today);

    // The timer due at midnight fires inside advance(), so the cells can be checked without
    // pumping events. They are looked up again each time, as the update may replace them.
    time.advance(std::chrono::hours(14)); // 00:00 on Friday 6 March
    EXPECT_FALSE(cellOn(*model, QDate(2026, 3, 5))->today);
    EXPECT_EQ(cellOn(*model, QDate(2026, 3, 5))->numberColor, "text2");
    const CalendarCell *friday = cellOn(*model, QDate(2026, 3, 6));
    EXPECT_TRUE(friday->today);
    EXPECT_EQ(friday->tags, QStringList({"Today", "Battle of Badr", "Jumuʿah"}));
    EXPECT_EQ(friday->chipText, "Today");
    // The selected day stopped being today: its times are fetched now.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->panel()->eyebrow(), "THURSDAY");
    // Just the one fetch: 5 March is still selected and the today source no longer covers it. The
    // new today is not selected, so nothing is asked for it.
    EXPECT_EQ(days->fetched, QList<QDate>({QDate(2026, 3, 5)}));
    EXPECT_EQ(model->panel()->rows().size(), 5);

    // The machine slept for two days: the late timer brings today along.
    time.jump(std::chrono::hours(50));
    EXPECT_TRUE(cellOn(*model, QDate(2026, 3, 8))->today);
    EXPECT_FALSE(cellOn(*model, QDate(2026, 3, 6))->today);
    EXPECT_EQ(model->loadGeneration(), loads);
    // After firing late the timer is set again exactly once; none is lost and none piles up.
    EXPECT_EQ(time.pendingTimers(), 1);
}

} // namespace

