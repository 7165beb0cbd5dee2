/*
 * Runs a real TrayIcon inside a real MainWindow and checks what reaches the shell, the icon's
 * pixels, the flyout and the tray channel. The TrayProgress tests call ChooseTrayProgress and
 * NextIconRefreshDelay directly; the others share a fixture with a recording desktop, a test
 * engine and two clocks, one for wall time and one for ticks. Display data goes in through Update,
 * which merges keys without redrawing, so a test that looks at the ring then sets a title or sends
 * the refresh timer. Clicks and timers arrive as window messages, and their effects are read from
 * the recorded notifications or the windows.
 */
#include "tray_icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "flyout_layout.h"
#include "host_messages.h"
#include "host_query.h"
#include "host_test_support.h"
#include "main_window.h"
#include "test_engine.h"
#include "tray_progress_icon.h"

namespace {

constexpr int64_t kNow = 1741176000000; // 2025-03-05 12:00 UTC
constexpr int64_t kMinute = 60000;

std::wstring Millis(int64_t value) { return std::to_wstring(value); }

// A plain 16 x 16 icon standing for the executable's own, so the tests can
// tell it from a drawn one.
UniqueIcon MakePlainIcon()
{
    // At one bit per pixel a row of 16 takes 2 bytes. AND bits of 0 with XOR bits of 1 make each
    // pixel opaque white.
    std::vector<BYTE> andBits(16 * 2, 0);
    std::vector<BYTE> xorBits(16 * 2, 0xFF);
    return UniqueIcon(CreateIcon(GetModuleHandleW(nullptr), 16, 16, 1, 1, andBits.data(), xorBits.data()));
}

// An icon's colour bitmap as 0xAARRGGBB values, rows from the top.
class IconPixels {
public:
    // Copies the pixels out, so the icon need not outlive this object. If GetIconInfo fails, the
    // size stays 0 and there are no pixels to read.
    explicit IconPixels(HICON icon)
    {
        ICONINFO info{};
        if (!GetIconInfo(icon, &info))
            return;
        // GetIconInfo creates both bitmaps for the caller to delete, so the mask is owned too
        // although its bits are not read.
        const UniqueBitmap color(info.hbmColor);
        const UniqueBitmap mask(info.hbmMask);
        BITMAP bitmap{};
        GetObjectW(color.get(), sizeof(bitmap), &bitmap);
        m_size = bitmap.bmWidth;
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = m_size;
        // A negative height asks GetDIBits for rows from the top; with a positive one the picture
        // would be upside down and OnRing would measure from 6 o'clock.
        format.bmiHeader.biHeight = -m_size;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        m_pixels.resize(static_cast<size_t>(m_size) * m_size);
        const WindowDcScope screen(nullptr);
        GetDIBits(screen.dc(), color.get(), 0, m_size, m_pixels.data(), &format, DIB_RGB_COLORS);
    }

    int size() const { return m_size; }
    // No range check: x and y must lie between 0 and size() - 1.
    uint32_t at(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_size + x]; }

    // The most opaque pixel across the ring's band at a share of the circle
    // from 12 o'clock, clockwise; looking across the band keeps the sample on
    // the ring whether or not its edges are smoothed.
    uint32_t OnRing(double share) const
    {
        const TrayRingGeometry ring = TrayRingGeometryFor(m_size);
        // A share of 0.25 gives pi / 2, with sine 1 and cosine 0: the point straight to the right
        // of the centre, 3 o'clock. The cosine is subtracted below because y grows downwards.
        const double angle = 2 * std::numbers::pi * share;
        const double centre = m_size / 2.0;
        uint32_t strongest = 0;
        // Walks outwards in quarter pixels from one pen width inside the ring's middle line to one
        // outside, twice the width of the band, so no pixel of the band on this line is stepped
        // over.
        for (double r = ring.diameter / 2 - ring.penWidth; r <= ring.diameter / 2 + ring.penWidth; r += 0.25) {
            const int x = static_cast<int>(centre + r * std::sin(angle));
            const int y = static_cast<int>(centre - r * std::cos(angle));
            // At small sizes the walk can leave the bitmap.
            if (x < 0 || y < 0 || x >= m_size || y >= m_size)
                continue;
            if (Alpha(at(x, y)) > Alpha(strongest))
                strongest = at(x, y);
        }
        // Stays 0, fully transparent, when nothing is drawn along the line.
        return strongest;
    }

