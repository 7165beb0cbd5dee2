/*
 * Checks what the flyout shows and where it goes, from fixed inputs and without opening a window.
 * Display maps of text values go through the row, card and window-text functions at a fixed time,
 * while the geometry functions take plain rectangles, label widths and a DPI. The expected clock
 * times are formatted with the program's own time functions, so the results hold in whatever time
 * zone the tests run. Most tests walk a table of cases and print the case with a failure.
 */
#include "flyout_layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "flyout_paint.h"
#include "paint_kit.h"
#include "time_text.h"
#include "win32_handles.h"

namespace {

constexpr int64_t kNow = 1741176000000; // 2025-03-05 12:00 UTC
constexpr int64_t kMinute = 60000;

// The display map carries times as text, so a minute offset becomes a decimal string: At(-30) is
// half an hour before kNow, At(90) an hour and a half after it.
std::wstring At(int64_t minutesFromNow) { return std::to_wstring(kNow + minutesFromNow * kMinute); }

// One letter per row, Fajr to Isha: Passed, Current, Next, Upcoming.
std::string States(const std::array<FlyoutRow, 5> &rows)
{
    std::string letters;
    // The state's numeric value picks the letter, so the string has to follow the order of the
    // enumerators.
    for (const FlyoutRow &row : rows)
        letters += "PCNU"[static_cast<int>(row.state)];
    return letters;
}

} // namespace

TEST(FlyoutLayout, RowsMatchTheNextPrayerByLabelAndTheCurrentByEnglishName)
{
    // Three times lie before kNow and two after it, so the times by themselves would give PPPUU.
    // The names added by each case turn single rows into C or N.
    const DisplayMap day{{L"fajr_time_millis", At(-400)},  {L"dhuhr_time_millis", At(-200)},
                         {L"asr_time_millis", At(-30)},    {L"maghrib_time_millis", At(90)},
                         {L"isha_time_millis", At(180)}};
    // Works on a copy of the day, so the cases do not affect each other. A key that is already
    // there is overwritten, which is how a case moves a prayer's time.
    const auto with = [&day](std::initializer_list<std::pair<const std::wstring, std::wstring>> extra) {
        DisplayMap map = day;
        for (const auto &[key, value] : extra)
            map[key] = value;
        return map;
    };
    // In the third case the row is labelled Jummah, so the next name "Dhuhr" marks nothing, while
    // the current name "Dhuhr" still matches the English name and gives C. Asr, 30 minutes past,
    // stays P and the last two rows stay U: PCPUU. With an empty map no row counts as passed.
    const struct {
        const char *name;
        DisplayMap map;
        std::string states;
        std::wstring dhuhrLabel;
    } cases[] = {
        {"Asr now, Maghrib next", with({{L"current_prayer", L"Asr"}, {L"next_prayer_name", L"Maghrib"}}), "PPCNU",
         L"Dhuhr"},
        {"Jummah next on a Friday",
         with({{L"dhuhr_display_name", L"Jummah"}, {L"next_prayer_name", L"Jummah"}, {L"dhuhr_time_millis", At(20)},
               {L"asr_time_millis", At(200)}}),
         "PNUUU", L"Jummah"},
        {"a next name that is not the label matches nothing",
         with({{L"dhuhr_display_name", L"Jummah"}, {L"next_prayer_name", L"Dhuhr"}, {L"current_prayer", L"Dhuhr"}}),
         "PCPUU", L"Jummah"},
        {"no data: English names, all upcoming", {}, "UUUUU", L"Dhuhr"},
    };
    for (const auto &c : cases) {
        const auto rows = FlyoutRows(c.map, kNow);
        EXPECT_EQ(States(rows), c.states) << c.name;
        EXPECT_EQ(rows[1].label, c.dhuhrLabel) << c.name;
        // The English name stays Dhuhr even when the label reads Jummah; matching the current
        // prayer depends on it.
        EXPECT_EQ(rows[1].englishName, L"Dhuhr") << c.name;
    }
}

