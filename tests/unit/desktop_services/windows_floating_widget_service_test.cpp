/*
 * Checks WindowsFloatingWidgetService against a fake host that records each channel call. The
 * helpers build the exact list of calls a restore should send, and the tests compare it with
 * host.calls, so order counts as much as content. The rig supplies the host, preferences and
 * service that a test works with. Most tests restore the widgets first, clear the recorded calls,
 * then use setters or host events and compare three things: what was sent, what was stored and
 * what stateOf reports.
 */
#include "ui/features/desktop/services/windows_floating_widget_service.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "floating_widget_rig.h"
#include "task_wait.h"

namespace {

using engine::EncodableMap;
using engine::EncodableValue;
using Call = FakeHost::Call;
using Widget = WindowsDesktopWidget;
using Style = WindowsWidgetStyle;

const char *const kWidgetChannel = HostChannels::kWidgetChannel;

// Both values travel as text and go together in one update, so a change to either one repeats the
// other.
Call look(const char *scale, const char *dark)
{
    return {HostChannels::kTrayChannel, "update",
            EncodableMap{{"widget_scale", scale}, {"wall_text_dark", dark}}};
}

Call widgetCall(const char *method, const char *id, const char *key, EncodableValue value)
{
    return {kWidgetChannel, method, EncodableMap{{"id", id}, {key, std::move(value)}}};
}

// What one widget's restore sends: layer, lock, style when it has styles,
// and last whether it shows.
std::vector<Call> restoreOf(const char *id, bool onTop, bool locked, const char *style, bool visible)
{
    std::vector<Call> calls{widgetCall("setAlwaysOnTop", id, "enabled", onTop),
                            widgetCall("setLocked", id, "enabled", locked)};
    if (style)
        calls.push_back(widgetCall("setStyle", id, "style", style));
    calls.push_back(widgetCall("setVisible", id, "enabled", visible));
    return calls;
}

// The whole restore of an empty store is 20 calls: one look, four for each of the four styled
// widgets, and three for wall_text, whose null style leaves out setStyle.
std::vector<Call> freshRestore()
{
    std::vector<Call> calls{look("100", "0")};
    for (const char *id : {"next_prayer", "pill", "ring", "hijri"}) {
        const std::vector<Call> widget = restoreOf(id, false, false, "sky", false);
        calls.insert(calls.end(), widget.begin(), widget.end());
    }
    const std::vector<Call> wallText = restoreOf("wall_text", false, false, nullptr, false);
    calls.insert(calls.end(), wallText.begin(), wallText.end());
    return calls;
}

// The rig is inherited as protected, which still lets the test bodies reach host, service and
// preferences, since TEST_F derives its classes from this one.
class FloatingWidgetServiceTest : public testing::Test, protected FloatingWidgetRig {};

} // namespace

TEST_F(FloatingWidgetServiceTest, AFreshInstallationSendsEveryWidgetItsDefaults)
{
    QSignalSpy published(&service, &WindowsFloatingWidgetService::statesChanged);
    runTask(service.initialize());
    EXPECT_EQ(host.calls, freshRestore());
    // The restore publishes once as a whole, not once for each widget or call.
    EXPECT_EQ(published.count(), 1);
    for (const Widget widget : kWindowsDesktopWidgets)
        EXPECT_EQ(service.stateOf(widget), WindowsWidgetState{}) << widgetId(widget).toStdString();
    EXPECT_EQ(service.scale(), 100);
    EXPECT_FALSE(service.wallTextDark());
}

