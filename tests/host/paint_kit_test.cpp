/*
 * Checks the drawing helpers: corner, moon and halo geometry, tracked text, font lookup, and the
 * bounds on drawn and displayed text. The tests that measure text call EnsureGdiplus first,
 * because GDI+ objects are only valid once the library has started. One test swaps in a startup
 * function that fails and looks at raw pixels to see that nothing was painted. Two tests catch log
 * lines by swapping the host's log sink, and put the old sink back before they look at what was
 * caught.
 */
#include "paint_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "flyout_layout.h"
#include "flyout_paint.h"
#include "display_map.h"
#include "host_log.h"
#include "tray_progress_icon.h"

namespace {

// Has the signature of GdiplusStartup and touches none of its outputs. GdiplusNotInitialized has
// the numeric value 18, which is the status the expected log line names.
Gdiplus::Status WINAPI FailingStartup(ULONG_PTR *, const Gdiplus::GdiplusStartupInput *,
                                      Gdiplus::GdiplusStartupOutput *)
{
    return Gdiplus::GdiplusNotInitialized;
}

// A 32-bit memory canvas filled with one colour, to see whether anything
// was drawn on it.
class MarkedCanvas {
public:
    static constexpr uint32_t kMark = 0x00123456;

    MarkedCanvas(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down, so the first pixel in memory is the top
        // left one.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // Windows allocates the pixel memory and the bitmap owns it, so m_pixels is valid only as
        // long as m_bitmap lives.
        m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_pixels, nullptr, 0));
        m_dc.reset(CreateCompatibleDC(nullptr));
        m_previous = SelectObject(m_dc.get(), m_bitmap.get());
        // At 32 bits per pixel the rows have no padding, so width * height values cover the whole
        // bitmap in one run.
        std::fill_n(static_cast<uint32_t *>(m_pixels), width * height, kMark);
    }
    // Windows does not delete a bitmap that is still selected into a device context. This body
    // runs before the members are destroyed, so both handles are free of each other by then.
    ~MarkedCanvas() { SelectObject(m_dc.get(), m_previous); }

    HDC dc() const { return m_dc.get(); }
    bool untouched() const
    {
        // GDI may batch drawing calls. Without the flush, pending drawing would not yet be in the
        // memory read below, and a painted canvas could pass as untouched.
        GdiFlush();
        const auto *pixels = static_cast<const uint32_t *>(m_pixels);
        return std::all_of(pixels, pixels + m_width * m_height, [](uint32_t p) { return p == kMark; });
    }

private:
    int m_width;
    int m_height;
    void *m_pixels = nullptr;
    UniqueBitmap m_bitmap;
    UniqueMemoryDc m_dc;
    HGDIOBJ m_previous = nullptr;
};

} // namespace

TEST(PaintKit, RoundedCornersNeverExceedTheRectangle)
{
    const struct {
        const char *name;
        Gdiplus::RectF rect;
        float radius;
        float diameter;
    } cases[] = {
        {"a 12 px high bar with radius 10 is a pill", {0, 0, 100, 12}, 10, 12},
        {"a narrow box", {0, 0, 6, 40}, 10, 6},
        {"room for the full radius", {0, 0, 100, 40}, 8, 16},
        {"radius 0 is a plain rectangle", {0, 0, 100, 40}, 0, 0},
    };
    // The diameter is twice the radius, but at most the shorter side: radius 10 asks for 20 and
    // gets 12 in the bar and 6 in the narrow box.
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(RoundedCornerDiameter(c.rect, c.radius), c.diameter) << c.name;

    // A stroke stays inside: the outline is inset by half the pen.
    const RoundedOutline outline = InsideOutline({10, 20, 100, 40}, 8, 2);
    EXPECT_FLOAT_EQ(outline.rect.X, 11);
    EXPECT_FLOAT_EQ(outline.rect.Y, 21);
    EXPECT_FLOAT_EQ(outline.rect.Width, 98);
    EXPECT_FLOAT_EQ(outline.rect.Height, 38);
    // The radius shrinks by the same half pen as the sides: 8 - 1 = 7.
    EXPECT_FLOAT_EQ(outline.radius, 7);
    // Half of a 20 px pen is more than the radius; 8 - 10 would be negative, so the radius stops
    // at 0.
    EXPECT_FLOAT_EQ(InsideOutline({0, 0, 100, 40}, 8, 20).radius, 0);
}