TEST(FlyoutLayout, TheWindowTextTellsTheNextPrayerAndTheTimeLeft)
{
    // Minutes are rounded down, so 59 min 59 s reads "59m". From an hour up the minutes take two
    // digits: 125 = 2 * 60 + 5 gives "2h 05m". With 900 ms left no duration is told and the text
    // ends with the clock time.
    const struct {
        const char *name;
        const wchar_t *nextName;
        int64_t remainingMs;
        std::wstring ending;
    } cases[] = {
        {"59 minutes 59 seconds", L"Asr", 59 * kMinute + 59000, L", in 59m"},
        {"2 hours 5 minutes", L"Asr", 125 * kMinute, L", in 2h 05m"},
        {"under a second", L"Asr", 900, L"Asr at " + FormatClockTime(*LocalTimeOfMillis(kNow + 900), L"1")},
    };
    for (const auto &c : cases) {
        const DisplayMap map{{L"next_prayer_name", c.nextName},
                             {L"next_prayer_time_millis", std::to_wstring(kNow + c.remainingMs)},
                             {L"time_format_24h", L"1"}};
        const std::wstring text = FlyoutWindowText(map, kNow);
        // The clock time between the two checked parts depends on the local time zone, so the
        // first two cases leave it out.
        EXPECT_TRUE(text.starts_with(L"Miqvera prayer times. Next: Asr at ")) << c.name;
        EXPECT_TRUE(text.ends_with(c.ending)) << c.name;
    }
    EXPECT_EQ(FlyoutWindowText({}, kNow), L"Miqvera prayer times");
}

TEST(FlyoutLayout, TheCardShowsTheNextPrayerOrWhatIsMissing)
{
    // An empty map must still give a complete card: a dash for the countdown and a hint in place
    // of the time and city.
    const FlyoutCardTexts empty = FlyoutCard({}, kNow);
    EXPECT_EQ(empty.eyebrow, L"MIQVERA");
    EXPECT_EQ(empty.eyebrowArabic, L"");
    EXPECT_EQ(empty.countdown, L"\u2014");
    EXPECT_EQ(empty.subtitle, L"Open Miqvera and choose your city");
    EXPECT_EQ(empty.footer, L"Miqvera");

    DisplayMap map{{L"next_prayer_name", L"Jummah"}, {L"next_prayer_time_millis", At(61)},
                   {L"time_format_24h", L"1"},       {L"user_city", L"Sarajevo"},
                   {L"hijri_date", L"5 Ramadan 1447"}, {L"sky_scene", L"Dhuhr"}};
    // Built with the same formatter and the same "1" for the 24-hour clock as the map below uses,
    // so the comparison does not depend on the zone.
    const std::wstring at = L"at " + FormatClockTime(*LocalTimeOfMillis(kNow + 61 * kMinute), L"1");
    const FlyoutCardTexts card = FlyoutCard(map, kNow);
    EXPECT_EQ(card.eyebrow, L"NEXT \u00B7 JUMMAH");
    EXPECT_EQ(card.eyebrowArabic, L"\u0627\u0644\u062C\u0645\u0639\u0629");
    // 61 minutes are one hour, one minute and no seconds.
    EXPECT_EQ(card.countdown, L"01:01:00");
    EXPECT_EQ(card.subtitle, at + L" \u00B7 Sarajevo");
    EXPECT_EQ(card.footer, L"5 Ramadan 1447");

    // An empty city must also take its separating dot away.
    map[L"user_city"] = L"";
    EXPECT_EQ(FlyoutCard(map, kNow).subtitle, at) << "no city: the time only";
    // The clock is moved to the very moment of the prayer. Zero time left already counts as
    // passed.
    EXPECT_EQ(FlyoutCard(map, kNow + 61 * kMinute).countdown, L"Updating\u2026") << "passed, no new data yet";

    // Text on the two light skies is dark blue, elsewhere light.
    for (const wchar_t *scene : {L"Dhuhr", L"Asr", L"Fajr", L"Maghrib", L"Isha", L"noon"}) {
        map[L"sky_scene"] = scene;
        // "noon" is not a scene with a light sky, so it stands for an unknown name and must get
        // the light text.
        const bool lightSky = std::wstring_view(scene) == L"Dhuhr" || std::wstring_view(scene) == L"Asr";
        EXPECT_EQ(FlyoutCard(map, kNow).subtitleColor, lightSky ? RGB(0x17, 0x3F, 0x6B) : RGB(0xE8, 0xEC, 0xF4))
            << std::wstring(scene);
    }
}

// The display map's times are text from the application and may be
// anything; "-99999999999999999999" reads as the lowest 64-bit value, and
// taking now from it would overflow. No text tells a time left that is not.
TEST(FlyoutLayout, AHostileNextTimeShowsNoTimeLeft)
{
    // Zero, negative and unreadable times all count as no time and show a dash. The last value is
    // kNow - 60000, a real time one minute ago, and gets the waiting text instead.
    const struct {
        const wchar_t *next;
        const wchar_t *countdown;
    } cases[] = {
        {L"-99999999999999999999", L"\u2014"},
        {L"-9223372036854775808", L"\u2014"},
        {L"-1", L"\u2014"},
        {L"0", L"\u2014"},
        {L"not a number", L"\u2014"},
        // Already passed: the application has not sent the next one yet.
        {L"1741175940000", L"Updating\u2026"},
    };
    for (const auto &c : cases) {
        // The name is valid in each case, so a missing time left can come from the time value
        // alone.
        const DisplayMap map{{L"next_prayer_name", L"Asr"}, {L"next_prayer_time_millis", c.next}};
        EXPECT_EQ(FlyoutWindowText(map, kNow).find(L", in "), std::wstring::npos) << std::wstring(c.next);
        EXPECT_EQ(FlyoutCard(map, kNow).countdown, c.countdown) << std::wstring(c.next);
    }
}

