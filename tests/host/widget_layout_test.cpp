/*
 * Checks the rules and layouts of the desktop widgets as plain data, without opening a window.
 * Each test builds a map of display values, wraps it in a view with a fixed time and style, and
 * reads the texts, colours and positions that a layout function returns. Text widths come from a
 * measurer with simple arithmetic, so expected positions can be derived by hand; the Hijri month
 * test also measures with the real fonts. Clock times are formatted with the widgets' own helpers,
 * so they follow the local zone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "floating_widget.h"
#include "hijri_widget.h"
#include "paint_kit.h"
#include "pill_widget.h"
#include "ring_widget.h"
#include "time_text.h"
#include "wall_text_widget.h"
#include "widget_paint.h"
#include "widget_rules.h"

namespace {

constexpr int64_t kNow = 1741176000000; // 2025-03-05 12:00 UTC
constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;

std::wstring Millis(int64_t value) { return std::to_wstring(value); }

// Every character as wide as half the em, ascent 0.8 em: widths the tests
// can work out by hand.
class FixedMeasurer final : public TextMeasurer {
public:
    // Tracking goes between characters, so n characters have n - 1 gaps: three at 20 px with
    // tracking 2 are 30 + 4 = 34 wide.
    float Width(std::wstring_view text, const WidgetFont &font, float tracking) const override
    {
        // Without this, size() - 1 would wrap round to a huge number for empty text.
        if (text.empty())
            return 0;
        return static_cast<float>(text.size()) * font.emPx / 2 + tracking * static_cast<float>(text.size() - 1);
    }
    float Ascent(const WidgetFont &font) const override { return 0.8f * font.emPx; }
};

WidgetView ViewOf(const DisplayMap &data, WidgetStyle style = WidgetStyle::Sky)
{
    // Fields not named here keep their defaults; a test that needs Alt held or a locked widget
    // sets that on the result.
    return WidgetView{.data = data, .nowMs = kNow, .style = style, .appsUseLightTheme = 1};
}

// Finds the first text that matches exactly. The pointer leads into the given vector, so the
// layout must outlive it; nullptr means no match.
const WidgetText *Find(const std::vector<WidgetText> &texts, std::wstring_view text)
{
    for (const WidgetText &candidate : texts) {
        if (candidate.text == text)
            return &candidate;
    }
    return nullptr;
}

// The expected 24-hour time in the local zone. The optional is read unchecked, so the value must
// be a time that can be shown.
std::wstring At(int64_t millis) { return FormatClockTime(*LocalTimeOfMillis(millis), L"1"); }

} // namespace

TEST(WidgetRules, ScaleProgressAndTimeDegradeToSafeValues)
{
    // Percentages from 75 to 200 are taken; anything else counts as 100. So "74" at 96 dpi stays
    // 96, and "150" at 144 dpi gives 144 * 1.5 = 216.
    const struct {
        const wchar_t *scale;
        UINT dpi;
        int effective;
    } scales[] = {{L"74", 96, 96}, {L"201", 96, 96}, {L"abc", 96, 96}, {L"", 144, 144},
                  {L"75", 96, 72}, {L"200", 96, 192}, {L"150", 96, 144}, {L"150", 144, 216}};
    for (const auto &c : scales)
        EXPECT_EQ(EffectiveScale(c.dpi, c.scale), c.effective) << std::wstring(c.scale) << " at " << c.dpi;
    // 450 at 144 dpi is 300 at 96 dpi.
    EXPECT_EQ(WidgetPixelSize(*WidgetConfigFor("next_prayer"), 144).cx, 450);
    EXPECT_EQ(WidgetPixelSize(*WidgetConfigFor("pill"), 96).cy, 72) << "the shadow margin counts";

    // -1 stands for no progress, which differs from 0, a window that has just begun. Equal start
    // and next would mean dividing by zero, and a result above 1 is held at 1: two hours gone of a
    // one-hour window.
    const struct {
        const char *name;
        int64_t start;
        int64_t next;
        float progress;
    } windows[] = {
        {"start \"0\"", 0, kNow + kHour, -1},
        {"start equal to next", kNow - kHour, kNow - kHour, -1},
        {"a start still to come", kNow + kMinute, kNow + kHour, -1},
        {"half way", kNow - kHour, kNow + kHour, 0.5f},
        {"past the next prayer", kNow - 2 * kHour, kNow - kHour, 1},
    };
    for (const auto &c : windows)
        EXPECT_FLOAT_EQ(WindowProgress(kNow, c.start, c.next), c.progress) << c.name;

    const DisplayMap none;
    EXPECT_EQ(ViewOf(none).Time(0), L"\u2014");
    EXPECT_EQ(ViewOf(none).Time(-5), L"\u2014");
}

TEST(WidgetRules, PlacementKeepsThePopupInsideTheWorkArea)
{
    // The furthest place is the work area less the popup: 1920 - 300 = 1620 and 1040 - 156 = 884.
    // For a popup 2400 wide that would be -480, and then the left edge wins so that its start
    // stays visible.
    const RECT work{0, 0, 1920, 1040};
    const struct {
        const char *name;
        POINT point;
        SIZE size;
        POINT placed;
    } cases[] = {
        {"inside stays", {100, 100}, {300, 156}, {100, 100}},
        {"a vanished monitor to the lower right", {5000, 3000}, {300, 156}, {1620, 884}},
        {"a vanished monitor to the upper left", {-2000, -900}, {300, 156}, {0, 0}},
        {"wider than the work area sticks to its left", {300, 200}, {2400, 156}, {0, 200}},
    };
    for (const auto &c : cases) {
        const POINT placed = ClampIntoWorkArea(c.point, c.size, work);
        EXPECT_EQ(placed.x, c.placed.x) << c.name;
        EXPECT_EQ(placed.y, c.placed.y) << c.name;
    }
    // Each coordinate falls back by itself: the stored x is kept, and the missing y takes its
    // default, 150 px below the work area's top of 50.
    const POINT onlyX = WidgetStartPoint(*WidgetConfigFor("ring"), {777, std::nullopt}, RECT{100, 50, 1720, 1220}, 144);
    EXPECT_EQ(onlyX.x, 777);
    EXPECT_EQ(onlyX.y, 200);
}

TEST(WidgetRules, TheMenuOffersStylesOnlyWhereTheyApply)
{
    // An entry without id and submenu is a separator and is written as "-". Looking at the submenu
    // keeps a submenu's heading from being taken for one.
    const auto texts = [](const std::vector<WidgetMenuEntry> &menu) {
        std::vector<std::wstring> out;
        for (const WidgetMenuEntry &entry : menu)
            out.push_back(entry.id == 0 && entry.submenu.empty() ? L"-" : entry.text);
        return out;
    };
    const auto styled = WidgetMenu(true, WidgetStyle::Glass, true, false);
    EXPECT_EQ(texts(styled), (std::vector<std::wstring>{L"Open Miqvera", L"-", L"Style", L"Keep on top",
                                                         L"Lock position", L"-", L"Widget settings\u2026",
                                                         L"Hide widget"}));
    ASSERT_EQ(styled[2].submenu.size(), 3u);
    EXPECT_EQ(styled[2].submenu[2].text, L"Solid (follows theme)");
    EXPECT_FALSE(styled[2].submenu[0].checked);
    EXPECT_TRUE(styled[2].submenu[1].checked) << "the current style";
    EXPECT_TRUE(styled[3].checked) << "on top";
    EXPECT_FALSE(styled[4].checked);
    // The eight entries above less "Style".
    EXPECT_EQ(texts(WidgetMenu(false, WidgetStyle::Sky, false, true)).size(), 7u) << "the wall text has no styles";
}

TEST(WidgetLayout, NextPrayerTexts)
{
    const struct {
        const char *name;
        // Any time above 0 gets a time line, even one that has passed; the countdown is decided
        // separately.
        int64_t next; // 0: none
        // Hours have at least two digits and may take more. Once less than a whole second is left,
        // the text changes to a notice until new data arrives.
        std::wstring countdown;
    } cases[] = {
        {"5 h 3 min 7 s", kNow + 5 * kHour + 3 * kMinute + 7 * kSecond, L"05:03:07"},
        {"100 hours", kNow + 100 * kHour, L"100:00:00"},
        {"0.6 s away", kNow + 600, L"Updating\u2026"},
        {"10 s past", kNow - 10 * kSecond, L"Updating\u2026"},
        {"no next time", 0, L"\u2014"},
    };
    for (const auto &c : cases) {
        const DisplayMap data{{L"next_prayer_name", L"Jummah"},
                              {L"next_prayer_time_millis", Millis(c.next)},
                              {L"time_format_24h", L"1"}};
        const NextPrayerTexts texts = NextPrayerWidgetTexts(ViewOf(data));
        EXPECT_EQ(texts.countdown, c.countdown) << c.name;
        EXPECT_EQ(texts.timeLine, c.next > 0 ? L"at " + At(c.next) : L"") << c.name;
        EXPECT_EQ(texts.arabic, L"\u0627\u0644\u062C\u0645\u0639\u0629") << c.name;
    }
    const DisplayMap empty;
    // With no data the program's name stands in for the prayer's.
    EXPECT_EQ(NextPrayerWidgetTexts(ViewOf(empty)).name, L"Miqvera");
    EXPECT_EQ(NextPrayerWidgetTexts(ViewOf(empty)).arabic, L"");
}

TEST(WidgetLayout, NextPrayerSkyAndCardPlaceTheirTexts)
{
    // The window runs from an hour ago to an hour ahead, so progress is one half.
    DisplayMap data{{L"next_prayer_name", L"Dhuhr"},
                    {L"next_prayer_time_millis", Millis(kNow + kHour)},
                    {L"window_start_time_millis", Millis(kNow - kHour)},
                    {L"sky_scene", L"Dhuhr"},
                    {L"time_format_24h", L"1"}};
    const FloatingSkyLayout sky =
        LayOutFloatingSky(ViewOf(data), 450, 234, 144, [](const GdiWidgetText &text) {
            // Ten pixels a character makes "Dhuhr" 50 wide, the 50 in the Arabic name's position
            // below.
            return static_cast<int>(text.text.size()) * 10;
        });
    ASSERT_EQ(sky.texts.size(), 5u);
    EXPECT_EQ(sky.texts[0].text, L"NEXT PRAYER");
    EXPECT_EQ(sky.texts[0].color, RGB(0xE2, 0xE6, 0xF0));
    EXPECT_EQ(sky.texts[0].characterExtra, 2) << "MulDiv(1, 144, 96) rounds 1.5 up";
    EXPECT_EQ(sky.texts[1].color, RGB(0xFF, 0xFF, 0xFF));
    // 34 px at 96 dpi, times 1.5; the card below draws the name at the same 34.
    EXPECT_EQ(sky.texts[1].pixelHeight, 51);
    EXPECT_EQ(sky.texts[2].rect.left, 24 + 50 + 18) << "the Arabic name follows the name's width";
    EXPECT_EQ(sky.texts[4].text, L"at " + At(kNow + kHour));
    EXPECT_EQ(sky.texts[4].color, RGB(0x17, 0x3F, 0x6B)) << "dark blue on the light Dhuhr sky";
    EXPECT_EQ(sky.texts[4].rect.left, 225);
    EXPECT_EQ(sky.texts[4].format & DT_RIGHT, static_cast<UINT>(DT_RIGHT));
    ASSERT_TRUE(sky.progress);
    // The bar is the width less 54, or 396, and half of it is filled: 198.
    EXPECT_FLOAT_EQ(sky.progress->fillWidth, (450 - 54) / 2.0f);

    data[L"sky_scene"] = L"Isha";
    // Begins a minute from now, so there must be no bar at all, not an empty one.
    data[L"window_start_time_millis"] = Millis(kNow + kMinute);
    const FloatingSkyLayout night = LayOutFloatingSky(ViewOf(data), 300, 156, 96, [](const GdiWidgetText &) {
        return 0;
    });
    EXPECT_EQ(night.texts.back().color, RGB(0xE8, 0xEC, 0xF4));
    EXPECT_FALSE(night.progress) << "a window that has not begun";

    const FixedMeasurer measure;
    // Puts the window back to half gone, as the card is expected to have a bar.
    data[L"window_start_time_millis"] = Millis(kNow - kHour);
    const FloatingCardLayout glass = LayOutFloatingCard(ViewOf(data, WidgetStyle::Glass), 300, 156, 1, measure);
    ASSERT_EQ(glass.texts.size(), 5u);
    EXPECT_FLOAT_EQ(glass.texts[0].tracking, 1.2f);
    EXPECT_EQ(glass.texts[0].color, 0xFFE2E6F0u);
    // Five characters at half of 34 px are 85 wide, so the Arabic name starts at 17 + 85 + 12 =
    // 114.
    EXPECT_FLOAT_EQ(glass.texts[2].x, 17 + 5 * 17 + 12) << "after the name drawn 34 px high";
    EXPECT_EQ(glass.texts[4].align, WidgetTextAlign::Right);
    // For right-aligned text x is the right edge, here 18 px from the card's side.
    EXPECT_FLOAT_EQ(glass.texts[4].x, 282);
    ASSERT_TRUE(glass.progress);
    EXPECT_EQ(glass.progress->fillColor, kGold);
    const FloatingCardLayout solid = LayOutFloatingCard(ViewOf(data, WidgetStyle::Solid), 300, 156, 1, measure);
    EXPECT_EQ(solid.texts[1].color, ArgbFromColorRef(ResolvePalette(false, data).text, 255));
}

TEST(WidgetLayout, PillCountdownAndTheTimeThatMustNotOverlap)
{
    const FixedMeasurer measure;
    // Hours are written only when there are any, and less than a second left reads "now".
    const struct {
        const char *name;
        const wchar_t *prayer;
        int64_t next;
        std::wstring countdown;
        bool timeShown;
    } cases[] = {
        {"59 min 30 s", L"Asr", kNow + 59 * kMinute + 30 * kSecond, L"59:30", true},
        {"2 hours", L"Asr", kNow + 2 * kHour, L"2:00:00", true},
        {"half a second", L"Asr", kNow + 500, L"now", true},
        {"past", L"Asr", kNow - kMinute, L"now", true},
        {"a long name pushes the time out", L"Maghrib prayer", kNow + 2 * kHour, L"2:00:00", false},
    };
    for (const auto &c : cases) {
        const DisplayMap data{
            {L"next_prayer_name", c.prayer}, {L"next_prayer_time_millis", Millis(c.next)}, {L"time_format_24h", L"1"}};
        // The 72 px of height include the margin for the shadow.
        const PillLayout pill = LayOutPill(ViewOf(data), 284, 72, 1, measure);
        ASSERT_GE(pill.texts.size(), 2u) << c.name;
        EXPECT_EQ(pill.texts[1].text, c.countdown) << c.name;
        // The time is the third text and is left out when it would run into the others. The long
        // name has 14 characters at 10.5 px, 147 in all, against 31.5 for "Asr".
        EXPECT_EQ(pill.texts.size() == 3, c.timeShown) << c.name;
        // On one baseline: the name's top plus its ascent.
        EXPECT_FLOAT_EQ(pill.texts[1].y + 0.8f * 15, pill.texts[0].y + 0.8f * 21) << c.name;
    }
    const DisplayMap none;
    const PillLayout empty = LayOutPill(ViewOf(none), 284, 72, 1, measure);
    ASSERT_EQ(empty.texts.size(), 1u) << "no next time: no countdown and no time";
    EXPECT_EQ(empty.texts[0].text, L"Miqvera");
    EXPECT_FALSE(empty.ringSweep);
    // The shadow is a stack of layers whose alpha grows from the first to the last.
    EXPECT_EQ(empty.shadow[0].alpha, 4);
    EXPECT_EQ(empty.shadow[5].alpha, 29);
}

TEST(WidgetLayout, RingKnobRidesTheTipOfTheWindow)
{
    const auto ring = [](int64_t start, int64_t next, WidgetStyle style) {
        const DisplayMap data{{L"next_prayer_time_millis", Millis(next)},
                              {L"window_start_time_millis", Millis(start)}};
        return LayOutRing(ViewOf(data, style), 176, 176, 1);
    };
    // Progress 0 is still a window: the arc has no length, but the knob is there to show where it
    // starts.
    const RingLayout atStart = ring(kNow, kNow + kHour, WidgetStyle::Sky);
    EXPECT_FALSE(atStart.sweep) << "no arc at the window's start";
    ASSERT_TRUE(atStart.knob);
    EXPECT_NEAR(atStart.knob->cx, 88, 1e-3) << "12 o'clock";
    // The centre is 176 / 2 = 88 and the knob's path has a radius of 67.5, so the knob sits at y
    // 20.5.
    EXPECT_NEAR(atStart.knob->cy, 88 - 67.5f, 1e-3);
    EXPECT_FLOAT_EQ(atStart.knob->radius, 7);
    EXPECT_TRUE(atStart.knobIsOrb);

    // Two hours gone of a one-hour window is held at 1, hence 360 degrees and no more.
    const RingLayout past = ring(kNow - 2 * kHour, kNow - kHour, WidgetStyle::Solid);
    ASSERT_TRUE(past.sweep);
    EXPECT_FLOAT_EQ(*past.sweep, 360) << "past the next prayer: a full ring";
    EXPECT_FALSE(past.knobIsOrb);
    EXPECT_FLOAT_EQ(past.knob->radius, 6);
    EXPECT_EQ(past.texts[2].text, L"now");

    // Without times there is no window, so the knob goes too and the countdown becomes a dash.
    const RingLayout none = ring(0, 0, WidgetStyle::Glass);
    EXPECT_FALSE(none.knob);
    EXPECT_EQ(none.texts[0].text, L"NEXT");
    EXPECT_FLOAT_EQ(none.texts[0].tracking, 1.6f);
    EXPECT_EQ(none.texts[1].haloAlpha, std::optional<BYTE>(34)) << "the name over the sky or glass";
    EXPECT_EQ(none.texts[2].text, L"\u2014");
    EXPECT_EQ(none.texts.size(), 3u) << "no time line";
}

TEST(WidgetLayout, HijriDateMoonAndEvent)
{
    const FixedMeasurer measure;
    const auto layout = [&measure](const DisplayMap &data, WidgetStyle style = WidgetStyle::Sky) {
        return LayOutHijri(ViewOf(data, style), 300, 140, 1, measure);
    };

    // With no separate keys for day, month and year, the parts are split out of the one date text.
    const DisplayMap parsed{{L"hijri_date", L"15 Ramadan 1446"}};
    const HijriParts parts = HijriDateParts(ViewOf(parsed));
    EXPECT_EQ(parts.day, L"15");
    EXPECT_EQ(parts.month, L"Ramadan");
    EXPECT_EQ(parts.year, L"1446");
    const HijriLayout fromDate = layout(parsed);
    ASSERT_TRUE(Find(fromDate.texts, L"1446 AH"));
    // "15" at 60 px is 2 * 30 = 60 wide, so the month starts at 86.
    EXPECT_FLOAT_EQ(Find(fromDate.texts, L"Ramadan")->x, 14 + 60 + 12) << "after the day drawn 60 px high";

    // One space is too few to split into three parts, so the date counts as not yet known.
    const DisplayMap oneSpace{{L"hijri_date", L"15 Ramadan"}};
    const HijriLayout waiting = layout(oneSpace);
    EXPECT_TRUE(Find(waiting.texts, L"Hijri date appears once Miqvera has loaded today"));
    EXPECT_FALSE(waiting.moon);
    EXPECT_EQ(waiting.texts[0].text, L"WEDNESDAY \u00B7 5 MARCH 2025") << "the Gregorian line stays";

    const DisplayMap day8{{L"hijri_day", L"8"}, {L"hijri_month_name", L"Shaban"}, {L"hijri_year", L"1446"}};
    const HijriLayout computed = layout(day8);
    ASSERT_TRUE(computed.moon);
    // Without a given value the light follows from the day in a month of 29.53 days: day 8 gives a
    // cosine of about -0.13 and so 0.566, shown as 57%. It comes before the half-way point, so the
    // moon is waxing.
    EXPECT_DOUBLE_EQ(computed.moon->illumination, (1 - std::cos(2 * std::numbers::pi * 8 / 29.53)) / 2);
    EXPECT_TRUE(computed.moon->waxing);
    EXPECT_TRUE(Find(computed.texts, L"57% lit"));
    EXPECT_FALSE(computed.chip) << "no event keys";

    // Values that are sent win over computed ones: by the formula above, day 20 would come to
    // about 72% and not 42%.
    const DisplayMap given{{L"hijri_day", L"20"},
                           {L"hijri_month_name", L"Ramadan"},
                           {L"hijri_year", L"1446"},
                           {L"hijri_month_ar", L"\u0631\u0645\u0636\u0627\u0646"},
                           {L"moon_illumination", L"0.42"},
                           {L"moon_waxing", L"0"}};
    const HijriLayout stated = layout(given);
    EXPECT_TRUE(Find(stated.texts, L"42% lit"));
    EXPECT_FALSE(stated.moon->waxing);
    EXPECT_TRUE(Find(stated.texts, L"\u0631\u0645\u0636\u0627\u0646 \u0661\u0664\u0664\u0666 \u0647\u0640"))
        << "the year in Arabic-Indic digits with the era sign";

    const struct {
        const wchar_t *days;
        std::wstring text;
    } events[] = {{L"0", L"Eid today"}, {L"1", L"Eid tomorrow"}, {L"5", L"Eid in 5 days"}, {L"-2", L"Eid in -2 days"}};
    for (const auto &event : events) {
        // A copy, so each event starts from the same date.
        DisplayMap data = given;
        data[L"next_event_title"] = L"Eid";
        data[L"next_event_days"] = event.days;
        const HijriLayout withEvent = layout(data, WidgetStyle::Solid);
        ASSERT_TRUE(withEvent.chip) << std::wstring(event.days);
        EXPECT_TRUE(Find(withEvent.texts, event.text)) << std::wstring(event.days);
        // The chip is as wide as its text plus 20: "Eid today" has 9 characters at 5.25, so 67.25.
        EXPECT_FLOAT_EQ(withEvent.chip->rect.width, event.text.size() * 5.25f + 20);
        EXPECT_EQ(withEvent.chip->fill, ResolvePalette(false, data).highlight_wash);
    }
}

TEST(WidgetLayout, WallTextWhenAndColumns)
{
    // Whole minutes, rounded down: 5 min 59.999 s is still 5, and below one minute the text is
    // "now". One minute takes the singular, and from an hour on the units are shortened.
    const struct {
        int64_t remaining;
        std::wstring text;
    } whens[] = {{59999, L"now"},           {-5000, L"now"},
                 {60000, L"in 1 minute"},   {5 * kMinute + 59999, L"in 5 minutes"},
                 {3600000, L"in 1 h 0 min"}, {2 * kHour + 7 * kMinute, L"in 2 h 7 min"}};
    for (const auto &when : whens)
        EXPECT_EQ(WallTextWhen(when.remaining), when.text) << when.remaining;

    const FixedMeasurer measure;
    // Jummah takes the Dhuhr column through its display name. Maghrib has no time here, to show
    // what a missing one does.
    DisplayMap data{{L"next_prayer_name", L"Jummah"},
                    {L"next_prayer_time_millis", Millis(kNow + 42 * kMinute)},
                    {L"dhuhr_display_name", L"Jummah"},
                    {L"fajr_time_millis", Millis(kNow - 6 * kHour)},
                    {L"dhuhr_time_millis", Millis(kNow + 42 * kMinute)},
                    {L"asr_time_millis", Millis(kNow + 4 * kHour)},
                    {L"time_format_24h", L"1"}};
    const WallTextLayout light = LayOutWallText(ViewOf(data), 460, 200, 1, measure);
    ASSERT_TRUE(Find(light.texts, L"JUMMAH"));
    EXPECT_EQ(Find(light.texts, L"JUMMAH")->color, kGoldLight) << "the next prayer in the accent";
    EXPECT_EQ(Find(light.texts, L"FAJR")->color, 0x96FFFFFFu) << "passed";
    EXPECT_EQ(Find(light.texts, L"ASR")->color, 0xEBFFFFFFu);
    EXPECT_EQ(Find(light.texts, L"MAGHRIB")->color, 0xEBFFFFFFu) << "no time: not passed";
    EXPECT_TRUE(Find(light.texts, L"\u2014")) << "a missing time shows a dash";
    EXPECT_TRUE(Find(light.texts, L"in 42 minutes \u00B7 " + At(kNow + 42 * kMinute)));
    EXPECT_EQ(Find(light.texts, L"Jummah")->haloGrey, 0);
    const WidgetText *arabic = Find(light.texts, L"\u0627\u0644\u062C\u0645\u0639\u0629");
    ASSERT_TRUE(arabic);
    // The name has 6 characters at 38 px, half of 76, so the Arabic starts at 8 + 228 + 14 = 250.
    EXPECT_FLOAT_EQ(arabic->x, 8 + 6 * 38 + 14);
    // The tops differ so that the baselines agree: 60.8 - 20.8 puts the smaller text 40 px down.
    EXPECT_FLOAT_EQ(arabic->y, 0.8f * 76 - 0.8f * 26) << "on the name's baseline";
    // The first column is as wide as its five-character time, 35 px, which puts the second at 10 +
    // 35 + 22 = 67.
    EXPECT_FLOAT_EQ(Find(light.texts, L"JUMMAH")->x, 10 + 5 * 7 + 22)
        << "the second column after the first's wider text";
    EXPECT_FALSE(light.backdrop);

    data[L"wall_text_dark"] = L"1";
    WidgetView held = ViewOf(data);
    // The backdrop shows while Alt is held on an unlocked widget. With the lock on, Alt has no
    // effect on it.
    held.altDown = true;
    const WallTextLayout dark = LayOutWallText(held, 460, 200, 1, measure);
    EXPECT_EQ(Find(dark.texts, L"JUMMAH")->color, 0xFF8A6528u);
    // The halo is the opposite of the text's tone: white behind dark text, black behind light.
    EXPECT_EQ(Find(dark.texts, L"Jummah")->haloGrey, 255);
    ASSERT_TRUE(dark.backdrop) << "unlocked with Alt held";
    held.locked = true;
    EXPECT_FALSE(LayOutWallText(held, 460, 200, 1, measure).backdrop);

    // The name decides: with times but no name, the placeholder replaces the whole layout.
    data.erase(L"next_prayer_name");
    const WallTextLayout placeholder = LayOutWallText(ViewOf(data), 460, 200, 1, measure);
    ASSERT_EQ(placeholder.texts.size(), 1u);
    EXPECT_EQ(placeholder.texts[0].text, L"Miqvera");
    EXPECT_EQ(placeholder.texts[0].haloAlpha, std::optional<BYTE>(40));
}

// "Jumada al-Akhirah" beside a two-digit day ran under the moon's "% lit"
// label: the month is made smaller, then cut, to end clear of the moon and
// its label, on the baseline it has at full size. Checked with widths by
// hand and with the faces the widgets really draw with.
TEST(WidgetLayout, HijriMonthFitsLeftOfTheMoon)
{
    // GDI+ must be running before the first of its objects is made. The bitmap, its graphics and
    // the measurer are declared in this order so that each goes before the one it depends on.
    EnsureGdiplus();
    Gdiplus::Bitmap bitmap(64, 64, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    const FixedMeasurer fixed;
    const GdiplusTextMeasurer real(graphics);
    const struct {
        const char *name;
        // A reference, because the two measurers are different classes behind one base.
        const TextMeasurer &measure;
    } measurers[] = {{"fixed widths", fixed}, {"the real faces", real}};
    // A short name, two long ones, and one so long that it has to be cut even at the least size.
    const std::wstring months[] = {L"Rajab", L"Jumada al-Akhirah", L"Dhu al-Qa\u02BFdah",
                                   L"Jumada al-Akhirah al-Jumada al-Akhirah"};
    for (const float scale : {1.0f, 1.5f}) {
        const int width = static_cast<int>(300 * scale);
        for (const auto &m : measurers) {
            for (const auto &month : months) {
                const DisplayMap data{{L"hijri_day", L"29"},
                                      {L"hijri_month_name", month},
                                      {L"hijri_year", L"1446"},
                                      {L"moon_illumination", L"0.86"}};
                const HijriLayout layout =
                    LayOutHijri(ViewOf(data), width, static_cast<int>(140 * scale), scale, m.measure);
                const std::string where = std::string(m.name) + " at " + std::to_string(scale);
                ASSERT_GE(layout.texts.size(), 3u) << where;
                // The third text is the month; the Gregorian line is the first.
                const WidgetText &drawn = layout.texts[2];
                const WidgetText *lit = Find(layout.texts, L"86% lit");
                ASSERT_TRUE(lit && layout.moon) << where;
                // The label is centred on its x, so its left edge is half its width before that.
                const float litLeft = lit->x - m.measure.Width(lit->text, lit->font, 0) / 2;
                const float right = drawn.x + m.measure.Width(drawn.text, drawn.font, 0);
                EXPECT_LE(right, litLeft) << where;
                EXPECT_LE(right, layout.moon->cx - layout.moon->radius) << where;

                const WidgetFont full = SerifFont(25 * scale);
                EXPECT_GE(drawn.font.emPx, 18 * scale) << where;
                // Smaller text has a smaller ascent, so its top must move down from 40 by the
                // difference for the baseline to stay.
                EXPECT_FLOAT_EQ(drawn.y + m.measure.Ascent(drawn.font), 40 * scale + m.measure.Ascent(full))
                    << where << ": the full size's baseline";
                // The nearer of label and moon sets the limit, less a gap of 8 px. This repeats
                // the layout's sum, so a change to the gap there has to be made here too.
                const float room = std::min(litLeft, layout.moon->cx - layout.moon->radius) - 8 * scale - drawn.x;
                if (m.measure.Width(month, full, 0) <= room) {
                    EXPECT_EQ(drawn.text, month) << where;
                    EXPECT_FLOAT_EQ(drawn.font.emPx, full.emPx) << where;
                } else {
                    EXPECT_LT(drawn.font.emPx, full.emPx) << where;
                }
                if (drawn.text != month) {
                    EXPECT_FLOAT_EQ(drawn.font.emPx, 18 * scale) << where << ": cut only at the least size";
                    EXPECT_EQ(drawn.text.back(), L'\u2026') << where;
                    // Searching from position 0 backwards can match only at the start, so this
                    // asks whether the cut text, without its ellipsis, begins the month.
                    EXPECT_EQ(month.rfind(drawn.text.substr(0, drawn.text.size() - 1), 0), 0u) << where;
                }
            }
        }
    }
    const DisplayMap akhirah{{L"hijri_day", L"29"}, {L"hijri_month_name", L"Jumada al-Akhirah"}};
    EXPECT_NE(LayOutHijri(ViewOf(akhirah), 300, 140, 1, real).texts[2].font.emPx, 25)
        << "the month of the fault does not fit at full size";
    const FixedMeasurer measure;
    // At the least size of 18 a character is 9 px wide, so 11 fit into 100 and one of them is the
    // ellipsis. "Jumada al-" has the other 10.
    const FittedText longest = FitTextToWidth(L"Jumada al-Akhirah al-Jumada al-Akhirah", SerifFont(25), 100, 18, measure);
    EXPECT_EQ(longest.text, L"Jumada al-\u2026") << "the longest start that fits, trailing spaces dropped";
    // With no room at all the ellipsis alone remains, not an empty text.
    EXPECT_EQ(FitTextToWidth(L"Rajab", SerifFont(25), -5, 18, measure).text, L"\u2026");
}