TEST_F(FloatingWidgetServiceTest, StoredSettingsAreRestoredInOrderAndReadTolerantly)
{
    preferences.setInt("windows_widget_scale", 150);
    preferences.setBool("windows_wall_text_dark", true);
    // The next prayer widget keeps visible and topmost under windows_floating_widget_ keys, but
    // its lock and style under windows_widget_next_prayer_. The other widgets use windows_widget_
    // and their id throughout.
    preferences.setBool("windows_floating_widget_visible", true);
    preferences.setBool("windows_floating_widget_topmost", true);
    preferences.setBool("windows_widget_next_prayer_locked", true);
    preferences.setString("windows_widget_next_prayer_style", "solid");
    preferences.setBool("windows_widget_pill_topmost", true);
    preferences.setString("windows_widget_ring_style", "glass");
    preferences.setBool("windows_widget_wall_text_visible", true);
    preferences.setString("windows_widget_wall_text_style", "glass");
    // Values of the wrong kind, and a style that is no style, read as the
    // defaults instead of stopping the restore.
    preferences.setString("windows_widget_hijri_visible", "yes");
    // An integer 1 is not taken for true: hijri stays unlocked in the expected calls.
    preferences.setInt("windows_widget_hijri_locked", 1);
    preferences.setString("windows_widget_hijri_style", "neon");
    preferences.setBool("windows_widget_pill_style", true);

    runTask(service.initialize());

    std::vector<Call> expected{look("150", "1")};
    for (const auto &widget : {restoreOf("next_prayer", true, true, "solid", true),
                               restoreOf("pill", true, false, "sky", false), restoreOf("ring", false, false, "glass", false),
                               restoreOf("hijri", false, false, "sky", false),
                               restoreOf("wall_text", false, false, nullptr, true)})
        expected.insert(expected.end(), widget.begin(), widget.end());
    EXPECT_EQ(host.calls, expected);

    // The fields run visible, on top, locked, style. The pill, with just its topmost key stored
    // properly, therefore reads false, true, false and the default sky.
    EXPECT_EQ(service.stateOf(Widget::nextPrayer), (WindowsWidgetState{true, true, true, Style::solid}));
    EXPECT_EQ(service.stateOf(Widget::pill), (WindowsWidgetState{false, true, false, Style::sky}));
    EXPECT_EQ(service.stateOf(Widget::ring), (WindowsWidgetState{false, false, false, Style::glass}));
    EXPECT_EQ(service.stateOf(Widget::hijri), WindowsWidgetState{});
    // The stored glass is read into the state although the expected calls hold no setStyle for
    // wall_text.
    EXPECT_EQ(service.stateOf(Widget::wallText), (WindowsWidgetState{true, false, false, Style::glass}));
    EXPECT_EQ(service.scale(), 150);
    EXPECT_TRUE(service.wallTextDark());

    // The widget can be repaired: its setter stores a proper value.
    runTask(service.setVisible(Widget::hijri, true));
    EXPECT_EQ(preferences.getBool("windows_widget_hijri_visible"), true);
}

TEST_F(FloatingWidgetServiceTest, TwoInitializeCallsShareOneRestore)
{
    // With the answers held back, the first restore is still under way when the second call comes.
    // Both tasks must be started before answerAll, or the second would meet a finished restore,
    // which is the separate case checked at the end.
    host.hold = true;
    QCoro::Task<> first = service.initialize();
    QCoro::Task<> second = service.initialize();
    host.answerAll();
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(host.calls, freshRestore());

    runTask(service.initialize());
    EXPECT_EQ(host.calls.size(), freshRestore().size()) << "a finished restore is not run again";
}

TEST_F(FloatingWidgetServiceTest, AfterAFailedRestoreTheNextSetterRestoresFirst)
{
    // Two different failures in a row, a missing channel and then an error answer to setLocked.
    // Neither may count as a finished restore, so the service has to begin again from the start
    // each time.
    host.removeWidgetChannel();
    EXPECT_THROW(runTask(service.initialize()), MissingPluginError);
    host.restoreWidgetChannel();
    host.errors["setLocked"] = "bad_args";
    EXPECT_THROW(runTask(service.initialize()), PlatformChannelError) << "a host error fails it too";
    host.errors.clear();
    // Drops the calls of the broken restores, so that the comparison below sees one complete run.
    host.calls.clear();

    runTask(service.setLocked(Widget::pill, true));
    std::vector<Call> expected = freshRestore();
    // The restore still sends pill as unlocked because nothing else is stored yet. The setter's
    // own call has to follow as number 21, so that the host ends up with the lock on.
    expected.push_back(widgetCall("setLocked", "pill", "enabled", true));
    EXPECT_EQ(host.calls, expected);
    EXPECT_TRUE(service.stateOf(Widget::pill).locked);
    EXPECT_EQ(preferences.getBool("windows_widget_pill_locked"), true);
}

