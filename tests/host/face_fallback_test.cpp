/*
 * Checks that text is split into runs whose faces have a glyph for what they draw. The helpers lay
 * out the widgets from made-up display maps, collect their texts, and hand each text to FaceRuns
 * with the font the layout chose; FaceHasGlyphs then judges each run. Two smaller sets of checks
 * pin where a text is split and that the runs join back into the original. GDI+ has to be started
 * before a face is queried or a text measured, so both tests begin with EnsureGdiplus.
 */
#include "face_fallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "floating_widget.h"
#include "hijri_widget.h"
#include "paint_kit.h"
#include "pill_widget.h"
#include "ring_widget.h"
#include "wall_text_widget.h"
#include "widget_paint.h"

namespace {

constexpr int64_t kNow = 1741176000000; // 2025-03-05 12:00 UTC
constexpr int64_t kMinute = 60000;

// One month in both scripts. The English name also goes into the event title and the one-line date
// below, so its characters are tested in several fonts.
struct Month {
    const wchar_t *english;
    const wchar_t *arabic;
};
// The names the application sends, with the ʿ (U+02BF) of Shaʿban and
// Dhu al-Qaʿdah.
constexpr Month kMonths[] = {
    {L"Muharram", L"\u0645\u062D\u0631\u0645"},
    {L"Safar", L"\u0635\u0641\u0631"},
    {L"Rabi al-Awwal", L"\u0631\u0628\u064A\u0639 \u0627\u0644\u0623\u0648\u0644"},
    {L"Rabi al-Thani", L"\u0631\u0628\u064A\u0639 \u0627\u0644\u062B\u0627\u0646\u064A"},
    {L"Jumada al-Ula", L"\u062C\u0645\u0627\u062F\u0649 \u0627\u0644\u0623\u0648\u0644\u0649"},
    {L"Jumada al-Akhirah", L"\u062C\u0645\u0627\u062F\u0649 \u0627\u0644\u0622\u062E\u0631\u0629"},
    {L"Rajab", L"\u0631\u062C\u0628"},
    {L"Sha\u02BFban", L"\u0634\u0639\u0628\u0627\u0646"},
    {L"Ramadan", L"\u0631\u0645\u0636\u0627\u0646"},
    {L"Shawwal", L"\u0634\u0648\u0627\u0644"},
    {L"Dhu al-Qa\u02BFdah", L"\u0630\u0648 \u0627\u0644\u0642\u0639\u062F\u0629"},
    {L"Dhu al-Hijjah", L"\u0630\u0648 \u0627\u0644\u062D\u062C\u0629"},
};

std::wstring Millis(int64_t value) { return std::to_wstring(value); }

// Every text the widgets lay out for a day with a prayer to come, in each
// style, and for each month of the Hijri widget.
std::vector<WidgetText> EveryWidgetText(const TextMeasurer &measure)
{
    // Texts are gathered from all layouts into one list, and the caller doesn't need to know which
    // widget a text came from.
    std::vector<WidgetText> all;
    const auto add = [&all](const std::vector<WidgetText> &texts) { all.insert(all.end(), texts.begin(), texts.end()); };
    // The empty name at the end stands for a day without a next prayer; its time is left empty
    // too, so the widgets' texts for that state are collected as well.
    const wchar_t *prayers[] = {L"Fajr", L"Dhuhr", L"Jummah", L"Asr", L"Maghrib", L"Isha", L""};
    for (const wchar_t *prayer : prayers) {
        // The times are placed around kNow: the window began 90 minutes ago and the next prayer is
        // 42 minutes away, so a countdown is 42 of 132 minutes from its end.
        const DisplayMap data{{L"next_prayer_name", prayer},
                              {L"next_prayer_time_millis", prayer[0] ? Millis(kNow + 42 * kMinute) : L""},
                              {L"window_start_time_millis", Millis(kNow - 90 * kMinute)},
                              {L"dhuhr_display_name", L"Jummah"},
                              {L"fajr_time_millis", Millis(kNow - 6 * 60 * kMinute)},
                              {L"asr_time_millis", Millis(kNow + 4 * 60 * kMinute)},
                              {L"time_format_24h", L"0"}};
        for (const WidgetStyle style : {WidgetStyle::Sky, WidgetStyle::Glass, WidgetStyle::Solid}) {
            const WidgetView view{.data = data, .nowMs = kNow, .style = style, .appsUseLightTheme = 1};
            add(LayOutPill(view, 284, 72, 1, measure).texts);
            add(LayOutRing(view, 176, 176, 1).texts);
            add(LayOutFloatingCard(view, 300, 150, 1, measure).texts);
        }
        // The wall text is laid out once for each prayer, outside the style loop, with the view's
        // style left at its default.
        const WidgetView wall{.data = data, .nowMs = kNow, .appsUseLightTheme = 1};
        add(LayOutWallText(wall, 460, 200, 1, measure).texts);
    }
    for (const Month &month : kMonths) {
        const DisplayMap data{{L"hijri_day", L"29"},
                              {L"hijri_month_name", month.english},
                              {L"hijri_month_ar", month.arabic},
                              {L"hijri_year", L"1446"},
                              {L"next_event_title", std::wstring(L"1 ") + month.english},
                              {L"next_event_days", L"1"}};
        const WidgetView view{.data = data, .nowMs = kNow, .appsUseLightTheme = 1};
        add(LayOutHijri(view, 300, 140, 1, measure).texts);
        // This map has no separate day, month or Arabic name, just the joined date, so the Hijri
        // widget has to build its texts from that one string.
        const DisplayMap withoutArabic{{L"hijri_date", std::wstring(L"29 ") + month.english + L" 1446"}};
        add(LayOutHijri(WidgetView{.data = withoutArabic, .nowMs = kNow, .appsUseLightTheme = 1}, 300, 140, 1,
                        measure)
                .texts);
    }
    // An empty map brings in the texts that the widget shows before it has data.
    const DisplayMap none;
    add(LayOutHijri(WidgetView{.data = none, .nowMs = kNow, .appsUseLightTheme = 1}, 300, 140, 1, measure).texts);
    return all;
}

// Writes runs as "[text: face][text: face]", so a failed count shows where the text was split.
std::wstring Faces(const std::vector<FaceRun> &runs)
{
    std::wstring faces;
    for (const FaceRun &run : runs)
        faces += L"[" + std::wstring(run.text) + L": " + run.family + L"]";
    return faces;
}

} // namespace

