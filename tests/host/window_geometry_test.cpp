/*
 * Checks the window rectangle arithmetic without opening a window: scaling by dpi, the minimum
 * size, the choice whether a saved rectangle may be restored, and its byte form. The dpi, the
 * virtual screen size and the monitor lookup are passed in as plain values and a function, so the
 * results don't depend on the machine's screens.
 */
#include "window_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(ScaledWindowRect, ScalesOriginAndSizeByTheMonitorDpi)
{
    // The expected right and bottom edges are the scaled origin plus the scaled size: at 144 dpi
    // 15 + 1620 = 1635 and 15 + 1170 = 1185.
    const struct {
        UINT dpi;
        RECT expected;
    } cases[] = {
        {96, {10, 10, 1090, 790}},
        {144, {15, 15, 1635, 1185}},  // 150 %: 1620 x 1170
        {120, {12, 12, 1362, 987}},   // 125 %: 12.5 truncates to 12
    };
    for (const auto &c : cases)
        EXPECT_TRUE(SameRect(ScaledWindowRect({10, 10}, {1080, 780}, c.dpi), c.expected)) << c.dpi;
}

TEST(MinimumTrackSize, IsTheDipMinimumAtTheWindowDpi)
{
    EXPECT_EQ(MinimumTrackSize(96).x, 940);
    EXPECT_EQ(MinimumTrackSize(96).y, 700);
    // 940 x 1.5 = 1410 and 700 x 1.5 = 1050.
    EXPECT_EQ(MinimumTrackSize(144).x, 1410);
    EXPECT_EQ(MinimumTrackSize(144).y, 1050);
}

TEST(RestorableWindowRect, NeedsASizeAndAReachableTitleStrip)
{
    const RECT screen{0, 0, 1920, 1040}; // work area above a taskbar
    const SIZE virtualScreen{1920, 1080};
    // The work area when the strip touches the screen, like MonitorFromRect.
    const WorkAreaLookup oneMonitor = [screen](const RECT &strip) -> std::optional<RECT> {
        RECT overlap{};
        // The overlap is tested against the whole monitor, but the answer is the work area. A
        // strip reaching behind the taskbar therefore still finds a monitor, and
        // RestorableWindowRect itself has to reject it.
        const RECT monitor{0, 0, 1920, 1080};
        if (!IntersectRect(&overlap, &strip, &monitor))
            return std::nullopt;
        return screen;
    };
    // The title strip is 32 px high at 96 dpi and 48 px at 144: from top 1008 it ends at 1040,
    // exactly the work area's bottom, while from 1020 it ends at 1052 and is refused. Across, 100
    // dip must be visible: 1920 - 1820 = 100 passes, 99 doesn't. Oversized rectangles keep their
    // origin and lose width or height: 1927 + 7 = 1934 is cut to 1920, so the right edge becomes
    // -7 + 1920 = 1913.
    const struct {
        const char *name;
        RECT saved;
        UINT dpi;
        std::optional<RECT> restored;
    } cases[] = {
        {"300 by 300", {100, 100, 400, 400}, 96, RECT{100, 100, 400, 400}},
        {"299 wide", {100, 100, 399, 800}, 96, std::nullopt},
        {"299 high", {100, 100, 900, 399}, 96, std::nullopt},
        {"inverted", {900, 900, 100, 100}, 96, std::nullopt},
        {"on no monitor", {3000, 100, 4000, 900}, 96, std::nullopt},
        {"strip partly above the work area", {100, -10, 1000, 700}, 96, std::nullopt},
        {"strip under the work area's bottom edge", {100, 1020, 1000, 1700}, 96, std::nullopt},
        {"strip just inside the bottom edge", {100, 1008, 1000, 1700}, 96, RECT{100, 1008, 1000, 1700}},
        {"99 dip visible at the right", {1821, 100, 2800, 900}, 96, std::nullopt},
        {"100 dip visible at the right", {1820, 100, 2800, 900}, 96, RECT{1820, 100, 2800, 900}},
        {"149 px visible at 144 dpi", {1771, 100, 2800, 900}, 144, std::nullopt},
        {"150 px visible at 144 dpi", {1770, 100, 2800, 900}, 144, RECT{1770, 100, 2800, 900}},
        {"48 px strip fits at 144 dpi", {100, 992, 1000, 1700}, 144, RECT{100, 992, 1000, 1700}},
        {"48 px strip cut at 144 dpi", {100, 993, 1000, 1700}, 144, std::nullopt},
        {"far outside the int range", {LONG_MIN, LONG_MIN, LONG_MAX, LONG_MAX}, 96, std::nullopt},
        // Its strip spans the screen, but no 32-bit width holds it; bounded
        // by the virtual screen it lies far off to the left.
        {"from the lowest to the highest x", {LONG_MIN, 100, LONG_MAX, 900}, 96, std::nullopt},
        {"to the highest x: bounded to the screen's width", {100, 100, LONG_MAX, 900}, 96, RECT{100, 100, 2020, 900}},
        {"to the highest y: bounded to the screen's height", {100, 100, 900, LONG_MAX}, 96, RECT{100, 100, 900, 1180}},
        {"a frame's width wider than the screen", {-7, 0, 1927, 1047}, 96, RECT{-7, 0, 1913, 1047}},
    };
    for (const auto &c : cases) {
        const std::optional<RECT> restored = RestorableWindowRect(c.saved, c.dpi, virtualScreen, oneMonitor);
        // This must be an ASSERT: past it both optionals are filled or both empty, so checking one
        // allows reading both.
        ASSERT_EQ(restored.has_value(), c.restored.has_value()) << c.name;
        if (restored) {
            EXPECT_TRUE(SameRect(*restored, *c.restored)) << c.name;
        }
    }
}

TEST(WindowRectEncoding, IsSixteenLittleEndianBytes)
{
    // The edges are stored as left, top, right, bottom, low byte first. The negative -1920 is
    // 0xFFFFF880 and so gives 80 F8 FF FF; the right edge has four different bytes, which shows
    // any swap.
    const RECT rect{-1920, 15, 0x01020304, -1};
    const auto bytes = EncodeWindowRect(rect);
    const std::vector<uint8_t> expected = {0x80, 0xF8, 0xFF, 0xFF, 0x0F, 0x00, 0x00, 0x00,
                                           0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
    const auto decoded = DecodeWindowRect(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(SameRect(*decoded, rect));

    // One byte short must give no rectangle.
    EXPECT_FALSE(DecodeWindowRect(std::span<const uint8_t>(bytes.data(), 15)).has_value());
}