    // Opaque white pixels inside the ring (the digits on a dark taskbar):
    // how many, and how wide the run of columns holding them.
    struct Ink {
        int count = 0;
        int width = 0;
    };
    Ink WhiteInside() const
    {
        const TrayRingGeometry ring = TrayRingGeometryFor(m_size);
        // The middle line less half the pen is the ring's inner edge, so ring pixels do not count
        // as digits.
        const double inner = ring.diameter / 2 - ring.penWidth / 2;
        // Start values past either end, so the first white pixel sets both. With no white pixel
        // the width comes out negative (-16 for a 16-pixel icon), so read it only when count is
        // above 0.
        int left = m_size;
        int right = -1;
        Ink ink;
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                // Distances are taken from the pixel's centre, hence the half: in a 16-pixel icon
                // column 7 lies at -0.5 and column 8 at +0.5.
                const double dx = x + 0.5 - m_size / 2.0;
                const double dy = y + 0.5 - m_size / 2.0;
                if (std::hypot(dx, dy) >= inner || !IsWhite(at(x, y)))
                    continue;
                ++ink.count;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ink.width = right - left + 1;
        return ink;
    }

    static int Alpha(uint32_t p) { return p >> 24; }
    static int Red(uint32_t p) { return (p >> 16) & 0xFF; }
    static int Green(uint32_t p) { return (p >> 8) & 0xFF; }
    static int Blue(uint32_t p) { return p & 0xFF; }
    // The dot shown in place of digits is 0xFFF3D6. Its blue of 214 fails the test for more than
    // 240, so WhiteInside does not count the dot.
    static bool IsWhite(uint32_t p) { return Alpha(p) > 200 && Red(p) > 240 && Green(p) > 240 && Blue(p) > 240; }
    // The ring's progress colour: #E3C07E on a dark taskbar.
    static bool IsGold(uint32_t p) { return Alpha(p) > 200 && Red(p) > 200 && Blue(p) < 160; }
    // The track: translucent white, stored with straight alpha.
    static bool IsTrack(uint32_t p) { return Alpha(p) > 60 && Alpha(p) < 140 && Red(p) > 200 && Blue(p) > 200; }

private:
    int m_size = 0;
    std::vector<uint32_t> m_pixels;
};

// The main window on a test engine with the real tray icon, on a fake
// desktop and a clock in the test's hands.
class TrayIconTest : public testing::Test {
protected:
    // Also called by hand in the menu test, which needs a new window for each command.
    void SetUp() override
    {
        MainWindowCreateArgs args;
        args.createViewController = TestEngineFactory(log, &engine);
        // The main window takes ownership of the icon; the fixture keeps a bare pointer, which is
        // good only while that window and its icon live.
        args.createTrayIcon = [this](HWND mainWindow) {
            TrayIconCreateArgs trayArgs;
            trayArgs.mainWindow = mainWindow;
            trayArgs.resourceIcon = resourceIcon.get();
            trayArgs.environment = &desktop;
            // Both clocks read the fixture's members at each call, so a test moves time just by
            // adding to now or tick.
            trayArgs.nowMillis = [this] { return now; };
            trayArgs.tickMillis = [this] { return tick; };
            auto icon = std::make_unique<TrayIcon>(std::move(trayArgs));
            tray = icon.get();
            return icon;
        };
        args.settingsKey = settings.path();
        args.environment = &desktop;
        window = std::make_unique<MainWindow>(std::move(args));
        ASSERT_TRUE(window->Create(L"Miqvera tray under test", {10, 10}, {1080, 700}));
        ASSERT_NE(tray, nullptr);
    }

    HWND main() const { return window->GetHandle(); }

    // Stores the two times and nothing more. The icon keeps its picture until a title or the
    // refresh timer redraws it.
    void Next(int64_t nextMs, int64_t windowStartMs)
    {
        tray->Update({{L"next_prayer_time_millis", Millis(nextMs)}, {L"window_start_time_millis", Millis(windowStartMs)}});
    }

    // Sends what the shell sends for a click under version 4: the event in the low word of lParam,
    // the icon's id 1 in the high word. A click toggles, so calling this with the flyout open
    // closes it. SendMessageW returns after the message has been handled, so the result can be
    // checked at once.
    HWND OpenFlyout()
    {
        SendMessageW(main(), kTrayIconMessage, 0, MAKELPARAM(NIN_SELECT, 1));
        return tray->flyout().window();
    }

    bool FlyoutVisible() const { return tray->flyout().IsVisible(); }

    // Hands over a key as the message loop would before dispatching it. True means that the key
    // was used up.
    bool PreTranslate(HWND target, UINT message, WPARAM key)
    {
        MSG msg{};
        msg.hwnd = target;
        msg.message = message;
        msg.wParam = key;
        return window->PreTranslateMessage(msg);
    }

