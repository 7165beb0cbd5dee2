/*
 * Tests what the app sends to its desktop host and what the host sends back. Display values travel
 * as maps of strings: raw times are turned into milliseconds on the way out and the map goes as an
 * "update" call, while the title text goes as a "title" call. A host that refuses, or is not
 * there, is tolerated, but a reply that cannot be decoded is thrown to the caller. The remaining
 * tests cover the texts and values fed into those calls, the settings behind them, and the
 * counters raised by calls from the host.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "preferences/preferences.h"
#include "host_channel_test.h"
#include "qt_printers.h"
#include "recording_host.h"
#include "task_wait.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/services/desktop_window_events.h"
#include "ui/features/desktop/services/hijri_widget_data.h"
#include "ui/features/desktop/services/menubar_channel.h"
#include "ui/features/desktop/services/widget_data_channel.h"
#include "ui/features/desktop/services/windows_tray_channel.h"

using namespace std::chrono_literals;

namespace {

// Adds nothing to the base and only gives these tests a suite name. The base set-up resets the
// clock mode and title format, so what one test leaves behind does not reach the next.
class HostFeed : public HostChannelTest {};

// Puts the entries into a map sorted by key, so comparisons do not depend on the order they were
// produced in. If a key came twice, the later value would win.
QMap<QString, QString> asMap(const DisplayMap &map)
{
    QMap<QString, QString> result;
    for (const auto &[key, value] : map)
        result.insert(key, value);
    return result;
}

} // namespace

TEST(WindowsTrayChannelPayload, ConvertsRawTimesAndLeavesOtherKeys)
{
    // A raw time without a zone is read as local time, so the expected milliseconds hold only with
    // the zone pinned.
    ScopedTimeZone zone("Asia/Karachi");
    const DisplayMap input{
        {"next_prayer_name", "Asr"},
        {"next_prayer_time_raw", ""},
        {"fajr_time_raw", "2026-03-01T05:12"},              // local time, no zone
        {"isha_time_raw", "2026-03-01T00:12:00.000Z"},      // a zone wins over local time
        {"window_start_time_raw", "yesterday at noon"},
        {"time_format_24h", "1"},
        {"hijri_raw", "14"},                                // not a "_time_raw" key
        {"a_time_raw_b", "2026-03-01T05:12"},
    };
    // Karachi is five hours ahead of UTC, so 05:12 there and 00:12Z are the same instant, and both
    // give 1772323920000. Empty or unreadable times become "0" instead of being dropped. The key
    // is renamed only where "_time_raw" is its ending, which leaves a_time_raw_b alone.
    const DisplayMap expected{
        {"next_prayer_name", "Asr"},
        {"next_prayer_time_millis", "0"},
        {"fajr_time_millis", "1772323920000"},
        {"isha_time_millis", "1772323920000"},
        {"window_start_time_millis", "0"},
        {"time_format_24h", "1"},
        {"hijri_raw", "14"},
        {"a_time_raw_b", "2026-03-01T05:12"},
    };
    EXPECT_EQ(WindowsTrayChannel::payload(input), expected);
}

TEST_F(HostFeed, SendsReachTheHostAndAMissingOrRefusingHostCostsNothing)
{
    ScopedTimeZone zone("Asia/Karachi");
    // Saving widget data goes through the same conversion as the tray payload: the raw key leaves
    // here and the host receives the millisecond key.
    runTask(WidgetDataChannel::save({{"next_prayer_name", "Asr"}, {"next_prayer_time_raw", "2026-03-01T05:12"}}));
    runTask(WindowsTrayChannel::title("Asr · 11m"));
    ASSERT_EQ(host.calls.size(), 2);
    EXPECT_EQ(host.calls[0].method, "update");
    EXPECT_EQ(host.calls[0].arguments,
              (QMap<QString, QString>{{"next_prayer_name", "Asr"}, {"next_prayer_time_millis", "1772323920000"}}));
    EXPECT_EQ(host.calls[1].method, "title");
    EXPECT_EQ(host.calls[1].arguments, (QMap<QString, QString>{{"text", "Asr · 11m"}}));

    // Both kinds of refusal have to be absorbed, for map updates as well as for titles.
    for (RecordingHost::Answer answer : {RecordingHost::Answer::error, RecordingHost::Answer::notImplemented}) {
        host.answer = answer;
        EXPECT_NO_THROW(runTask(WindowsTrayChannel::update({{"user_city", "Colombo"}})));
        EXPECT_NO_THROW(runTask(MenubarChannel::updateTitle("Asr · 11m", 0.5)));
    }
    // No handler on the host at all, and no channels at all.
    host.tray.setMethodCallHandler({});
    EXPECT_NO_THROW(runTask(WindowsTrayChannel::title("x")));
    // Done last, as every check above needs the channels in order to send.
    HostChannels::setShared(nullptr);
    EXPECT_NO_THROW(runTask(WindowsTrayChannel::title("x")));
}

TEST_F(HostFeed, AMalformedReplyReachesTheCaller)
{
    // Set on the binary layer beneath the method channel, so the reply's bytes reach the app
    // without being encoded as a proper result first.
    host.link.hostSide().setMessageHandler(HostChannels::kTrayChannel,
                                           [](std::span<const uint8_t>, engine::BinaryReply reply) {
                                               const uint8_t garbage[] = {7, 1, 2};
                                               reply(garbage);
                                           });
    // Unlike a refusal, a reply that cannot be read is not swallowed; both kinds of send pass the
    // error on.
    EXPECT_THROW(runTask(WidgetDataChannel::save({{"user_city", "Colombo"}})), MalformedReplyError);
    EXPECT_THROW(runTask(WindowsTrayChannel::title("x")), MalformedReplyError);
}

TEST_F(HostFeed, MenubarTitle)
{
    ScopedTimeZone zone("Asia/Colombo");
    const QDateTime asr(QDate(2026, 3, 2), QTime(15, 16));
    struct Case {
        MenubarTitleFormat format;
        bool use24;
        QString name;
        std::chrono::milliseconds countdown;
        QString title;
    };
    // Countdowns are cut to whole minutes, not rounded: 59min 59s gives 59m and 40s gives 0m. From
    // one hour on the hours are shown and zero minutes are kept, as in 1h 0m. The ring format has
    // the same text as name and countdown, while the time format ignores the countdown and prints
    // the prayer's own time.
    const Case cases[] = {
        {MenubarTitleFormat::nameCountdown, false, "Asr", 59min + 59s, "Asr · 59m"},
        {MenubarTitleFormat::nameCountdown, false, "Asr", 1h, "Asr · 1h 0m"},
        {MenubarTitleFormat::nameCountdown, false, "Maghrib", 2h + 5min + 30s, "Maghrib · 2h 5m"},
        {MenubarTitleFormat::nameCountdown, false, "Asr", 40s, "Asr · 0m"},
        {MenubarTitleFormat::ring, false, "Asr", 11min, "Asr · 11m"},
        {MenubarTitleFormat::time, false, "Asr", 11min, "Asr 3:16 PM"},
        {MenubarTitleFormat::time, true, "Asr", 11min, "Asr 15:16"},
    };
    for (const Case &c : cases) {
        // menubarTitle takes no clock mode as an argument, so the mode is set beforehand; it
        // decides between 3:16 PM and 15:16 in the last two rows.
        runTask(DesktopClock::set(c.use24));
        EXPECT_EQ(menubarTitle(c.format, c.name, asr, c.countdown), c.title);
    }
}

TEST_F(HostFeed, TitleFormatIdsAndTheirPreference)
{
    // Ids are matched exactly, case included: "Time" is not "time" and, like an empty id, falls
    // back to name and countdown.
    const std::pair<QString, MenubarTitleFormat> ids[] = {
        {"name_countdown", MenubarTitleFormat::nameCountdown}, {"countdown", MenubarTitleFormat::countdown},
        {"ring", MenubarTitleFormat::ring},                    {"time", MenubarTitleFormat::time},
        {"Time", MenubarTitleFormat::nameCountdown},           {"", MenubarTitleFormat::nameCountdown},
    };
    for (const auto &[id, format] : ids)
        EXPECT_EQ(menubarTitleFormatFromId(id), format) << id.toStdString();

    MenubarChannel::setFormat(MenubarTitleFormat::time);
    EXPECT_EQ(preferences->getString(MenubarChannel::kFormatKey), "time");
    // Written straight to the store, so the format in memory does not follow until loadFormat
    // runs.
    preferences->setString(MenubarChannel::kFormatKey, "ring");
    runTask(MenubarChannel::loadFormat());
    EXPECT_EQ(MenubarChannel::format(), MenubarTitleFormat::ring);
    // An unknown stored id resets the format to the fallback; the ring loaded just before is not
    // kept.
    preferences->setString(MenubarChannel::kFormatKey, "sundial");
    runTask(MenubarChannel::loadFormat());
    EXPECT_EQ(MenubarChannel::format(), MenubarTitleFormat::nameCountdown);
}

TEST_F(HostFeed, ClockFormatIsAlwaysSentAtStart)
{
    // Nothing stored: the host still hears the 12-hour clock the app shows.
    runTask(DesktopClock::load());
    ASSERT_EQ(host.calls.size(), 1);
    EXPECT_EQ(host.calls[0].arguments, (QMap<QString, QString>{{"time_format_24h", "0"}}));

    // Again written behind the clock's back, so that load has to pick it up and pass it on.
    preferences->setBool(DesktopClock::kPreferenceKey, true);
    runTask(DesktopClock::load());
    EXPECT_TRUE(DesktopClock::use24());
    EXPECT_EQ(host.calls.last().arguments, (QMap<QString, QString>{{"time_format_24h", "1"}}));

    runTask(DesktopClock::set(false));
    EXPECT_EQ(preferences->getBool(DesktopClock::kPreferenceKey), false);
    EXPECT_EQ(host.calls.last().arguments, (QMap<QString, QString>{{"time_format_24h", "0"}}));
    // Two loads and one set, each sending exactly once.
    EXPECT_EQ(host.calls.size(), 3);
}

TEST(HijriWidgetData, MoonAndWaxing)
{
    const QDateTime now(QDate(2026, 2, 17), QTime(9, 0));
    // The moon counts as waxing up to and including day 15, where the illumination reads 1.00, and
    // as waning from day 16. The fraction is text with two decimals.
    const std::tuple<int, QString, QString> days[] = {
        {1, "0.01", "1"}, {7, "0.46", "1"}, {15, "1.00", "1"}, {16, "0.98", "0"}, {29, "0.00", "0"},
    };
    for (const auto &[day, illumination, waxing] : days) {
        // Only the Hijri day changes between rows while the Gregorian time stays fixed, so both
        // moon values must follow from the day of the month.
        const auto data = asMap(hijriWidgetData(HijriDateInfo{day, 8, 1447, "Shaʿban"}, now));
        EXPECT_EQ(data["moon_illumination"], illumination) << day;
        EXPECT_EQ(data["moon_waxing"], waxing) << day;
    }
}

TEST(HijriWidgetData, TheDateItsNamesAndTheNextMonth)
{
    // 29 Shaʿban 1447 is 17 February 2026; Ramadan starts the next day.
    const QDateTime now(QDate(2026, 2, 17), QTime(9, 0));
    // The name passed in is spelled differently from the one expected: for a known month the
    // number 8 decides the name, not the service's spelling.
    EXPECT_EQ(asMap(hijriWidgetData(HijriDateInfo{29, 8, 1447, "Sha'aban"}, now)),
              (QMap<QString, QString>{{"hijri_day", "29"},
                                      {"hijri_month", "8"},
                                      {"hijri_month_name", "Shaʿban"},
                                      {"hijri_month_ar", "شعبان"},
                                      {"hijri_year", "1447"},
                                      {"moon_illumination", "0.00"},
                                      {"moon_waxing", "0"},
                                      {"next_event_title", "1 Ramadan"},
                                      {"next_event_days", "1"}}));

    // A month the service could not place keeps its own name and has no
    // Arabic name and no coming month.
    const auto unknown = asMap(hijriWidgetData(HijriDateInfo{3, 13, 1447, "Ramazan"}, now));
    EXPECT_EQ(unknown["hijri_month_name"], "Ramazan");
    // A const QMap also reads an absent key as an empty string, so the keys themselves are
    // compared separately at the end.
    EXPECT_EQ(unknown["hijri_month_ar"], "");
    EXPECT_EQ(unknown["next_event_title"], "");
    EXPECT_EQ(unknown["next_event_days"], "");

    // Without a Hijri date the nine entries are still produced, all empty, and under the same keys
    // as with a date.
    const DisplayMap blank = hijriWidgetData(std::nullopt, now);
    ASSERT_EQ(blank.size(), 9);
    for (const auto &[key, value] : blank)
        EXPECT_TRUE(value.isEmpty()) << key.toStdString();
    EXPECT_EQ(asMap(blank).keys(), unknown.keys());
}

TEST_F(HostFeed, WindowEventsRaiseTheirCountersThroughOneHandler)
{
    // The counters belong to the process and may already have been raised, so the checks compare
    // with their values at the start.
    const int closed = DesktopWindowEvents::closed();
    const int preferencesRequested = DesktopWindowEvents::preferencesRequested();
    DesktopWindowEvents::listen();
    // Listening twice must not count an event twice: the two windowClosed calls below add 2, not
    // 4.
    DesktopWindowEvents::listen();
    bool answered = false;
    host.callApp("windowClosed");
    host.callApp("windowClosed");
    host.callApp("openPreferences");
    // A method the app does not know raises neither counter, but the host still gets an answer.
    host.callApp("somethingElse", &answered);
    EXPECT_EQ(DesktopWindowEvents::closed(), closed + 2);
    EXPECT_EQ(DesktopWindowEvents::preferencesRequested(), preferencesRequested + 1);
    EXPECT_TRUE(answered);
}
