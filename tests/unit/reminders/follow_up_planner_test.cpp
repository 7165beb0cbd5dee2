/*
 * Checks which follow-up is chosen for a prayer window, a delay and a list of busy blocks, and how
 * the chosen alert is worded. The planner's alert goes straight into the message builder, so a row
 * of the main table pins the kind, the times and the English text together. Inputs that must give
 * no alert have a table of their own, and the last test builds its alert by hand to reach the
 * wording at the window's edge. The times lie on one fixed day, and the fixture sets the time zone
 * for each test.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <optional>

#include "../prayer/scoped_time_zone.h"
#include "domain/use_cases/follow_up_message_builder.h"
#include "domain/use_cases/follow_up_planner.h"

namespace {

const QDate kDay(2025, 3, 13);

// No time spec is given, so Qt makes this a local time. The seconds serve the case that ends one
// second short of ten minutes.
QDateTime todayAt(int hour, int minute, int second = 0)
{
    return QDateTime(kDay, QTime(hour, minute, second));
}

BusyBlock busy(QDateTime start, QDateTime end)
{
    return {std::move(start), std::move(end)};
}

// Dhuhr from 12:00 to 15:00 with a delay of 15 minutes: the earliest
// follow-up is at 12:15.
const PrayerWindow kDhuhr{todayAt(12, 0), todayAt(15, 0)};

// The delay counts from the window's start: 15 on a window that opens at 12:00 makes 12:15 the
// earliest follow-up.
FollowUpPlanner plannerWithDelay(int minutes)
{
    FollowUpPlanner planner;
    planner.delay = std::chrono::minutes(minutes);
    return planner;
}

struct DhuhrCase {
    const char *name;
    QList<BusyBlock> busy;
    FollowUpKind kind;
    QDateTime time;
    // The end of the free time the alert speaks of: the next block's start, or the window's end
    // when a free slot has no block after it. It is null for a soft reminder and when there is no
    // free slot.
    std::optional<QDateTime> busyAt;
    const char *title;
    const char *body;
};

class FollowUpPlannerTest : public testing::Test {
protected:
    // Far from UTC and without daylight saving, so local and UTC texts differ.
    ScopedTimeZone zone{"Asia/Colombo"};
};

} // namespace

// The kind depends on the first gap of at least ten minutes from 12:15 on. With a block from 12:20
// to 12:50 the first gap is five minutes and is passed over, so the alert moves to 12:50, where 40
// minutes are free until 13:30.
TEST_F(FollowUpPlannerTest, DhuhrFollowUpsAroundBusyTime)
{
    // Blocks may come unsorted, nested or touching. 12:15 to 13:00 and 13:00 to 14:55 act as one
    // block and leave five minutes, too few for a slot, so the alert stays at 12:15. A block that
    // starts at 15:00, just as the window ends, does not count as busy.
    const DhuhrCase cases[] = {
        {"no busy time", {}, FollowUpKind::softReminder, todayAt(12, 15), std::nullopt, "Have you prayed Dhuhr?",
         "Dhuhr is still open until 3:00 PM. A good moment to pray."},
        {"free until a meeting", {busy(todayAt(12, 40), todayAt(13, 0))}, FollowUpKind::freeUntilBusy, todayAt(12, 15), todayAt(12, 40),
         "Pray Dhuhr now", "You're free until 12:40 PM, then busy. Now is your best time to pray Dhuhr."},
        {"busy from the window's start", {busy(todayAt(12, 0), todayAt(13, 0))}, FollowUpKind::nextFreeSlot, todayAt(13, 0),
         todayAt(15, 0), "A free slot for Dhuhr", "You're free now. Dhuhr ends at 3:00 PM, so pray before then."},
        {"a five-minute gap is too short",
         {busy(todayAt(12, 20), todayAt(12, 50)), busy(todayAt(13, 30), todayAt(15, 30))},
         FollowUpKind::nextFreeSlot,
         todayAt(12, 50),
         todayAt(13, 30),
         "A free slot for Dhuhr",
         "You're free now until 1:30 PM. A good time to pray Dhuhr before 3:00 PM."},
        {"a gap of exactly ten minutes counts", {busy(todayAt(12, 25), todayAt(12, 30))}, FollowUpKind::freeUntilBusy,
         todayAt(12, 15), todayAt(12, 25), "Pray Dhuhr now",
         "You're free until 12:25 PM, then busy. Now is your best time to pray Dhuhr."},
        {"a gap one second short does not", {busy(todayAt(12, 24, 59), todayAt(12, 30))}, FollowUpKind::nextFreeSlot,
         todayAt(12, 30), todayAt(15, 0), "A free slot for Dhuhr",
         "You're free now. Dhuhr ends at 3:00 PM, so pray before then."},
        {"an overlapped block keeps the later end",
         {busy(todayAt(12, 15), todayAt(14, 30)), busy(todayAt(13, 0), todayAt(13, 30))},
         FollowUpKind::nextFreeSlot,
         todayAt(14, 30),
         todayAt(15, 0),
         "A free slot for Dhuhr",
         "You're free now. Dhuhr ends at 3:00 PM, so pray before then."},
        {"touching blocks leave too little",
         {busy(todayAt(13, 0), todayAt(14, 55)), busy(todayAt(12, 15), todayAt(13, 0))},
         FollowUpKind::noFreeSlot,
         todayAt(12, 15),
         std::nullopt,
         "Dhuhr is closing",
         "Your calendar is full until Dhuhr ends at 3:00 PM. Pray as soon as you can, even briefly."},
        {"busy only outside the window",
         {busy(todayAt(9, 0), todayAt(11, 0)), busy(todayAt(15, 0), todayAt(16, 0))},
         FollowUpKind::softReminder,
         todayAt(12, 15),
         std::nullopt,
         "Have you prayed Dhuhr?",
         "Dhuhr is still open until 3:00 PM. A good moment to pray."},
        // 07:10Z to 07:30Z is 12:40 to 13:00 in Colombo (+05:30).
        {"calendar blocks in UTC show as local time",
         {busy(QDateTime(kDay, QTime(7, 10), Qt::UTC), QDateTime(kDay, QTime(7, 30), Qt::UTC))},
         FollowUpKind::freeUntilBusy,
         todayAt(12, 15),
         todayAt(12, 40),
         "Pray Dhuhr now",
         "You're free until 12:40 PM, then busy. Now is your best time to pray Dhuhr."},
    };
    const FollowUpPlanner planner = plannerWithDelay(15);
    for (const DhuhrCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FollowUpAlert> alert = planner.plan(false, c.busy, "Dhuhr", false, kDhuhr);
        // A null alert must stop the test here, because the lines below dereference it. The
        // remaining rows are then not run either.
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->prayer, "Dhuhr");
        EXPECT_EQ(alert->kind, c.kind);
        EXPECT_EQ(alert->time, c.time);
        // QDateTime compares moments, so the block given in UTC equals 12:40 local time here. It
        // is the message body that shows whether the text was converted.
        EXPECT_EQ(alert->busyAt, c.busyAt);
        EXPECT_EQ(alert->windowEnd, todayAt(15, 0));
        const FollowUpMessage message = FollowUpMessageBuilder::build(*alert, "Dhuhr");
        EXPECT_EQ(message.title, c.title);
        EXPECT_EQ(message.body, c.body);
    }
}

// The busy list is empty in each row, so the missing alert comes from the named reason and not
// from the calendar.
TEST_F(FollowUpPlannerTest, NoFollowUpWhenItCannotHelp)
{
    // The follow-up must fall before the window's end, not on it: 18:00 plus 25 minutes is 18:25,
    // the very end, and gives nothing.
    const struct {
        const char *name;
        bool completed;
        const char *prayer;
        bool travel;
        int delayMinutes;
        PrayerWindow window;
    } cases[] = {
        {"already prayed", true, "Dhuhr", false, 15, kDhuhr},
        {"Asr while travelling", false, "Asr", true, 15, {todayAt(15, 0), todayAt(18, 0)}},
        {"a delay longer than the window", false, "Maghrib", false, 30, {todayAt(18, 0), todayAt(18, 25)}},
        {"a delay exactly as long as the window", false, "Maghrib", false, 25, {todayAt(18, 0), todayAt(18, 25)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The delay belongs to the planner and is not an argument of the plan, so each row needs
        // its own planner.
        EXPECT_FALSE(plannerWithDelay(c.delayMinutes).plan(c.completed, {}, c.prayer, c.travel, c.window));
    }
    // Travel leaves the other prayers alone.
    EXPECT_TRUE(plannerWithDelay(15).plan(false, {}, "Dhuhr", true, kDhuhr));
}

TEST_F(FollowUpPlannerTest, AFreeSlotThatOutlastsTheWindowIsToldByTheWindowEnd)
{
    // The free-slot texts name the window's end unless the next busy block
    // comes first; a Friday Dhuhr is called by the name the caller gives.
    FollowUpAlert alert{.prayer = "Dhuhr",
                        .kind = FollowUpKind::nextFreeSlot,
                        .time = todayAt(13, 0),
                        .busyAt = todayAt(15, 0),
                        .windowEnd = todayAt(15, 0)};
    // A busy time equal to the window's end is worded as if no block followed.
    EXPECT_EQ(FollowUpMessageBuilder::build(alert, "Jummah").body,
              "You're free now. Jummah ends at 3:00 PM, so pray before then.");
    // One minute before the window's end is enough to switch to the text that names both times.
    alert.busyAt = todayAt(14, 59);
    EXPECT_EQ(FollowUpMessageBuilder::build(alert, "Jummah").body,
              "You're free now until 2:59 PM. A good time to pray Jummah before 3:00 PM.");

    // The clock text stays English whatever language the machine speaks.
    const QLocale previous;
    // The default locale is shared by the whole process. The current one was saved just above,
    // since a default-constructed QLocale takes the default in force at that moment.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString body = FollowUpMessageBuilder::build(alert, "Jummah").body;
    // Restored before the check, so that later tests do not run under the Arabic locale.
    QLocale::setDefault(previous);
    EXPECT_EQ(body, "You're free now until 2:59 PM. A good time to pray Jummah before 3:00 PM.");
}