TEST(MillisUntil, OnlyWhenNextIsLaterAndNeverOverflowing)
{
    // The two ends of the range are where a plain next - now would overflow.
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();
    // From -1 to the highest value is 2^63, one more than the type holds, so the result stops at
    // the highest value. The lowest value as next is simply not later and gives none; the same
    // moment gives none too.
    const struct {
        int64_t now;
        int64_t next;
        std::optional<int64_t> remaining;
    } cases[] = {
        {kNow, kNow + 1500, 1500},
        {kNow, kNow, std::nullopt},
        {kNow, kNow - 1, std::nullopt},
        {kNow, kLowest, std::nullopt},
        {kNow, kHighest, kHighest - kNow},
        {-1, kHighest, kHighest},
        {kLowest, kHighest, kHighest},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MillisUntil(c.now, c.next), c.remaining) << c.now << " to " << c.next;
}

TEST(FlyoutLayout, TheProgressBarNeedsAWindowUnderWay)
{
    // A start of 0 means that no window start is known, so there is no bar although the next time
    // is ahead.
    EXPECT_FALSE(FlyoutProgress(kNow, 0, kNow + kMinute));
    EXPECT_FALSE(FlyoutProgress(kNow, kNow + kMinute, kNow + 2 * kMinute)) << "window not yet started";
    EXPECT_FALSE(FlyoutProgress(kNow, kNow - kMinute, kNow - kMinute)) << "next not after the start";
    // Three of the window's four minutes have gone: 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(*FlyoutProgress(kNow, kNow - 3 * kMinute, kNow + kMinute), 0.75f);
    // Here the window is two minutes long and three have gone, 1.5 before the limit.
    EXPECT_FLOAT_EQ(*FlyoutProgress(kNow, kNow - 3 * kMinute, kNow - kMinute), 1.0f) << "clamped";
}

TEST(FlyoutLayout, TheFlyoutSitsAboveTheIconAndAlwaysFitsTheWorkArea)
{
    // The full size is 340 by 436 dip. In the first case the right edge lines up with the icon's,
    // 1216 - 340 = 876, and the bottom rests on the work area, 760 - 436 = 324. In the narrow area
    // the DPI falls to 300 * 96 / 340, rounded down to 84; the size is then 297.5 by 381.5,
    // rounded up to 298 by 382. Its left edge would be 296 - 298 = -2 and is moved to 0.
    const struct {
        const char *name;
        RECT anchor;
        RECT work;
        UINT windowDpi;
        UINT dpi;
        RECT rect;
    } cases[] = {
        {"taskbar at the bottom", {1200, 770, 1216, 786}, {0, 0, 1280, 760}, 96, 96, {876, 324, 1216, 760}},
        // hFit = 600 * 96 / 436 = 132; 340 and 436 dip at 132 dpi round up
        // from 467.5 and 599.5.
        {"600 px high at 144 dpi", {1200, 600, 1216, 616}, {0, 0, 1280, 600}, 144, 132, {748, 0, 1216, 600}},
        {"an icon at the left edge", {4, 770, 20, 786}, {0, 0, 1280, 760}, 96, 96, {0, 324, 340, 760}},
        {"a narrow work area", {280, 770, 296, 786}, {0, 0, 300, 760}, 96, 84, {0, 378, 298, 760}},
        {"the cursor at the top", {600, 5, 600, 5}, {0, 40, 1280, 800}, 96, 96, {260, 40, 600, 476}},
    };
    for (const auto &c : cases) {
        const FlyoutPlacement placement = PlaceFlyout(c.anchor, c.work, c.windowDpi);
        // The DPI comes back with the rectangle because it may be lower than the window's own;
        // drawing at the window's DPI would then overrun the rectangle.
        EXPECT_EQ(placement.dpi, c.dpi) << c.name;
        EXPECT_EQ(placement.rect.left, c.rect.left) << c.name;
        EXPECT_EQ(placement.rect.top, c.rect.top) << c.name;
        EXPECT_EQ(placement.rect.right, c.rect.right) << c.name;
        EXPECT_EQ(placement.rect.bottom, c.rect.bottom) << c.name;
    }
}

