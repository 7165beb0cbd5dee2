/*
 * Drives real popup windows through menu commands, settings updates and window messages, then
 * checks where they stand, what they store in the registry and which events they raise. The
 * widgets of a test share one fake desktop: a test sets its fields before the step that depends on
 * them and reads its recorded calls afterwards. Make connects each widget to the common event
 * list, so the last event is the latest from whichever widget raised one. A popup does not exist
 * before the first SetVisible(true), so tests show a widget before using its handle.
 */
#include "widget_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "desktop_widget_factory.h"
#include "host_messages.h"
#include "host_test_support.h"

namespace {

// One callback invocation, held as copies because the callback receives references and the checks
// run after it has returned.
struct RaisedEvent {
    std::string id;
    std::string event;
    std::string key;
    WidgetEventValue value;
    // kShowMainWindowMessage was already waiting for the main window.
    bool mainWindowAsked = false;
};

RECT RectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Widgets beside a stand-in main window at (100, 50)-(1720, 1220), on a
// fake desktop, saving under a registry key of their own.
class WidgetWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A bare WS_POPUP has no frame, so the window rectangle is exactly what is asked for:
        // right edge 100 + 1620 = 1720, bottom edge 50 + 1170 = 1220. The placement checks are
        // worked out from these edges.
        owner = CreateWindowExW(0, L"STATIC", L"main window stand-in", WS_POPUP, 100, 50, 1620, 1170, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override
    {
        // The widgets were given the owner's handle, so they are destroyed while that window still
        // exists.
        widgets.clear();
        DestroyWindow(owner);
        PumpMessages();
    }

    // Builds a widget without showing it. The reference stays valid when later calls grow the
    // vector, since only the unique_ptr moves and not the widget, but it dangles once widgets is
    // cleared.
    WidgetWindow &Make(std::string_view id)
    {
        WidgetCreateArgs args;
        args.owner = owner;
        args.settingsKey = settings.path();
        args.environment = &desktop;
        // The clock returns the same instant on every call, so results do not depend on when the
        // tests run.
        args.nowMillis = [] { return int64_t{1741176000000}; };
        widgets.push_back(MakeDesktopWidget(id, std::move(args)));
        WidgetWindow &widget = *widgets.back();
        widget.SetEventCallback([this](const std::string &widgetId, const std::string &event, const std::string &key,
                                       const WidgetEventValue &value) {
            MSG waiting{};
            // Looks at the queue at the moment the event is raised, which is how a test can tell
            // that the message was posted before the event and not after it. PM_NOREMOVE leaves
            // the message there for TakeShowMainWindowMessage.
            const bool asked = PeekMessageW(&waiting, owner, kShowMainWindowMessage, kShowMainWindowMessage,
                                            PM_NOREMOVE) != FALSE;
            events.push_back({widgetId, event, key, value, asked});
        });
        return widget;
    }

    // Must run before the widget that should find the value is shown. A failed ASSERT here leaves
    // only this helper; the calling test carries on.
    void SaveDword(const wchar_t *name, DWORD value)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, settings.path().c_str(), name, REG_DWORD, &value, sizeof(value)),
                  ERROR_SUCCESS);
    }

    // Gives nullopt when the value is missing and also when it has another type, because the flag
    // accepts REG_DWORD only.
    std::optional<DWORD> ReadDword(const wchar_t *name) const
    {
        DWORD value = 0;
        DWORD size = sizeof(value);
        if (RegGetValueW(HKEY_CURRENT_USER, settings.path().c_str(), name, RRF_RT_REG_DWORD, nullptr, &value,
                         &size) != ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }

    // Counts writes from all widgets on the shared desktop, repeats of the same value included, so
    // tests compare counts taken before and after a step.
    size_t Count(DWORD attribute) const
    {
        size_t count = 0;
        for (const auto &[set, value] : desktop.attributes)
            count += set == attribute ? 1 : 0;
        return count;
    }

    // Removes one waiting message, so a later check cannot be satisfied by an earlier request.
    bool TakeShowMainWindowMessage()
    {
        MSG message{};
        return PeekMessageW(&message, owner, kShowMainWindowMessage, kShowMainWindowMessage, PM_REMOVE) != FALSE;
    }

    FakeDesktopEnvironment desktop;
    ScratchSettingsKey settings;
    HWND owner = nullptr;
    std::vector<std::unique_ptr<WidgetWindow>> widgets;
    std::vector<RaisedEvent> events;
};

} // namespace