TEST(PaintKit, TrackingAddsSpaceBetweenCharactersOnly)
{
    EnsureGdiplus();
    Gdiplus::Bitmap bitmap(64, 64, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    const wchar_t *face = L"Segoe UI";
    const float a = MeasureTrackedText(graphics, L"A", face, 20, Gdiplus::FontStyleRegular, 0);
    const float w = MeasureTrackedText(graphics, L"W", face, 20, Gdiplus::FontStyleRegular, 0);
    ASSERT_GT(a, 0) << "the face or its stand-in measures";
    EXPECT_FLOAT_EQ(MeasureTrackedText(graphics, L"A", face, 20, Gdiplus::FontStyleRegular, 3), a)
        << "one character: one tracking added and taken away";
    // Two characters have one gap between them, so the tracking of 3 counts once.
    EXPECT_NEAR(MeasureTrackedText(graphics, L"AW", face, 20, Gdiplus::FontStyleRegular, 3), a + w + 3, 0.01);
    EXPECT_EQ(MeasureTrackedText(graphics, L"", face, 20, Gdiplus::FontStyleRegular, 3), 0);

    // The first argument is the anchor and the second the text width: a text 40 wide starts at
    // 100, is centred on it (100 - 20) or ends at it (100 - 40).
    EXPECT_FLOAT_EQ(AlignedLeft(100, 40, TextAlign::Left), 100);
    EXPECT_FLOAT_EQ(AlignedLeft(100, 40, TextAlign::Center), 80);
    EXPECT_FLOAT_EQ(AlignedLeft(100, 40, TextAlign::Right), 60);
}

TEST(PaintKit, PrivateFontsComeFromTheAssetFolderWithWindowsFacesInstead)
{
    const auto files = WidgetFontFilesBeside(L"C:\\Program Files\\Miqvera\\Miqvera.exe");
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->serif, L"C:\\Program Files\\Miqvera\\data\\app_assets\\assets\\fonts\\InstrumentSerif-Regular.ttf");
    EXPECT_EQ(files->arabic, L"C:\\Program Files\\Miqvera\\data\\app_assets\\assets\\fonts\\ReemKufi-Bold.ttf");
    // The folder ends at the last separator of either kind. It is kept as written and the rest is
    // added with backslashes, so the result mixes both.
    EXPECT_EQ(WidgetFontFilesBeside(L"Z:/build/bin/host_tests.exe")->serif,
              L"Z:/build/bin\\data\\app_assets\\assets\\fonts\\InstrumentSerif-Regular.ttf");
    // A bare file name has no folder to look beside, so there is no result instead of a relative
    // path.
    EXPECT_FALSE(WidgetFontFilesBeside(L"Miqvera.exe").has_value());

    // This test program has no asset folder beside it unless a build put one
    // there; either way the faces must match what loaded.
    EnsureGdiplus();
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The Arabic font file on disk decides the next four expectations: with it the face is Reem
    // Kufi at weight 700, without it Segoe UI at 400.
    const bool fontsBeside = GetFileAttributesW(WidgetFontFilesBeside(path)->arabic.c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_EQ(IsArabicFontLoaded(), fontsBeside);
    EXPECT_STREQ(ArabicFaceName(), fontsBeside ? L"Reem Kufi" : L"Segoe UI");
    EXPECT_EQ(ArabicFontWeight(), fontsBeside ? 700 : 400);
    EXPECT_EQ(PrivateFamily(L"Reem Kufi") != nullptr, fontsBeside);
    // Segoe UI is an installed Windows face and not a privately loaded one, so this lookup gives
    // null in both cases.
    EXPECT_EQ(PrivateFamily(L"Segoe UI"), nullptr);
}

// Without GDI+ every GDI+ object is invalid (a null string format crashed
// the first paint): the pictures are left empty, the tray keeps its plain
// icon, and the host log says why, once.
TEST(PaintKit, WhenGdiplusCannotStartNothingIsDrawnAndTheLogSaysWhy)
{
    std::vector<std::string> logged;
    const HostLogSink previous = SetHostLogSink([&logged](std::string_view line) { logged.emplace_back(line); });
    const DisplayMap data{{L"next_prayer_name", L"Asr"}, {L"next_prayer_time_millis", L"1741176000000"}};
    {
        // The failing startup is in force until the end of this block; the calls after it use the
        // regular one again.
        const ScopedGdiplusStartup failing(FailingStartup);
        EXPECT_FALSE(EnsureGdiplus());
        // Asked twice on purpose: neither this second failure nor the paint calls below may add
        // another log line.
        EXPECT_FALSE(EnsureGdiplus());
        EXPECT_EQ(TypographicFormat(), nullptr);
        EXPECT_EQ(DrawTrayProgressIcon(16, 0.5f, 12, false), nullptr);

        const FlyoutFonts fonts = CreateFlyoutFonts(96);
        const HostPalette palette = ResolvePalette(false, data);
        MarkedCanvas picture(340, 436);
        EXPECT_FALSE(PaintFlyoutPicture(picture.dc(), SIZE{340, 436},
                                        FlyoutPaintInput{data, 1741170000000, palette, 96, fonts}));
        EXPECT_TRUE(picture.untouched());
        MarkedCanvas button(120, 32);
        PaintFlyoutButton(button.dc(), RECT{0, 0, 120, 32}, FlyoutButtonLook{flyout::kOpenButtonId, false, true},
                          palette, fonts, 96);
        EXPECT_TRUE(button.untouched());
    }
    // Put back before the first ASSERT, which leaves the function when it fails: the sink refers
    // to a local vector that would then be gone.
    SetHostLogSink(previous);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "GDI+ did not start (status 18); the tray picture and the flyout are not drawn");

    // Once GDI+ runs, the same calls draw.
    EXPECT_TRUE(EnsureGdiplus());
    EXPECT_NE(DrawTrayProgressIcon(16, 0.5f, 12, false), nullptr);
}