// "Open Miqvera" had a fixed width: in a face wider than Segoe UI (such as
// DejaVu Sans, Wine's stand-in for it) its label ran out at both ends. Each
// button is as wide as its label with the padding it has in Segoe UI, never
// narrower than before, and the footer's date ends before the buttons.
TEST(FlyoutLayout, ButtonsAreAsWideAsTheirLabelsInTheFaceInUse)
{
    using namespace flyout;
    const auto same = [](const RECT &a, const RECT &b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // Takes the dip values over as pixels unchanged, which is right at 96 DPI, where one dip is
    // one pixel.
    const auto dips = [](const DipRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; };
    // Labels of 20 and 90 pixels fit the fixed buttons with their padding, so all three places
    // must be the fixed ones. The quit width comes first, then the open width.
    const FlyoutButtonPlaces narrow = PlaceFlyoutButtons(20, 90, 96);
    EXPECT_TRUE(same(narrow.open, dips(kOpenButton)));
    EXPECT_TRUE(same(narrow.quit, dips(kQuitButton)));
    EXPECT_TRUE(same(narrow.footerText, dips(kFooterText)));

    // Labels this wide pass both upper limits, so the buttons stop at their greatest widths and
    // the footer text keeps a usable place.
    const FlyoutButtonPlaces widest = PlaceFlyoutButtons(5000, 5000, 96);
    EXPECT_EQ(widest.open.right - widest.open.left, kOpenButtonMostDip);
    EXPECT_EQ(widest.quit.right - widest.quit.left, kQuitButtonMostDip);
    EXPECT_GT(widest.footerText.right - widest.footerText.left, 40) << "the date keeps room";

    // A memory device context that matches the screen is enough for GDI to measure text; no window
    // is needed.
    const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    for (const UINT dpi : {96u, 144u}) {
        const auto px = [dpi](int dip) { return FlyoutPx(dip, dpi); };
        const FlyoutFonts inUse = CreateFlyoutFonts(dpi);
        struct Labels {
            std::wstring face;
            int quit;
            int open;
        };
        // The first entry must stay first: the loop below recognises it by its face and asks
        // FlyoutButtonsFor, which works from the fonts themselves. Each label is measured in the
        // font of its own button, subtitle for quit and strong row for open.
        std::vector<Labels> faces{{L"the flyout's fonts", MeasureGdiText(dc.get(), kFlyoutQuitLabel, inUse.subtitle.get()),
                                   MeasureGdiText(dc.get(), kFlyoutOpenLabel, inUse.rowStrong.get())}};
        for (const wchar_t *face : {L"DejaVu Sans", L"Verdana"}) {
            const UniqueFont open = CreateGdiFont(px(kRowStrongFont.sizeDip), kRowStrongFont.weight, face);
            const UniqueFont quit = CreateGdiFont(px(kSubtitleFont.sizeDip), kSubtitleFont.weight, face);
            faces.push_back({face, MeasureGdiText(dc.get(), kFlyoutQuitLabel, quit.get()),
                             MeasureGdiText(dc.get(), kFlyoutOpenLabel, open.get())});
        }
        // Shows that the second entry really needs a wider button; otherwise the checks below
        // could pass with the fixed widths.
        EXPECT_GT(faces[1].open + 2 * px(kButtonPaddingDip), px(kOpenButton.right) - px(kOpenButton.left))
            << "DejaVu Sans needs more than the fixed width";
        for (const Labels &labels : faces) {
            const std::wstring where = labels.face + L" at " + std::to_wstring(dpi);
            const FlyoutButtonPlaces places =
                labels.face == faces[0].face ? FlyoutButtonsFor(inUse, dpi)
                                             : PlaceFlyoutButtons(labels.quit, labels.open, dpi);
            EXPECT_GE(places.open.right - places.open.left, labels.open + 2 * px(kButtonPaddingDip)) << where;
            EXPECT_GE(places.quit.right - places.quit.left, labels.quit + 2 * px(kButtonPaddingDip)) << where;
            // The open button's right edge is fixed and the rest follows leftwards: the quit
            // button ends one gap before the open button and the footer text one gap before the
            // quit button. A wider label therefore takes its room from the footer text.
            EXPECT_EQ(places.open.right, px(kOpenButton.right)) << where;
            EXPECT_EQ(places.quit.right + px(kButtonGapDip), places.open.left) << where;
            EXPECT_EQ(places.footerText.right + px(kButtonGapDip), places.quit.left) << where;
            EXPECT_EQ(places.open.top, px(kOpenButton.top)) << where;
            EXPECT_EQ(places.open.bottom, px(kOpenButton.bottom)) << where;
        }
    }
}