TEST_F(WidgetWindowTest, FirstShowPlacesEachWidgetBesideTheMainWindow)
{
    desktop.dpi = 144;
    const struct {
        std::string_view id;
        RECT expected;
    } cases[] = {
        // The next-prayer widget's offsets are pixels; the others' follow the
        // main window's DPI (-330 dip is -495 px at 144 DPI).
        {kNextPrayerWidgetId, {1380, 150, 1380 + 450, 150 + 234}},
        {kPillWidgetId, {1225, 485, 1225 + 426, 485 + 108}},
        {kWallTextWidgetId, {340, 620, 340 + 690, 620 + 300}},
    };
    for (const auto &c : cases) {
        WidgetWindow &widget = Make(c.id);
        EXPECT_EQ(widget.popup(), nullptr) << "no window before the first show";
        widget.SetVisible(true);
        ASSERT_TRUE(widget.IsVisible()) << c.id;
        const RECT rect = RectOf(widget.popup());
        EXPECT_EQ(rect.left, c.expected.left) << c.id;
        EXPECT_EQ(rect.top, c.expected.top) << c.id;
        EXPECT_EQ(rect.right, c.expected.right) << c.id;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.id;
    }
}

TEST_F(WidgetWindowTest, SavedEdgesCountEachOnItsOwnAndAreClampedIntoTheNearestWorkArea)
{
    desktop.dpi = 144;
    // Only X is saved, so Y has to fall back to its default. At 144 DPI the saved 777 comes back
    // as 777: stored positions are pixels and are not scaled again.
    SaveDword(L"Widget_ring_X", 777);
    WidgetWindow &ring = Make(kRingWidgetId);
    ring.SetVisible(true);
    EXPECT_EQ(RectOf(ring.popup()).left, 777);
    EXPECT_EQ(RectOf(ring.popup()).top, 50 + 150) << "y from the default offset";

    // Saved on a monitor that is gone: the nearest work area takes it whole.
    desktop.dpi = 96;
    desktop.workArea = RECT{0, 0, 1920, 1040};
    SaveDword(L"Widget_hijri_X", 5000);
    SaveDword(L"Widget_hijri_Y", 3000);
    WidgetWindow &hijri = Make(kHijriWidgetId);
    hijri.SetVisible(true);
    // At 96 DPI this widget is 300 x 140, so the furthest corner that keeps it whole is 1620, 900.
    EXPECT_EQ(RectOf(hijri.popup()).left, 1920 - 300);
    EXPECT_EQ(RectOf(hijri.popup()).top, 1040 - 140);
}

TEST_F(WidgetWindowTest, APositionLeftOfAndAboveTheMainMonitorRoundTrips)
{
    {
        WidgetWindow &pill = Make(kPillWidgetId);
        pill.SetVisible(true);
        SetWindowPos(pill.popup(), nullptr, -1200, -40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Windows sends this message when a drag ends; sending it by hand makes the widget store
        // its current corner without a real mouse.
        SendMessageW(pill.popup(), WM_EXITSIZEMOVE, 0, 0);
        // Negative coordinates are stored as their 32-bit two's complement, so -1200 reads back as
        // 0xFFFFFB50 and has to be turned into a signed number again on loading.
        EXPECT_EQ(ReadDword(L"Widget_pill_X"), static_cast<DWORD>(-1200));
        EXPECT_EQ(ReadDword(L"Widget_pill_Y"), static_cast<DWORD>(-40));
        // Destroys the first pill, so the next one can learn the position only from the registry.
        // The local reference must not be used after this.
        widgets.clear();
    }
    WidgetWindow &again = Make(kPillWidgetId);
    again.SetVisible(true);
    EXPECT_EQ(RectOf(again.popup()).left, -1200);
    EXPECT_EQ(RectOf(again.popup()).top, -40);

    // Both stored values are deleted, and the visible popup moves back to the default offset, 330
    // pixels left of the owner's right edge at 96 DPI.
    again.ResetPosition();
    EXPECT_FALSE(ReadDword(L"Widget_pill_X"));
    EXPECT_FALSE(ReadDword(L"Widget_pill_Y"));
    EXPECT_TRUE(again.IsVisible()) << "a visible widget comes back at once";
    EXPECT_EQ(RectOf(again.popup()).left, 1720 - 330);
}

TEST_F(WidgetWindowTest, TheUsersScaleResizesTheWidgetAndKeepsItsCorner)
{
    WidgetWindow &widget = Make(kNextPrayerWidgetId);
    widget.SetVisible(true);
    const RECT before = RectOf(widget.popup());
    ASSERT_EQ(before.right - before.left, 300);

    // The user's scale multiplies the monitor's DPI: 96 x 150% = 144, which makes 300 x 156 into
    // 450 x 234. Growth goes right and down, as the top left corner is kept.
    widget.Update({{L"widget_scale", L"150"}});
    const RECT after = RectOf(widget.popup());
    EXPECT_EQ(widget.effectiveDpi(), 144);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, 450);
    EXPECT_EQ(after.bottom - after.top, 234);

    // A rejected value does not keep the previous scale: the first pass starts at 144 and falls
    // back to 96. Numbers just outside the accepted range and plain text are treated alike.
    for (const wchar_t *ignored : {L"74", L"201", L"abc"}) {
        widget.Update({{L"widget_scale", ignored}});
        EXPECT_EQ(widget.effectiveDpi(), 96) << std::wstring(ignored);
    }
}

