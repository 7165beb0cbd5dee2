#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "data/services/hijri_cache_service.h"
#include "fake_time.h"
#include "gate.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/desktop/services/calendar_day_sources.h"
#include "ui/features/desktop/view_models/day_panel_model.h"
#include "ui/features/desktop/view_models/desktop_calendar_model.h"

namespace {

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
        co_return forDate.value(date, hijri(5));
    }
    QCoro::Task<QMap<int, HijriDateInfo>> hijriForMonth(QDate first, QString) override
    {
        if (Gate *gate = gates.value(first)) {
            auto waiting = gate->wait();
            co_await waiting;
        }
        if (failing)
            throw std::runtime_error("backend down");
        co_return months.value(first);
    }

    QMap<QDate, HijriDateInfo> forDate;
    QMap<QDate, QMap<int, HijriDateInfo>> months;
    QMap<QDate, Gate *> gates;
    bool failing = false;
};

class CalendarModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("prefs.sqlite")));
        Preferences::setShared(preferences.get());
        preferences->setString(QStringLiteral("user_country"), QStringLiteral("Qatar"));
        preferences->setString(QStringLiteral("user_city"), QStringLiteral("Doha"));
        HijriCacheService::resetForTests();
    }
    void TearDown() override { Preferences::setShared(nullptr); }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    FakeTime time{QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
};

TEST_F(CalendarModelTest, HijriMonthIsGatheredFromTheMonthsAroundTheFocus)
{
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

TEST(CalendarTrim, StartsAtTheLastDayOneAndStopsAtTheFirstStepBack)
{
    const auto days = [](std::initializer_list<int> hijriDays) {
        QList<CalendarDay> list;
        QDate date(2026, 2, 16);
        for (const int d : hijriDays) {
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
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(hijriDays(DesktopCalendarModel::trimHijriMonth(reversed)), std::vector<int>({1, 2, 3}));
}

TEST_F(CalendarModelTest, FailuresSayWhatToDoAndKeepTheDays)
{
    auto source = std::make_shared<FakeHijriSource>();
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
    source->months.clear();
    runTask(model._load());
    EXPECT_EQ(model.error(), DesktopCalendarModel::kUnavailable);
    EXPECT_EQ(model.days().size(), 2);

    preferences->setString(QStringLiteral("user_country"), QStringLiteral("   "));
    runTask(model._load());
    EXPECT_EQ(model.error(), DesktopCalendarModel::kNoLocation);
}

TEST_F(CalendarModelTest, OnlyTheLastOfTwoQuickLoadsWrites)
{
    auto source = std::make_shared<FakeHijriSource>();
    Gate slow;
    source->gates[QDate(2026, 2, 1)] = &slow;
    source->months[QDate(2026, 2, 1)] = {{20, hijri(1, 8)}};
    source->months[QDate(2026, 4, 1)] = {{1, hijri(14, 10)}};
    DesktopCalendarModel model(source, time);
    model.setMode(DesktopCalendarModel::Mode::gregorian);
    model.setFocus(QDate(2026, 2, 10));
    model.load(); // waits at the gate
    model.setFocus(QDate(2026, 4, 10));
    runTask(model._load());
    EXPECT_EQ(model.days().first().date, QDate(2026, 4, 1));
    slow.open();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.days().first().date, QDate(2026, 4, 1));
    EXPECT_EQ(model.days().first().hijriDate->day, 14);
}

// Days of prayer times per date; a date may wait on a gate.
class FakeDaySource : public PrayerDaySource {
public:
    QCoro::Task<PrayerDayMap> fetchDay(QString, QString, QDate date) override
    {
        fetched.append(date);
        if (Gate *gate = gates.value(date)) {
            auto waiting = gate->wait();
            co_await waiting;
        }
        if (!days.contains(date))
            throw std::runtime_error("no day");
        co_return days.value(date);
    }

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

    panel.setDay(QDate(2026, 3, 5), QStringLiteral("Doha"), QStringLiteral("Qatar"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(source->fetched.isEmpty());
    EXPECT_FALSE(panel.hasTimes());
    EXPECT_FALSE(panel.failed());

    panel.setDay(QDate(2026, 3, 6), QStringLiteral("Doha"), QStringLiteral("Qatar"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.hasTimes());
    ASSERT_EQ(panel.times()->size(), 5);
    EXPECT_EQ(panel.times()->at(0), DayPanelModel::PrayerTime("Fajr", QDateTime(QDate(2026, 3, 6), QTime(4, 40))));
    EXPECT_EQ(panel.times()->at(4).first, "Isha");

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
    delete model;
    slow.open();
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
