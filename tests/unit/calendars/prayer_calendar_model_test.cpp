/*
 * Checks the prayer calendar model: the times and current entry of the selected day, failed and
 * late loads, the pill that leads back to today, completion marks and rest days. The fixture's
 * loaders note each request, may wait at a gate, and answer from its fields. makeModel() starts
 * the model on the clock's day and settles it, so fields meant for the first loads are set
 * beforehand; answers to later selections are seen after settling again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "calendar_test_support.h"
#include "gate.h"
#include "ui/features/calendars/view_models/prayer_calendar_model.h"

namespace {

const QDate kTuesday(2026, 3, 3);

// The page's outside world: a clock, days answered at once or held at a
// gate, marks per day, rest days.
class PrayerCalendarTest : public testing::Test {
protected:
    std::unique_ptr<PrayerCalendarModel> makeModel()
    {
        PrayerCalendarServices services;
        services.now = [this]() { return now; };
        services.loadDay = [this](QDate date) -> QCoro::Task<PrayerDayMap> {
            dayRequests << date;
            // The gate is looked up as the request begins; a day without one is answered straight
            // away.
            if (auto gate = dayGates.find(date); gate != dayGates.end()) {
                // The pointer stays good only while the map keeps this gate, so a test must not
                // erase or replace it during the wait.
                Gate *held = gate->second.get();
                co_await held->wait();
            }
            const auto found = days.find(date);
            // A day without a row makes the task throw to whoever awaits it, which is how the
            // tests bring about a failed load. The row is looked up after the wait, so it counts
            // as it stands when the gate opens.
            if (found == days.end())
                throw std::runtime_error("no row");
            const PrayerDayMap answer = found->second;
            co_return answer;
        };
        services.completionForDate = [this](QDate date) -> QCoro::Task<QMap<QString, bool>> {
            markRequests << date;
            if (holdMarks)
                co_await marksGate.wait();
            // The same answer for every date, so one opacity fits whichever past day's marks have
            // loaded.
            co_return QMap<QString, bool>{{"fajr", true}, {"dhuhr", false}};
        };
        services.restDays = [this]() -> QCoro::Task<QList<QDate>> {
            const QList<QDate> answer = restDays;
            co_return answer;
        };
        auto model = std::make_unique<PrayerCalendarModel>(std::move(services));
        model->start();
        settleLoads();
        return model;
    }

    static QStringList names(const QVariantList &rows)
    {
        QStringList out;
        for (const QVariant &row : rows)
            out << row.toMap().value("name").toString();
        return out;
    }
    // Gives the first row flagged as current, or a null string when there is none, which equals
    // the empty text the tests expect.
    static QString currentName(const QVariantList &rows)
    {
        for (const QVariant &row : rows)
            if (row.toMap().value("current").toBool())
                return row.toMap().value("name").toString();
        return {};
    }

    QDateTime now{kTuesday, QTime(7, 0)};
    std::map<QDate, PrayerDayMap> days{{kTuesday, localDay(kTuesday)}};
    std::map<QDate, std::unique_ptr<Gate>> dayGates;
    QList<QDate> dayRequests;
    QList<QDate> markRequests;
    bool holdMarks = false;
    Gate marksGate;
    QList<QDate> restDays;
};

TEST_F(PrayerCalendarTest, TodaysCurrentEntryIsTheLastTimeAlreadyPassed)
{
    // The day's times are 5:04, 6:20, 12:25, 15:40, 18:30 and 19:45. At 4:00 none has passed, so
    // nothing is current. In the last row Dhuhr is no readable time and is passed over, which
    // leaves Sunrise as the latest one at 13:00.
    const struct {
        QTime now;
        QString dhuhr; // empty: a normal time
        const char *current;
    } cases[] = {
        {{4, 0}, {}, ""},
        {{5, 10}, {}, "Fajr"},
        {{7, 0}, {}, "Sunrise"},
        {{13, 0}, {}, "Dhuhr"},
        {{23, 0}, {}, "Isha"},
        {{13, 0}, "after noon", "Sunrise"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        // The clock and the day's row are set before the model is made, because it loads today as
        // it starts.
        now = QDateTime(kTuesday, c.now);
        days[kTuesday] = localDay(kTuesday, c.dhuhr);
        const auto model = makeModel();
        ASSERT_EQ(model->dayState(), PrayerCalendarModel::Times);
        const QVariantList rows = model->rows();
        EXPECT_EQ(currentName(rows), c.current);
        EXPECT_EQ(rows[0].toMap().value("time"), "5:04 AM");
        EXPECT_EQ(rows[2].toMap().value("time"), c.dhuhr.isEmpty() ? "12:25 PM" : c.dhuhr) << "shown as stored";
    }
}

TEST_F(PrayerCalendarTest, AnotherDayHasNoCurrentEntryAndFridaysDhuhrIsJummah)
{
    const QDate friday(2026, 3, 6);
    days[friday] = localDay(friday);
    const auto model = makeModel();
    EXPECT_EQ(model->hijriText(), "14 Ramadan 1447 AH");
    model->selectDay(friday.startOfDay());
    settleLoads();
    const QVariantList rows = model->rows();
    EXPECT_EQ(names(rows), (QStringList{"Fajr", "Sunrise", "Jummah", "Asr", "Maghrib", "Isha"}));
    // At 7:00 on the clock, Friday's Fajr and Sunrise would count as passed by their hour alone;
    // an empty name shows that the date matters too.
    EXPECT_EQ(currentName(rows), "");
    EXPECT_FALSE(model->selectedIsToday());
    EXPECT_EQ(model->dayTitle(), "Friday, 6 March 2026");
}

TEST_F(PrayerCalendarTest, AFailedDayShowsTheErrorAndAnotherDayTriesAgain)
{
    days.erase(kTuesday);
    const auto model = makeModel();
    EXPECT_EQ(model->dayState(), PrayerCalendarModel::Failed);
    EXPECT_EQ(model->errorText(), "Prayer times not available for this date");

    const QDate next(2026, 3, 2);
    days[next] = localDay(next);
    model->selectDay(next.startOfDay());
    settleLoads();
    EXPECT_EQ(model->dayState(), PrayerCalendarModel::Times);
    EXPECT_EQ(model->errorText(), "");
}

TEST_F(PrayerCalendarTest, AnAnswerForADayNoLongerSelectedIsDropped)
{
    const QDate first(2026, 3, 1);
    const QDate second(2026, 3, 2);
    // The odd Dhuhr of 11:11 tells the two days apart: it would show in place of 12:25 if the
    // first day's answer were taken.
    days[first] = localDay(first, first.toString(Qt::ISODate) + "T11:11");
    days[second] = localDay(second);
    dayGates[first] = std::make_unique<Gate>();
    dayGates[second] = std::make_unique<Gate>();
    const auto model = makeModel();

    model->selectDay(first.startOfDay());
    model->selectDay(second.startOfDay());
    // The gates open in the reverse order of the selections, so the outdated answer arrives last,
    // when it could overwrite the right one.
    dayGates[second]->open();
    settleLoads();
    dayGates[first]->open();
    settleLoads();
    EXPECT_EQ(model->dayState(), PrayerCalendarModel::Times);
    EXPECT_EQ(model->rows()[2].toMap().value("time"), "12:25 PM") << "the second day's times";
    EXPECT_EQ(model->dayKey(), "2026-03-02");
}

TEST_F(PrayerCalendarTest, TheMonthPillHidesOnlyOnTodayInTheCurrentMonth)
{
    const auto model = makeModel();
    EXPECT_FALSE(model->showMonthToday());
    const QVariantList todays = model->rows();

    model->changeMonth(1);
    EXPECT_TRUE(model->showMonthToday());
    EXPECT_EQ(model->monthTitle(), "April 2026");
    EXPECT_EQ(model->rows(), todays) << "moving a month keeps the selected day's times";
    EXPECT_EQ(model->dayKey(), "2026-03-03");

    model->changeMonth(-1);
    EXPECT_FALSE(model->showMonthToday());
    // 1 March 2026 is a Sunday, so six blanks come first and the 2nd sits in cell 7.
    model->selectCell(MonthGridLayout::leadingBlanks({2026, 3, 1}) + 1); // the 2nd
    EXPECT_TRUE(model->showMonthToday());
    // Now both the month and the selected day are away from today, and goToday() has to bring back
    // both.
    model->changeMonth(-1);
    model->goToday();
    settleLoads();
    EXPECT_FALSE(model->showMonthToday());
    EXPECT_EQ(model->focusedMonth(), QDate(2026, 3, 1));
    EXPECT_TRUE(model->selectedIsToday());
}

TEST_F(PrayerCalendarTest, MarksLoadOncePerMonthChangeUpToTodayAndStayForReturns)
{
    const auto model = makeModel();
    // Only the days up to the clock's date are asked for, here three of March's 31.
    EXPECT_EQ(markRequests, (QList<QDate>{{2026, 3, 1}, {2026, 3, 2}, {2026, 3, 3}}));
    EXPECT_NEAR(model->grid()->barOpacity({2026, 3, 2}), 0.48, 1e-9);

    markRequests.clear();
    model->changeMonth(1);
    EXPECT_TRUE(markRequests.isEmpty()) << "a future month asks nothing";

    holdMarks = true;
    // Two months back from April is February 2026, whose 28 days have all passed, so each one is
    // asked for.
    model->changeMonth(-2);
    EXPECT_EQ(markRequests.size(), 28) << "requests go out together, before any answers";
    model->changeMonth(1);
    // March's marks from the first load are kept, so the bar is there although the new requests
    // still wait at the closed gate.
    EXPECT_NEAR(model->grid()->barOpacity({2026, 3, 2}), 0.48, 1e-9) << "marks show at once while they reload";
    marksGate.open();
    settleLoads();
    // February's answers arrive after the page has gone back to March, and they are still kept.
    EXPECT_NEAR(model->grid()->barOpacity({2026, 2, 27}), 0.48, 1e-9);
}

TEST_F(PrayerCalendarTest, RestDaysTintTheGridAndMarkTheDay)
{
    // Today is among the rest days so that the day selected at the start is one; the other is
    // checked through the grid without being selected.
    restDays = {kTuesday, {2026, 3, 1}};
    const auto model = makeModel();
    EXPECT_TRUE(model->selectedIsRestDay());
    EXPECT_EQ(model->grid()->lookOf({2026, 3, 1}), PrayerMonthGridModel::Look::Rest);
    model->selectDay(QDate(2026, 3, 2).startOfDay());
    // Checked without settling: the rest days are already held, and the answer does not wait for
    // the day's times, which have no row here.
    EXPECT_FALSE(model->selectedIsRestDay());
}

} // namespace