// The private serif face has no ʿ, and GDI+ looks in no other face for it:
// "Shaʿban" showed a box. Each run of a text is drawn in a face that has it.
TEST(FaceFallback, EveryCharacterAWidgetDrawsHasAGlyphInTheFaceThatDrawsIt)
{
    ASSERT_TRUE(EnsureGdiplus());
    // The exact splits hold for this face alone. When SerifFaceName gives another one, that face
    // may have the ʿ, and these checks are passed over.
    if (std::wstring_view(SerifFaceName()) == L"Instrument Serif") {
        EXPECT_FALSE(FaceHasGlyphs(SerifFaceName(), false, L"\u02BF")) << "the face this is about lacks the ʿ";
        const std::vector<FaceRun> runs = FaceRuns(L"Sha\u02BFban", SerifFaceName(), false);
        // "Sha", the ʿ and "ban" make three runs. The count is asserted because the lines below
        // index into the vector.
        ASSERT_EQ(runs.size(), 3u) << Faces(runs);
        EXPECT_EQ(runs[0].family, SerifFaceName());
        EXPECT_NE(runs[1].family, SerifFaceName());
        EXPECT_EQ(runs[2].text, L"ban");
        const std::vector<FaceRun> marked = FaceRuns(L"a\u02BF\u0301", SerifFaceName(), false);
        ASSERT_EQ(marked.size(), 2u) << Faces(marked);
        EXPECT_EQ(marked[1].text, L"\u02BF\u0301") << "a combining mark stays with its base";
    }

    // The bitmap is there to give GDI+ a surface to measure on; the layouts take their sizes from
    // the arguments above, not from it.
    Gdiplus::Bitmap bitmap(64, 64, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    const GdiplusTextMeasurer measure(graphics);
    size_t checked = 0;
    for (const WidgetText &text : EveryWidgetText(measure)) {
        // The weight goes to both calls, since the bold and regular cuts of a face can differ in
        // the glyphs they have.
        for (const FaceRun &run : FaceRuns(text.text, text.font.family.c_str(), text.font.bold)) {
            EXPECT_TRUE(FaceHasGlyphs(run.family.c_str(), text.font.bold, run.text))
                << "\"" << std::wstring(run.text) << "\" of \"" << text.text << "\" in " << run.family;
            ++checked;
        }
    }
    // Without a lower bound the loop would also pass if the layouts gave no texts at all.
    EXPECT_GT(checked, 100u);

    // What is drawn is what was checked: the ʿ measures as in its stand-in.
    const std::vector<FaceRun> mark = FaceRuns(L"\u02BF", SerifFaceName(), false);
    ASSERT_EQ(mark.size(), 1u);
    // The two calls differ in the face name alone. Equal widths mean that measuring the ʿ in the
    // serif face goes through the same fallback as FaceRuns.
    EXPECT_FLOAT_EQ(MeasureTrackedText(graphics, L"\u02BF", SerifFaceName(), 25, Gdiplus::FontStyleRegular, 0),
                    MeasureTrackedText(graphics, L"\u02BF", mark[0].family.c_str(), 25, Gdiplus::FontStyleRegular, 0));
}

TEST(FaceFallback, RunsSplitOnlyWhereAFaceLacksACharacterAndLoseNothing)
{
    ASSERT_TRUE(EnsureGdiplus());
    const wchar_t *face = L"Segoe UI";
    EXPECT_TRUE(FaceRuns(L"", face, false).empty());
    // Letters, a middle dot, digits and spaces are all in Segoe UI, so the text must stay whole: a
    // split without need would break up its shaping.
    const std::vector<FaceRun> plain = FaceRuns(L"Asr \u00B7 3:41 PM", face, false);
    ASSERT_EQ(plain.size(), 1u) << Faces(plain);
    EXPECT_EQ(plain[0].family, face);

    // Marks, joiners, surrogate pairs, a stand-in character and Arabic: the
    // runs put the whole text back together in order.
    const std::wstring mixed = L"e\u0301\u200D\U0001F319 \u02BF\u0627\u0644";
    // The runs are joined in the order given, so a lost, repeated or misplaced code unit shows up
    // as a difference, including half of a surrogate pair.
    std::wstring joined;
    for (const FaceRun &run : FaceRuns(mixed, SerifFaceName(), false))
        joined += run.text;
    EXPECT_EQ(joined, mixed);
}