TEST(PaintKit, TrackingSpacesUserPerceivedCharactersAndKeepsJoiningRunsWhole)
{
    // Copies the views into strings, so that the result can be compared with the expected lists.
    const auto units = [](std::wstring_view text) {
        std::vector<std::wstring> out;
        for (const std::wstring_view unit : TrackingUnits(text))
            out.emplace_back(unit);
        return out;
    };
    const struct {
        const char *name;
        std::wstring text;
        std::vector<std::wstring> units;
    } cases[] = {
        {"plain letters", L"NEXT", {L"N", L"E", L"X", L"T"}},
        {"a surrogate pair is one character", L"a\U0001F319b", {L"a", L"\U0001F319", L"b"}},
        {"a letter with a combining mark is one character", L"e\u0301x", {L"e\u0301", L"x"}},
        {"an Arabic word stays joined", L"\u0627\u0644\u062C\u0645\u0639\u0629 7",
         {L"\u0627\u0644\u062C\u0645\u0639\u0629", L" ", L"7"}},
        {"nothing", L"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(units(c.text), c.units) << c.name;

    EnsureGdiplus();
    Gdiplus::Bitmap bitmap(64, 64, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    const wchar_t *face = L"Segoe UI";
    const INT bold = Gdiplus::FontStyleBold;
    float letters = 0;
    for (const wchar_t *letter : {L"N", L"E", L"X", L"T"})
        letters += MeasureTrackedText(graphics, letter, face, 9.5f, bold, 0);
    // Four letters have three gaps: 3 * 1.6 = 4.8. The tolerance leaves room for float rounding in
    // the sum.
    EXPECT_NEAR(MeasureTrackedText(graphics, L"NEXT", face, 9.5f, bold, 1.6f), letters + 4.8f, 0.01)
        << "four widths and three trackings";
    // Six letters but a single tracking unit, so a tracking of 3 finds no gap to widen. Spacing
    // the letters would pull their joined forms apart.
    const std::wstring arabic = L"\u0627\u0644\u062C\u0645\u0639\u0629";
    EXPECT_FLOAT_EQ(MeasureTrackedText(graphics, arabic, face, 17, 0, 3), MeasureTrackedText(graphics, arabic, face, 17, 0, 0))
        << "an Arabic word measures as its untracked run";
}

TEST(PaintKit, MoonPhaseAndHaloGeometry)
{
    const struct {
        double illumination;
        float halfWidth;
        bool lit;
    } phases[] = {{0.0, 10, false}, {0.25, 5, false}, {0.5, 0, false}, {0.75, 5, true}, {1.0, 10, true},
                  {1.7, 10, true}, {0.502, 0, false}};
    // The half width is the radius times |2 * illumination - 1|: 0.25 gives 10 * 0.5 = 5. Values
    // above 1 count as 1, so 1.7 gives 10. By the formula 0.502 would give 0.04, but so close to
    // half it is taken as exactly half: width 0 and not lit.
    for (const auto &phase : phases) {
        const MoonTerminator terminator = MoonPhaseTerminator(10, phase.illumination);
        EXPECT_NEAR(terminator.halfWidth, phase.halfWidth, 1e-4) << phase.illumination;
        EXPECT_EQ(terminator.lit, phase.lit) << phase.illumination;
    }
    // Heavier below; never thinner than a pixel.
    const auto offsets = HaloOffsets(0.5f);
    // At scale 0.5 the sideways offset is held at one pixel, and the one below is twice that, 2.
    // At scale 2 the lower offset grows to 4.
    EXPECT_FLOAT_EQ(offsets[0].X, -1);
    EXPECT_FLOAT_EQ(offsets[6].Y, 2);
    EXPECT_FLOAT_EQ(HaloOffsets(2).back().Y, 4);
}

TEST(PaintKit, TheLongDateIsInEnglishWhateverTheUsersLocale)
{
    SYSTEMTIME friday{};
    friday.wYear = 2025;
    friday.wMonth = 3;
    friday.wDay = 7;
    // SYSTEMTIME counts weekdays from Sunday as 0, so 5 is Friday. It has to agree with the date,
    // as nothing here derives one from the other.
    friday.wDayOfWeek = 5;
    EXPECT_EQ(FormatLongDate(friday), L"Friday \u00B7 7 March 2025");
}

// However long a text reaches the kit, one call lays out no more than the
// bound: a 5,000-character name made every paint of the wall text take
// seconds.
TEST(PaintKit, ALongTextIsLaidOutOnlyAsFarAsTheBound)
{
    EnsureGdiplus();
    Gdiplus::Bitmap bitmap(64, 64, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    const std::wstring endless(5000, L'm');
    const std::wstring bounded = endless.substr(0, kMaxDrawnTextLength);
    // The bound has to hold with and without tracking: 5,000 letters must measure the same as
    // their first kMaxDrawnTextLength.
    for (const float tracking : {0.0f, 1.5f}) {
        const float width = MeasureTrackedText(graphics, endless, L"Segoe UI", 12, Gdiplus::FontStyleRegular, tracking);
        // Keeps two failed measurements of 0 from passing as equal widths.
        EXPECT_GT(width, 0) << tracking;
        EXPECT_FLOAT_EQ(width, MeasureTrackedText(graphics, bounded, L"Segoe UI", 12, Gdiplus::FontStyleRegular,
                                                  tracking))
            << tracking;
    }
}

// Display texts are bounded as the host reads them: longer ones end in "…"
// at the bound, a surrogate pair is never cut in half, and the host log
// hears of the first cut only.
TEST(DisplayMap, TextsAreCutAtTheBoundAndTheFirstCutIsLogged)
{
    std::vector<std::string> logged;
    const HostLogSink previous = SetHostLogSink([&logged](std::string_view line) { logged.emplace_back(line); });
    DisplayTextBound bound;
    const std::wstring fits(kMaxDisplayTextLength, L'a');
    // A text of exactly the bound comes back unchanged and is not logged; only a longer one is
    // cut.
    EXPECT_EQ(bound.Apply(L"next_prayer_name", fits), fits);
    EXPECT_TRUE(logged.empty());

    const std::wstring cut = bound.Apply(L"next_prayer_name", std::wstring(1000, L'a'));
    // The ellipsis counts towards the bound: 255 letters and one "…" make 256.
    EXPECT_EQ(cut, std::wstring(kMaxDisplayTextLength - 1, L'a') + L"\u2026");
    // The cut would fall between the halves of the moon.
    const std::wstring moons = std::wstring(kMaxDisplayTextLength - 2, L'b') + L"\U0001F319\U0001F319";
    const std::wstring keptWhole = bound.Apply(L"hijri_month_name", moons);
    EXPECT_EQ(keptWhole, std::wstring(kMaxDisplayTextLength - 2, L'b') + L"\u2026");
    SetHostLogSink(previous);
    // Two texts were cut above, yet only the first one left a line.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "display text \"next_prayer_name\" of 1000 characters cut to 256");
}