TEST_F(WidgetWindowTest, GlassAsksForABackdropOnlyWhereWindowsHasOne)
{
    WidgetWindow &wall = Make(kWallTextWidgetId);
    wall.SetStyle(WidgetStyle::Glass);
    EXPECT_EQ(wall.style(), WidgetStyle::Sky) << "the wall text stays sky";

    WidgetWindow &old = Make(kRingWidgetId);
    old.SetVisible(true);
    EXPECT_EQ(desktop.LastAttribute(kDwmBorderColor), RGB(0x3C, 0x3E, 0x50)) << "sky";
    old.SetStyle(WidgetStyle::Glass);
    // With no backdrop available, choosing glass must leave the frame and backdrop calls untouched
    // and change the border alone.
    EXPECT_TRUE(desktop.frameExtensions.empty());
    EXPECT_EQ(Count(kDwmSystemBackdropType), 0u);
    EXPECT_FALSE(old.glassActive());
    EXPECT_EQ(desktop.LastAttribute(kDwmBorderColor), kDwmColorDefault) << "the border is left to the system";
    EXPECT_EQ(CardLook(WidgetStyle::Glass, old.glassActive(), false, HostPalette{}).fill, 0xFF1F242Bu)
        << "an opaque card";

    desktop.backdropSupported = true;
    WidgetWindow &modern = Make(kHijriWidgetId);
    modern.SetVisible(true);
    modern.SetStyle(WidgetStyle::Glass);
    // A margin of -1 extends the frame over the whole client area, which lets the backdrop show
    // behind the card; the 0 recorded later takes that back.
    EXPECT_EQ(desktop.frameExtensions, std::vector<int>{-1});
    EXPECT_EQ(desktop.LastAttribute(kDwmSystemBackdropType), kDwmBackdropTransientWindow);
    EXPECT_EQ(desktop.LastAttribute(kDwmUseImmersiveDarkMode), TRUE);
    EXPECT_TRUE(modern.glassActive());

    // The theme is set while glass is still active, so the switch to solid already picks the dark
    // border colour.
    modern.Update({{L"app_theme_mode", L"dark"}});
    modern.SetStyle(WidgetStyle::Solid);
    EXPECT_EQ(desktop.frameExtensions, (std::vector<int>{-1, 0})) << "leaving glass undoes it";
    EXPECT_EQ(desktop.LastAttribute(kDwmSystemBackdropType), kDwmBackdropNone);
    EXPECT_EQ(desktop.LastAttribute(kDwmUseImmersiveDarkMode), FALSE);
    EXPECT_FALSE(modern.glassActive());
    EXPECT_EQ(desktop.LastAttribute(kDwmBorderColor), RGB(0x34, 0x40, 0x3A));

    // A theme change re-applies a solid border; a sky widget only repaints.
    const size_t borders = Count(kDwmBorderColor);
    modern.Update({{L"app_theme_mode", L"light"}});
    EXPECT_EQ(Count(kDwmBorderColor), borders + 1);
    EXPECT_EQ(desktop.LastAttribute(kDwmBorderColor), RGB(0xD6, 0xD2, 0xC8));
    modern.Update({{L"app_theme_mode", L"light"}, {L"next_prayer_name", L"Asr"}});
    EXPECT_EQ(Count(kDwmBorderColor), borders + 1) << "no theme change";
    // The log is shared, so its size is taken just before each change. Going back to sky adds one
    // entry, the border colour, since this widget never had a backdrop to remove.
    const size_t attributes = desktop.attributes.size();
    old.SetStyle(WidgetStyle::Sky);
    ASSERT_EQ(desktop.attributes.size(), attributes + 1);
    old.Update({{L"app_theme_mode", L"dark"}});
    EXPECT_EQ(desktop.attributes.size(), attributes + 1);
}

