/*
 * Checks how the desktop clock writes a time in 12-hour and 24-hour mode, and what a change of
 * mode does to the store and to the host. Setting the mode changes it in memory, writes the
 * preference and then sends the host a single entry; a store that throws ends the task before the
 * send. The menu bar's title format is tested beside it as a setting that is stored but stays
 * within the app.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "preferences/preferences.h"
#include "host_channel_test.h"
#include "qt_printers.h"
#include "recording_host.h"
#include "task_wait.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/services/menubar_channel.h"

namespace {

class ClockFormat : public HostChannelTest {
protected:
    // The clock's mode lives in the process: what comes next starts on the 12-hour clock.
    void TearDown() override
    {
        // Has to come before the base tear-down, which takes the shared store away: without a
        // store, setting the mode throws.
        runTask(DesktopClock::set(false));
        HostChannelTest::TearDown();
    }
};

} // namespace

TEST_F(ClockFormat, ThreeFormatsInBothModes)
{
    ScopedTimeZone zone("Asia/Colombo");
    struct Case {
        QTime at;
        bool use24;
        QString time, hm, meridiem;
    };
    // The rows cover the edges of the 12-hour clock: midnight is 12:00 AM and noon 12:00 PM. The
    // hour is padded only in 24-hour mode (6:07 against 06:07), where the meridiem is empty.
    const Case cases[] = {
        {QTime(13, 5), false, "1:05 PM", "1:05", "PM"},   {QTime(13, 5), true, "13:05", "13:05", ""},
        {QTime(6, 7), false, "6:07 AM", "6:07", "AM"},    {QTime(6, 7), true, "06:07", "06:07", ""},
        {QTime(0, 0), false, "12:00 AM", "12:00", "AM"},  {QTime(0, 0), true, "00:00", "00:00", ""},
        {QTime(12, 0), false, "12:00 PM", "12:00", "PM"}, {QTime(12, 0), true, "12:00", "12:00", ""},
    };
    for (const Case &c : cases) {
        runTask(DesktopClock::set(c.use24));
        const QDateTime t(QDate(2026, 3, 6), c.at);
        EXPECT_EQ(DesktopClock::time(t), c.time) << c.at.toString().toStdString() << c.use24;
        EXPECT_EQ(DesktopClock::hm(t), c.hm) << c.at.toString().toStdString() << c.use24;
        EXPECT_EQ(DesktopClock::meridiem(t), c.meridiem) << c.at.toString().toStdString() << c.use24;
    }
}

TEST_F(ClockFormat, TimesAreReadInLocalTime)
{
    ScopedTimeZone zone("Asia/Colombo");
    const QDateTime utc(QDate(2026, 3, 6), QTime(7, 35), Qt::UTC); // 13:05 in Colombo
    // Taken as UTC this would read 7:35 AM.
    EXPECT_EQ(DesktopClock::time(utc), "1:05 PM");
    EXPECT_EQ(DesktopClock::hm(utc), "1:05");
}

TEST_F(ClockFormat, SetStoresFirstThenTellsTheHost)
{
    // The handler stays with the host after this test's body (the fixture's
    // tear-down still sends), so what it writes outlives the body too.
    const auto storedWhenSent = std::make_shared<bool>(false);
    // Replaces the recording handler, and looks into the store at the moment the message arrives;
    // that is how the order of storing and sending becomes visible.
    host.tray.setMethodCallHandler([this, storedWhenSent](const engine::MethodCall &, engine::MethodResult result) {
        *storedWhenSent = preferences->getBool(DesktopClock::kPreferenceKey) == true;
        // An empty entry is enough, as only the number of calls is checked here.
        host.calls.append(RecordingHost::Call{});
        result.success();
    });
    int changes = 0;
    QObject::connect(&DesktopClock::instance(), &DesktopClock::use24Changed, [&] { ++changes; });

    runTask(DesktopClock::set(true));
    EXPECT_TRUE(DesktopClock::use24());
    EXPECT_EQ(preferences->getBool(DesktopClock::kPreferenceKey), true);
    EXPECT_TRUE(*storedWhenSent);
    EXPECT_EQ(changes, 1);

    // Setting the same value again still writes through, but changes nothing in memory.
    runTask(DesktopClock::set(true));
    // The signal count stays at one while the host has been called twice.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(host.calls.size(), 2);
    // The clock outlives this test and the lambda refers to the local counter. Left connected, it
    // would write to a dead variable when the tear-down sets the mode back to false.
    QObject::disconnect(&DesktopClock::instance(), &DesktopClock::use24Changed, nullptr, nullptr);
}

TEST_F(ClockFormat, SetSendsTheHostOneEntry)
{
    runTask(DesktopClock::set(true));
    runTask(DesktopClock::set(false));
    ASSERT_EQ(host.calls.size(), 2);
    EXPECT_EQ(host.calls[0].method, "update");
    EXPECT_EQ(host.calls[0].arguments, (QMap<QString, QString>{{"time_format_24h", "1"}}));
    EXPECT_EQ(host.calls[1].arguments, (QMap<QString, QString>{{"time_format_24h", "0"}}));
}

TEST_F(ClockFormat, AFailingStoreReachesTheCallerAfterTheModeChanged)
{
    // With no shared store the write throws, but the new mode already holds in memory and the host
    // hears nothing. The title format behaves the same way.
    Preferences::setShared(nullptr);
    EXPECT_ANY_THROW(runTask(DesktopClock::set(true)));
    EXPECT_TRUE(DesktopClock::use24());
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_ANY_THROW(MenubarChannel::setFormat(MenubarTitleFormat::time));
    EXPECT_EQ(MenubarChannel::format(), MenubarTitleFormat::time);
    // Put back because the tear-down sets the mode once more and needs a store for it.
    Preferences::setShared(preferences.get());
}

TEST_F(ClockFormat, TitleFormatIsStoredAndNeverSent)
{
    const std::pair<MenubarTitleFormat, QString> formats[] = {
        {MenubarTitleFormat::countdown, "countdown"},
        {MenubarTitleFormat::ring, "ring"},
        {MenubarTitleFormat::time, "time"},
        {MenubarTitleFormat::nameCountdown, "name_countdown"},
    };
    for (const auto &[format, id] : formats) {
        MenubarChannel::setFormat(format);
        EXPECT_EQ(MenubarChannel::format(), format);
        EXPECT_EQ(preferences->getString(MenubarChannel::kFormatKey), id);
    }
    EXPECT_TRUE(host.calls.isEmpty());
}