    // The methods called on the tray channel, in order; calls on other channels are left out.
    std::vector<std::string> TrayChannelCalls() const
    {
        std::vector<std::string> methods;
        for (const auto &call : log->calls) {
            if (call.channel == kTrayChannel)
                methods.push_back(call.method);
        }
        return methods;
    }

    FakeDesktopEnvironment desktop;
    ScratchSettingsKey settings;
    UniqueIcon resourceIcon = MakePlainIcon();
    std::shared_ptr<TestEngineLog> log = std::make_shared<TestEngineLog>();
    // Neither pointer owns its object. Both are set while the window is being built and must not
    // be used after it is gone.
    TestEngine *engine = nullptr;
    TrayIcon *tray = nullptr;
    int64_t now = kNow;
    uint64_t tick = 5000000;
    // Declared last so that it is destroyed first: the window and its icon still use the desktop,
    // the resource icon, the log and the clocks above.
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST(TrayProgress, TheRingAndMinutesFollowTheWindowAndTheNextPrayer)
{
    const struct {
        const char *name;
        int64_t next;
        int64_t start;
        bool highContrast;
        bool shown;
        // Elapsed share of the window: 120 min gone of 120 + 45 gives 0.727, and 60 min of 60.5
        // gives 0.992.
        float progress;
        // Whole minutes left, rounded down, so 30 s gives 0; -1 asks for a dot in place of digits.
        int minutes;
    } cases[] = {
        {"45 min left, window began 2 h ago", kNow + 45 * kMinute, kNow - 120 * kMinute, false, true, 0.727f, 45},
        {"30 s left", kNow + 30000, kNow - 60 * kMinute, false, true, 0.992f, 0},
        {"exactly an hour left: a dot", kNow + 60 * kMinute, kNow - 60 * kMinute, false, true, 0.5f, -1},
        {"window start ahead: empty ring", kNow + 20 * kMinute, kNow + 10 * kMinute, false, true, 0, 20},
        {"no window start: empty ring", kNow + 20 * kMinute, 0, false, true, 0, 20},
        {"next prayer now", kNow, kNow - 60 * kMinute, false, false, 0, 0},
        {"no next prayer", 0, 0, false, false, 0, 0},
        {"high contrast", kNow + 45 * kMinute, kNow - 120 * kMinute, true, false, 0, 0},
    };
    for (const auto &c : cases) {
        const auto shown = ChooseTrayProgress(kNow, c.next, c.start, c.highContrast);
        ASSERT_EQ(shown.has_value(), c.shown) << c.name;
        // Rows that show nothing leave progress and minutes unchecked.
        if (shown) {
            EXPECT_NEAR(shown->progress, c.progress, 0.001) << c.name;
            EXPECT_EQ(shown->minutes, c.minutes) << c.name;
        }
    }
}

TEST(TrayProgress, TheIconIsRedrawnWhenTheMinutesLeftChange)
{
    // The delay is the part of the time left beyond whole minutes, plus 1 ms to land just past the
    // change: 30000 + 1 here. With exactly 45 min left the number falls to 44 after 1 ms.
    EXPECT_EQ(NextIconRefreshDelay(kNow, kNow + 45 * kMinute + 30000), 30001u);
    EXPECT_EQ(NextIconRefreshDelay(kNow, kNow + 45 * kMinute), 1u);
    // In the last minute the next change is the prayer itself, 500 ms away; after it there is
    // nothing to wait for.
    EXPECT_EQ(NextIconRefreshDelay(kNow, kNow + 500), 501u);
    EXPECT_FALSE(NextIconRefreshDelay(kNow, kNow));
    EXPECT_FALSE(NextIconRefreshDelay(kNow, 0));
    // "-99999999999999999999" in the display map reads as the lowest value.
    EXPECT_FALSE(NextIconRefreshDelay(kNow, std::numeric_limits<int64_t>::min()));
    // Subtracting kNow from the lowest value would overflow a signed 64-bit number, so such a time
    // has to be ruled out before the difference is taken.
    EXPECT_FALSE(ChooseTrayProgress(kNow, std::numeric_limits<int64_t>::min(), kNow - kMinute, false));
}

TEST_F(TrayIconTest, IsAddedWithTheFirstTooltipAndVersionFour)
{
    ASSERT_GE(desktop.notifications.size(), 2u);
    const auto &add = desktop.notifications[0];
    EXPECT_EQ(add.message, DWORD{NIM_ADD});
    EXPECT_EQ(add.data.hWnd, main());
    EXPECT_EQ(add.data.uID, 1u);
    EXPECT_EQ(add.data.uCallbackMessage, kTrayIconMessage);
    // NIF_SHOWTIP is needed because version 4 otherwise suppresses the standard tooltip.
    EXPECT_EQ(add.data.uFlags, UINT{NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP});
    // No prayer times have come in yet, so there is no ring to draw.
    EXPECT_EQ(add.data.hIcon, resourceIcon.get());
    EXPECT_STREQ(add.data.szTip, L"Miqvera \u2014 prayer times");
    // The version is set on an icon that already exists, so this call has to follow the add.
    EXPECT_EQ(desktop.notifications[1].message, DWORD{NIM_SETVERSION});
    EXPECT_EQ(desktop.notifications[1].data.uVersion, UINT{NOTIFYICON_VERSION_4});
    EXPECT_TRUE(tray->added());
}

TEST_F(TrayIconTest, TheTitleSetsTheTooltipAfterThePrefixCutToWhatTheShellHolds)
{
    // szTip holds 128 characters with its closing zero, so 127 remain for text. The prefix takes
    // 10 of them and 117 of the 200 x's fit.
    const std::wstring long200(200, L'x');
    const struct {
        std::wstring title;
        std::wstring tooltip;
    } cases[] = {
        {L"Asr \u00B7 12m", L"Miqvera \u00B7 Asr \u00B7 12m"},
        {L"", L"Miqvera \u00B7 "},
        {long200, (L"Miqvera \u00B7 " + long200).substr(0, 127)},
    };
    for (const auto &c : cases) {
        tray->SetTitle(c.title);
        EXPECT_EQ(tray->tooltip(), c.tooltip);
        ASSERT_EQ(desktop.notifications.back().message, DWORD{NIM_MODIFY});
        EXPECT_EQ(std::wstring(desktop.notifications.back().data.szTip), c.tooltip) << "reaches the shell";
    }
}

TEST_F(TrayIconTest, TheChannelsTitleWithoutTextLeavesThePrefix)
{
    // The call still succeeds without a "text" argument, and the text counts as empty.
    const auto reply = engine->CallHost(kTrayChannel, "title", engine::EncodableMap{});
    ASSERT_TRUE(reply.has_value() && reply->isSuccess());
    EXPECT_EQ(tray->tooltip(), L"Miqvera \u00B7 ");
    // The channel carries UTF-8: the bytes C2 B7 are the middle dot, U+00B7 in the tooltip.
    const auto titled = engine->CallHost(kTrayChannel, "title", engine::EncodableMap{{"text", "Isha \xC2\xB7 1h"}});
    ASSERT_TRUE(titled.has_value() && titled->isSuccess());
    EXPECT_EQ(tray->tooltip(), L"Miqvera \u00B7 Isha \u00B7 1h");
}

TEST_F(TrayIconTest, UpdateMergesKeysAndNeverRemovesOneNorTouchesTheIcon)
{
    tray->Update({{L"next_prayer_name", L"Asr"}, {L"user_city", L"Mostar"}, {L"unknown_key", L"kept"}});
    // Taken after the first update, so the later comparison shows that the two updates that follow
    // send nothing to the shell.
    const size_t shellCalls = desktop.notifications.size();
    tray->Update({{L"user_city", L"Sarajevo"}, {L"next_prayer_time_millis", Millis(kNow + 45 * kMinute)}});
    tray->Update({});
    EXPECT_EQ(tray->GetValue("next_prayer_name"), L"Asr");
    EXPECT_EQ(tray->GetValue("user_city"), L"Sarajevo");
    EXPECT_EQ(tray->GetValue("unknown_key"), L"kept");
    // A key that was not sent reads as empty text, the same as one sent empty.
    EXPECT_EQ(tray->GetValue("hijri_date"), L"");
    EXPECT_EQ(tray->GetInt64("next_prayer_time_millis"), kNow + 45 * kMinute);
    EXPECT_EQ(tray->icon(), resourceIcon.get()) << "the picture changes with a title";
    EXPECT_EQ(desktop.notifications.size(), shellCalls);

    // Numbers are read from the leading digits: "12ab" gives 12, and text with no number gives 0.
    for (const auto &[text, number] : {std::pair{L"12ab", 12}, {L"-5", -5}, {L"abc", 0}, {L"", 0}}) {
        tray->Update({{L"widget_scale", text}});
        EXPECT_EQ(tray->GetInt64("widget_scale"), number) << std::wstring(text);
    }
}

TEST_F(TrayIconTest, RefreshingShowsTheResourceIconOrTheRingOnTheIconsPixels)
{
    enum class Shows { Resource, Ring };
    const struct {
        const char *name;
        bool highContrast;
        int64_t next;
        int64_t start;
        Shows shows;
        // Worked out as elapsed over whole: 30 min gone and 90 to come gives 30 / 120 = 0.25.
        double goldUpTo;   // share of the circle drawn in gold
        int digits;        // 0: a dot instead
    } cases[] = {
        {"high contrast", true, kNow + 45 * kMinute, kNow - 120 * kMinute, Shows::Resource, 0, 0},
        {"next prayer now", false, kNow, kNow - 60 * kMinute, Shows::Resource, 0, 0},
        {"next prayer passed", false, kNow - kMinute, kNow - 60 * kMinute, Shows::Resource, 0, 0},
        {"45 minutes left of a window begun 2 hours ago", false, kNow + 45 * kMinute, kNow - 120 * kMinute,
         Shows::Ring, 0.727, 2},
        {"30 seconds left", false, kNow + 30000, kNow - 60 * kMinute, Shows::Ring, 0.99, 1},
        {"an hour or more left", false, kNow + 90 * kMinute, kNow - 30 * kMinute, Shows::Ring, 0.25, 0},
        {"the window starts later", false, kNow + 20 * kMinute, kNow + 10 * kMinute, Shows::Ring, 0, 2},
    };
    // Each keeps the width from the latest case with that many digits, for comparison after the
    // loop.
    int oneDigitWidth = 0;
    int twoDigitWidth = 0;
    for (const auto &c : cases) {
        desktop.highContrast = c.highContrast;
        Next(c.next, c.start);
        // The title is what makes the icon redraw; without it the picture of the previous case
        // would remain.
        tray->SetTitle(L"Asr");
        ASSERT_EQ(desktop.notifications.back().data.hIcon, tray->icon()) << c.name << ": the shell gets the icon";
        if (c.shows == Shows::Resource) {
            EXPECT_EQ(tray->icon(), resourceIcon.get()) << c.name;
            continue;
        }
        ASSERT_NE(tray->icon(), resourceIcon.get()) << c.name;
        const IconPixels icon(tray->icon());
        // The ring must be drawn at the small-icon size for the system's DPI, or the shell would
        // scale it and blur the digits.
        ASSERT_EQ(icon.size(), GetSystemMetricsForDpi(SM_CXSMICON, GetDpiForSystem())) << c.name;
        // Gold from 12 o'clock clockwise up to the share, the track after it;
        // samples keep clear of the round caps at the arc's ends.
        for (const double share : {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95}) {
            const uint32_t pixel = icon.OnRing(share);
            // With 0.727 the samples up to 0.65 must be gold and those at 0.8 and 0.95 track.
            // Samples within 0.05 of the end are not judged.
            if (share < c.goldUpTo - 0.05) {
                EXPECT_TRUE(IconPixels::IsGold(pixel)) << c.name << " at " << share << std::hex << " " << pixel;
            } else if (share > c.goldUpTo + 0.05) {
                EXPECT_TRUE(IconPixels::IsTrack(pixel)) << c.name << " at " << share << std::hex << " " << pixel;
            }
        }
        const IconPixels::Ink ink = icon.WhiteInside();
        if (c.digits == 0) {
            EXPECT_EQ(ink.count, 0) << c.name;
            // The mask drops the alpha byte, so the dot's colour alone is compared.
            const uint32_t centre = icon.at(icon.size() / 2, icon.size() / 2);
            EXPECT_EQ(centre & 0x00FFFFFF, 0xFFF3D6u) << c.name << ": the dot";
        } else {
            EXPECT_GT(ink.count, 0) << c.name << ": digits";
            (c.digits == 1 ? oneDigitWidth : twoDigitWidth) = ink.width;
        }
    }
    EXPECT_GT(twoDigitWidth, oneDigitWidth) << "\"45\" is wider than \"0\"";
}

TEST_F(TrayIconTest, OnALightTaskbarTheRingIsDarkGold)
{
    // Set before the title, since the colours are chosen when the icon is drawn.
    desktop.systemUsesLightTheme = 1;
    Next(kNow + 45 * kMinute, kNow - 120 * kMinute);
    tray->SetTitle(L"Asr");
    const IconPixels icon(tray->icon());
    // The ring is smoothed: the strongest pixel across it may be a little
    // short of whole, and dark gold over the track is a shade darker still.
    const uint32_t gold = icon.OnRing(0.3);
    // The sample at 0.3 lies well inside the arc, which reaches 120 / 165 = 0.727 of the circle.
    EXPECT_GE(IconPixels::Alpha(gold), 0xE0) << std::hex << gold;
    EXPECT_NEAR(IconPixels::Red(gold), 0x8A, 8) << std::hex << gold;
    EXPECT_NEAR(IconPixels::Green(gold), 0x65, 8) << std::hex << gold;
    EXPECT_NEAR(IconPixels::Blue(gold), 0x28, 8) << std::hex << gold;
    // Past the arc's end at 0.727, so only the track is there. IsTrack looks for a light track and
    // would not match this one.
    const uint32_t track = icon.OnRing(0.9);
    EXPECT_EQ(track & 0x00FFFFFF, 0u) << "a black track";
    EXPECT_GE(IconPixels::Alpha(track), 0x44) << "at alpha 80, or nearly";
    EXPECT_LE(IconPixels::Alpha(track), 0x50) << "at alpha 80, or nearly";
}

TEST_F(TrayIconTest, TheRefreshTimerRedrawsFromTheLatestDataAndKeepsTheTooltip)
{
    // 61 minutes are left, so two minutes on the clock take the icon from a dot to 59.
    Next(kNow + 61 * kMinute, kNow - 30 * kMinute);
    tray->SetTitle(L"Maghrib \u00B7 1h 1m");
    EXPECT_EQ(IconPixels(tray->icon()).WhiteInside().count, 0) << "a dot while an hour or more is left";

    // Two minutes later, no new title: the timer the icon set redraws it.
    now += 2 * kMinute;
    const size_t shellCalls = desktop.notifications.size();
    // Sending the message by hand stands for the timer going off, so the test does not wait. The
    // handler reads the moved clock.
    SendMessageW(main(), WM_TIMER, kTrayIconRefreshTimer, 0);
    ASSERT_EQ(desktop.notifications.size(), shellCalls + 1);
    EXPECT_EQ(desktop.notifications.back().message, DWORD{NIM_MODIFY});
    EXPECT_GT(IconPixels(tray->icon()).WhiteInside().count, 0) << "59 minutes now show as digits";
    // The tooltip still says "1h 1m": a timer redraw changes the picture and leaves the text to
    // the next title.
    EXPECT_EQ(tray->tooltip(), L"Miqvera \u00B7 Maghrib \u00B7 1h 1m");

    // 62 minutes have now passed in total and the prayer was 61 away, so the ring gives way to the
    // resource icon.
    now += 60 * kMinute;
    SendMessageW(main(), WM_TIMER, kTrayIconRefreshTimer, 0);
    EXPECT_EQ(tray->icon(), resourceIcon.get()) << "the prayer has come";
}

TEST_F(TrayIconTest, ATaskbarRestartAddsTheIconAgainAndShowsAHiddenWindowWhenThatFails)
{
    // Explorer broadcasts this message when it makes a new taskbar, which has lost the icons of
    // the old one. Registering the same name yields the same number the window listens for.
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    ASSERT_FALSE(IsWindowVisible(main()));
    SendMessageW(main(), taskbarCreated, 0, 0);
    // The add is last but one because the version is set again right after it.
    EXPECT_EQ(desktop.notifications[desktop.notifications.size() - 2].message, DWORD{NIM_ADD});
    EXPECT_FALSE(IsWindowVisible(main()));

    // After a failed add no version call follows, so the add is now the last entry.
    desktop.notifySucceeds = false;
    SendMessageW(main(), taskbarCreated, 0, 0);
    EXPECT_EQ(desktop.notifications.back().message, DWORD{NIM_ADD});
    EXPECT_FALSE(tray->added());
    EXPECT_TRUE(IsWindowVisible(main())) << "no icon to come back through";
}

TEST_F(TrayIconTest, MenuCommandsOpenTheWindowThePreferencesOrQuit)
{
    const struct {
        UINT command;
        bool visible;
        std::vector<std::string> calls;
        bool destroyed;
    } cases[] = {
        {kTrayMenuOpen, true, {}, false},
        {kTrayMenuPreferences, true, {"openPreferences"}, false},
        {0, false, {}, false},
        {kTrayMenuQuit, false, {}, true},
    };
    for (const auto &c : cases) {
        // Replaces the window gtest's own SetUp made, or builds one after the reset below. Each
        // command needs its own, as quitting destroys the window.
        SetUp();
        tray->RunMenuCommand(c.command);
        // Lets posted messages run, so that a window closed by one is gone before it is checked.
        PumpMessages();
        EXPECT_EQ(main() == nullptr, c.destroyed) << c.command;
        if (main()) {
            EXPECT_EQ(IsWindowVisible(main()) != FALSE, c.visible) << c.command;
        }
        EXPECT_EQ(TrayChannelCalls(), c.calls) << c.command;
        window.reset();
        // A new log goes in before the next SetUp hands it to the engine; otherwise earlier calls
        // would be counted again.
        log = std::make_shared<TestEngineLog>();
    }
}

TEST_F(TrayIconTest, AClickOpensTheFlyoutAboveTheIconWithTheWindowText)
{
    // The flyout is 340 by 436, so it should span x from 876 to 1216 and end at y 762 or higher, 8
    // px above the icon.
    desktop.iconRect = RECT{1200, 770, 1216, 786};
    tray->Update({{L"next_prayer_name", L"Asr"},
                  {L"next_prayer_time_millis", Millis(kNow + 125 * kMinute)},
                  {L"time_format_24h", L"1"}});
    const HWND flyout = OpenFlyout();
    ASSERT_NE(flyout, nullptr);
    EXPECT_TRUE(FlyoutVisible());

    RECT rect{};
    GetWindowRect(flyout, &rect);
    EXPECT_EQ(rect.right, 1216) << "right edge on the icon's";
    EXPECT_EQ(rect.right - rect.left, 340);
    EXPECT_EQ(rect.bottom - rect.top, 436);
    EXPECT_LE(rect.bottom, 770 - 8);
    EXPECT_TRUE(GetWindowLongW(flyout, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // An owned window stays above its owner and is destroyed with it.
    EXPECT_EQ(GetWindow(flyout, GW_OWNER), main());

    wchar_t text[256] = {};
    GetWindowTextW(flyout, text, 256);
    // The time in the middle depends on the zone, so only the text around it is compared.
    EXPECT_TRUE(std::wstring_view(text).starts_with(L"Miqvera prayer times. Next: Asr at ")) << text;
    EXPECT_TRUE(std::wstring_view(text).ends_with(L", in 2h 05m")) << text;
    EXPECT_EQ(desktop.LastAttribute(kDwmWindowCornerPreference), kDwmCornerRound);
    EXPECT_EQ(desktop.LastAttribute(kDwmBorderColor), DWORD{RGB(0xD6, 0xD2, 0xC8)});

    // An update re-themes the open flyout at once.
    tray->Update({{L"app_theme_mode", L"dark"}});
    EXPECT_TRUE(tray->flyout().palette().dark);
    EXPECT_EQ(desktop.LastAttribute(kDwmBorderColor), DWORD{RGB(0x34, 0x40, 0x3A)});

    // A second click closes it.
    OpenFlyout();
    EXPECT_FALSE(FlyoutVisible());
}

TEST_F(TrayIconTest, QuestionsFromOutsideGetTheTooltipAndTheOpenFlyoutsNextPrayer)
{
    QueryReplyWindow reply;
    ASSERT_NE(reply.handle(), nullptr);
    const UINT question = RegisterWindowMessageW(kHostQueryMessageName);
    // Sends one question and returns the answers collected. The reply has to arrive before
    // SendMessageW returns, as there is no waiting afterwards.
    const auto ask = [&](WPARAM kind) {
        reply.answers.clear();
        SendMessageW(main(), question, kind, reinterpret_cast<LPARAM>(reply.handle()));
        return reply.answers;
    };
    using Answers = std::vector<std::wstring>;

    tray->SetTitle(L"Isha in 1h 23m");
    EXPECT_EQ(ask(kHostQueryTrayTip), Answers{L"Miqvera \u00B7 Isha in 1h 23m"});

    // 5025000 ms is 5025 s: 3600 + 23 * 60 + 45, hence 01:23:45.
    tray->Update({{L"next_prayer_name", L"Isha"}, {L"next_prayer_time_millis", Millis(kNow + 5025000)}});
    EXPECT_EQ(ask(kHostQueryFlyoutText), Answers{}) << "the flyout is closed";
    ASSERT_NE(OpenFlyout(), nullptr);
    EXPECT_EQ(ask(kHostQueryFlyoutText), Answers{L"Isha 01:23:45"});
    now += 1000;
    EXPECT_EQ(ask(kHostQueryFlyoutText), Answers{L"Isha 01:23:44"}) << "the countdown as it stands now";
    tray->Update({{L"next_prayer_name", L""}, {L"next_prayer_time_millis", L"0"}});
    EXPECT_EQ(ask(kHostQueryFlyoutText), Answers{L"\u2014"}) << "no next prayer: the card's dash alone";

    EXPECT_EQ(ask(kHostQueryClock), Answers{std::to_wstring(now)}) << "the clock its countdowns go by";
    // A kind that is not known gets no answer at all, which differs from an empty one.
    EXPECT_EQ(ask(0), Answers{});
    EXPECT_EQ(ask(4), Answers{});
}

TEST_F(TrayIconTest, TheFlyoutClosesOnEscapeAndDeactivationAndEnterOpensTheWindow)
{
    // Escape closes; keys for other windows are left alone.
    HWND flyout = OpenFlyout();
    ASSERT_TRUE(FlyoutVisible());
    // The same key sent to the main window is passed on, so Escape keeps its meaning there.
    EXPECT_FALSE(PreTranslate(main(), WM_KEYDOWN, VK_ESCAPE));
    EXPECT_TRUE(FlyoutVisible());
    EXPECT_TRUE(PreTranslate(flyout, WM_KEYDOWN, VK_ESCAPE));
    EXPECT_FALSE(FlyoutVisible());

    // Losing activation (a click elsewhere) closes it.
    flyout = OpenFlyout();
    ASSERT_TRUE(FlyoutVisible());
    SendMessageW(flyout, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(FlyoutVisible());

    // Enter presses the default button, "Open Miqvera".
    tick += GetDoubleClickTime();
    // The flyout was just hidden by deactivation, and a click within the double-click time would
    // be swallowed. The tick has been moved on so that this click opens it.
    flyout = OpenFlyout();
    ASSERT_TRUE(FlyoutVisible());
    ASSERT_FALSE(IsWindowVisible(main()));
    const HWND openButton = GetDlgItem(flyout, flyout::kOpenButtonId);
    ASSERT_NE(openButton, nullptr);
    // The key goes to the button, a child window, so keys for the flyout's children must be
    // recognised as its own.
    EXPECT_TRUE(PreTranslate(openButton, WM_KEYDOWN, VK_RETURN));
    EXPECT_FALSE(FlyoutVisible());
    EXPECT_TRUE(IsWindowVisible(main()));

    // The flyout's "Quit" ends the program with the main window.
    OpenFlyout();
    // The same message a button sends to its parent when pressed.
    SendMessageW(tray->flyout().window(), WM_COMMAND, MAKEWPARAM(flyout::kQuitButtonId, BN_CLICKED), 0);
    PumpMessages();
    EXPECT_EQ(main(), nullptr);
}

// A click on the icon while the flyout is open first takes activation from
// the flyout (which hides it) and then arrives as a toggle: within the
// double-click time of such a hide it leaves the flyout closed.
TEST_F(TrayIconTest, AClickThatHidTheFlyoutByDeactivationDoesNotOpenItAgain)
{
    // Read from the system, because the user can change it.
    const UINT doubleClick = GetDoubleClickTime();
    const struct {
        const char *name;
        // Ticks between the hide and the click. The limit itself is already late enough: one tick
        // less leaves the flyout closed.
        uint64_t clickAfterMs;
        bool opens;
    } cases[] = {
        {"at once", 0, false},
        {"just inside the double-click time", doubleClick - 1, false},
        {"at the double-click time", doubleClick, true},
        {"much later", 10 * doubleClick, true},
    };
    for (const auto &c : cases) {
        HWND flyout = OpenFlyout();
        ASSERT_TRUE(FlyoutVisible()) << c.name;
        SendMessageW(flyout, WM_ACTIVATE, WA_INACTIVE, 0);
        ASSERT_FALSE(FlyoutVisible()) << c.name;
        tick += c.clickAfterMs;
        OpenFlyout();
        EXPECT_EQ(FlyoutVisible(), c.opens) << c.name;
        if (!c.opens) {
            // It stays closed for that one click only.
            OpenFlyout();
            EXPECT_TRUE(FlyoutVisible()) << c.name;
        }
        // Leaves the flyout closed and any recent hide far in the past, so one case cannot affect
        // the next.
        tray->HideFlyout();
        tick += 10 * doubleClick;
    }

    // Closing by Escape or by the icon itself is no deactivation: the next
    // click opens at once.
    OpenFlyout();
    ASSERT_TRUE(PreTranslate(tray->flyout().window(), WM_KEYDOWN, VK_ESCAPE));
    OpenFlyout();
    EXPECT_TRUE(FlyoutVisible());
    OpenFlyout();
    ASSERT_FALSE(FlyoutVisible());
    OpenFlyout();
    EXPECT_TRUE(FlyoutVisible());
}