TEST_F(FloatingWidgetServiceTest, SettersStoreOnlyWhatTheHostTook)
{
    runTask(service.initialize());
    // Removes the restore calls, leaving those of the setters to be compared.
    host.calls.clear();

    runTask(service.setVisible(Widget::nextPrayer, true));
    runTask(service.setAlwaysOnTop(Widget::ring, true));
    runTask(service.setStyle(Widget::hijri, Style::glass));
    runTask(service.setStyle(Widget::wallText, Style::solid));
    EXPECT_EQ(host.calls, (std::vector<Call>{widgetCall("setVisible", "next_prayer", "enabled", true),
                                             widgetCall("setAlwaysOnTop", "ring", "enabled", true),
                                             widgetCall("setStyle", "hijri", "style", "glass")}))
        << "the wall text has no styles";
    EXPECT_EQ(preferences.getBool("windows_floating_widget_visible"), true);
    EXPECT_EQ(preferences.getBool("windows_widget_ring_topmost"), true);
    EXPECT_EQ(preferences.getString("windows_widget_hijri_style"), "glass");
    // A style for the wall text goes nowhere: it is not sent, not stored, and the state keeps its
    // default.
    EXPECT_FALSE(preferences.containsKey("windows_widget_wall_text_style"));
    EXPECT_EQ(service.stateOf(Widget::wallText), WindowsWidgetState{});

    // Created after the successful setters, so that its count covers the two refused ones alone.
    QSignalSpy published(&service, &WindowsFloatingWidgetService::statesChanged);
    host.errors["setVisible"] = "bad_args";
    host.errors["setStyle"] = "bad_args";
    EXPECT_THROW(runTask(service.setVisible(Widget::nextPrayer, false)), PlatformChannelError);
    EXPECT_THROW(runTask(service.setStyle(Widget::hijri, Style::solid)), PlatformChannelError);
    // The host is asked before anything is kept. A refusal reaches the caller as an exception and
    // leaves the store and the state at the earlier true and glass, with nothing published.
    EXPECT_EQ(preferences.getBool("windows_floating_widget_visible"), true);
    EXPECT_EQ(preferences.getString("windows_widget_hijri_style"), "glass");
    EXPECT_TRUE(service.stateOf(Widget::nextPrayer).visible);
    EXPECT_EQ(service.stateOf(Widget::hijri).style, Style::glass);
    EXPECT_EQ(published.count(), 0);
}

TEST_F(FloatingWidgetServiceTest, TheLookIsStoredAndSentAndAMissingHostIsNoFailure)
{
    runTask(service.setScale(125));
    runTask(service.setWallTextDark(true));
    // initialize was not called, and no widget calls appear: sending the look does not set off a
    // restore. The second update repeats the scale of 125 beside the new text colour.
    EXPECT_EQ(host.calls, (std::vector<Call>{look("125", "0"), look("125", "1")}));
    EXPECT_EQ(preferences.getInt("windows_widget_scale"), 125);
    EXPECT_EQ(preferences.getBool("windows_wall_text_dark"), true);

    host.errors["update"] = "bad_args";
    // Unlike the widget setters, this one must not throw when the host answers with an error, and
    // the new scale of 90 stays in force.
    runTask(service.setScale(90));
    EXPECT_EQ(service.scale(), 90);

    WindowsFloatingWidgetService alone(nullptr, &preferences);
    // Clears the shared channels as well as passing none, so this service has no host from either
    // source. The setting was stored as true above, so reading false afterwards proves that it was
    // written without one.
    HostChannels::setShared(nullptr);
    runTask(alone.setWallTextDark(false));
    EXPECT_FALSE(alone.wallTextDark());
    EXPECT_EQ(preferences.getBool("windows_wall_text_dark"), false);
}

TEST_F(FloatingWidgetServiceTest, ResettingAsksForEveryWidgetInOrder)
{
    runTask(service.initialize());
    host.calls.clear();
    runTask(service.resetPositions());
    std::vector<Call> expected;
    // wall_text is included here: it has no styles, but it does have a position.
    for (const char *id : {"next_prayer", "pill", "ring", "hijri", "wall_text"})
        expected.push_back({kWidgetChannel, "resetPosition", EncodableMap{{"id", id}}});
    EXPECT_EQ(host.calls, expected);
}