TEST_F(WidgetWindowTest, MenuCommandsTellTheApplication)
{
    WidgetWindow &widget = Make(kRingWidgetId);
    widget.SetVisible(true);
    const HWND popup = widget.popup();

    // The widget is already sky, yet the command still raises an event, so a listener may receive
    // a value it already has.
    widget.RunMenuCommand(kWidgetMenuSky);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "changed");
    EXPECT_EQ(events[0].key, "style");
    EXPECT_EQ(events[0].value, WidgetEventValue(std::string("sky"))) << "also when the style did not change";

    widget.RunMenuCommand(kWidgetMenuSettings);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, "openSettings");
    EXPECT_TRUE(events[1].mainWindowAsked) << "the main window is asked to show itself first";
    EXPECT_TRUE(TakeShowMainWindowMessage());

    widget.RunMenuCommand(kWidgetMenuKeepOnTop);
    EXPECT_EQ(events.back().key, "alwaysOnTop");
    EXPECT_EQ(events.back().value, WidgetEventValue(true));
    EXPECT_TRUE(GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);

    widget.RunMenuCommand(kWidgetMenuHide);
    EXPECT_EQ(events.back().event, "hidden");
    EXPECT_EQ(events.back().id, "ring");
    EXPECT_FALSE(widget.IsVisible());
    // KillTimer returns FALSE when the window has no timer with this id, so the call serves as a
    // probe. The second probe, after showing the widget again, also stops the timer it finds.
    EXPECT_FALSE(KillTimer(popup, kWidgetTimerId)) << "the timer stopped with it";
    widget.SetVisible(true);
    EXPECT_TRUE(KillTimer(popup, kWidgetTimerId)) << "and runs again when shown";

    const size_t before = events.size();
    widget.RunMenuCommand(0);
    EXPECT_EQ(events.size(), before) << "a dismissed menu does nothing";
}

TEST_F(WidgetWindowTest, ALockedWidgetStaysPutButKeepsItsMenuAndDoubleClick)
{
    WidgetWindow &widget = Make(kNextPrayerWidgetId);
    widget.SetVisible(true);
    const RECT rect = RectOf(widget.popup());
    // WM_NCHITTEST carries screen coordinates, hence the window's corner plus 20; the double-click
    // below takes client coordinates, so 20, 20 is the same point.
    const LPARAM inside = MAKELPARAM(rect.left + 20, rect.top + 20);
    EXPECT_EQ(SendMessageW(widget.popup(), WM_NCHITTEST, 0, inside), HTCAPTION) << "dragged from anywhere";

    widget.RunMenuCommand(kWidgetMenuLock);
    EXPECT_TRUE(widget.locked());
    EXPECT_EQ(events.back().value, WidgetEventValue(true));
    // HTCAPTION makes Windows move the window when it is dragged. Answering HTCLIENT ends that and
    // turns clicks into ordinary client messages, which is what the double-click relies on.
    EXPECT_EQ(SendMessageW(widget.popup(), WM_NCHITTEST, 0, inside), HTCLIENT);

    SendMessageW(widget.popup(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(TakeShowMainWindowMessage());
    widget.RunMenuCommand(kWidgetMenuSolid);
    EXPECT_EQ(widget.style(), WidgetStyle::Solid);
    EXPECT_EQ(events.back().value, WidgetEventValue(std::string("solid")));
}

TEST_F(WidgetWindowTest, ClickThroughFollowsLockAndAltAtEachTick)
{
    WidgetWindow &wall = Make(kWallTextWidgetId);
    WidgetWindow &pill = Make(kPillWidgetId);
    wall.SetVisible(true);
    pill.SetVisible(true);
    const auto through = [](const WidgetWindow &widget) {
        return (GetWindowLongPtrW(widget.popup(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
    };
    const struct {
        bool locked;
        bool altDown;
        bool through;
    } cases[] = {
        {false, false, true}, {false, true, false}, {true, true, true}, {true, false, true}, {false, true, false}};
    for (const auto &c : cases) {
        wall.SetLocked(c.locked);
        desktop.altDown = c.altDown;
        // Sending the timer message directly runs one tick at once, so the new lock and Alt states
        // are applied without waiting.
        SendMessageW(wall.popup(), WM_TIMER, kWidgetTimerId, 0);
        EXPECT_EQ(through(wall), c.through) << "locked " << c.locked << ", Alt " << c.altDown;
        SendMessageW(pill.popup(), WM_TIMER, kWidgetTimerId, 0);
        EXPECT_FALSE(through(pill)) << "the others always take the mouse";
    }
}