TEST_F(FloatingWidgetServiceTest, HostEventsChangeWhatTheyNameAndIgnoreTheRest)
{
    // Both widgets are shown first so that the hidden events have something to change. This comes
    // before the spy, which therefore does not count these setters.
    runTask(service.setVisible(Widget::pill, true));
    runTask(service.setVisible(Widget::nextPrayer, true));
    QSignalSpy published(&service, &WindowsFloatingWidgetService::statesChanged);

    // The rows build on each other and must stay in this order: hijri is put on top, then turns
    // solid, and the ignored events after that must find both still set. A hidden event with the
    // unknown id "clock" hides the next prayer widget, whereas values of the wrong kind, unknown
    // keys and unknown events change nothing.
    const struct {
        const char *name;
        const char *method;
        EncodableValue arguments;
        Widget widget;
        WindowsWidgetState after;
        bool stored;
    } cases[] = {
        {"hidden", "hidden", EncodableMap{{"id", "pill"}}, Widget::pill, {}, true},
        {"hidden, unknown id", "hidden", EncodableMap{{"id", "clock"}}, Widget::nextPrayer, {}, true},
        {"locked", "changed", EncodableMap{{"id", "ring"}, {"key", "locked"}, {"value", true}}, Widget::ring,
         {false, false, true, Style::sky}, true},
        {"locked as text", "changed", EncodableMap{{"id", "ring"}, {"key", "locked"}, {"value", "false"}},
         Widget::ring, {false, false, true, Style::sky}, false},
        {"on top", "changed", EncodableMap{{"id", "hijri"}, {"key", "alwaysOnTop"}, {"value", true}}, Widget::hijri,
         {false, true, false, Style::sky}, true},
        {"style", "changed", EncodableMap{{"id", "hijri"}, {"key", "style"}, {"value", "solid"}}, Widget::hijri,
         {false, true, false, Style::solid}, true},
        {"style as a bool", "changed", EncodableMap{{"id", "hijri"}, {"key", "style"}, {"value", true}},
         Widget::hijri, {false, true, false, Style::solid}, false},
        {"unknown key", "changed", EncodableMap{{"id", "hijri"}, {"key", "size"}, {"value", true}}, Widget::hijri,
         {false, true, false, Style::solid}, false},
        {"no arguments", "changed", EncodableValue(), Widget::nextPrayer, {}, false},
        {"unknown event", "moved", EncodableMap{{"id", "ring"}}, Widget::ring, {false, false, true, Style::sky},
         false},
    };
    for (const auto &c : cases) {
        published.clear();
        const auto answer = host.sendWidgetEvent(c.method, c.arguments);
        // The answer is read on the next line, so the test stops here if there is none. Ignored
        // events are also answered with a null success and not with an error.
        ASSERT_TRUE(answer.has_value()) << c.name;
        EXPECT_TRUE(answer->isSuccess() && answer->value().isNull()) << c.name;
        EXPECT_EQ(service.stateOf(c.widget), c.after) << c.name;
        // A stored change publishes once and an ignored event not at all; the clear at the top of
        // the loop keeps the rows apart.
        EXPECT_EQ(published.count(), c.stored ? 1 : 0) << c.name;
    }
    EXPECT_EQ(preferences.getBool("windows_widget_pill_visible"), false);
    // The next prayer widget was stored as visible before the loop, and the event with the unknown
    // id is what turned this to false.
    EXPECT_EQ(preferences.getBool("windows_floating_widget_visible"), false);
    EXPECT_EQ(preferences.getBool("windows_widget_ring_locked"), true);
    EXPECT_EQ(preferences.getString("windows_widget_hijri_style"), "solid");

    QSignalSpy requests(&service, &WindowsFloatingWidgetService::settingsRequestsChanged);
    host.sendWidgetEvent("openSettings", EncodableMap{{"id", "ring"}});
    // Requests are counted rather than kept as a flag, so each one signals, and an event without
    // arguments counts like one that names a widget.
    host.sendWidgetEvent("openSettings", EncodableValue());
    EXPECT_EQ(service.settingsRequests(), 2);
    EXPECT_EQ(requests.count(), 2);
}
