#include "paint_kit.h"

#include <gtest/gtest.h>

#include <array>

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
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(RoundedCornerDiameter(c.rect, c.radius), c.diameter) << c.name;

    // A stroke stays inside: the outline is inset by half the pen.
    const RoundedOutline outline = InsideOutline({10, 20, 100, 40}, 8, 2);
    EXPECT_FLOAT_EQ(outline.rect.X, 11);
    EXPECT_FLOAT_EQ(outline.rect.Y, 21);
    EXPECT_FLOAT_EQ(outline.rect.Width, 98);
    EXPECT_FLOAT_EQ(outline.rect.Height, 38);
    EXPECT_FLOAT_EQ(outline.radius, 7);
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
    EXPECT_NEAR(MeasureTrackedText(graphics, L"AW", face, 20, Gdiplus::FontStyleRegular, 3), a + w + 3, 0.01);
    EXPECT_EQ(MeasureTrackedText(graphics, L"", face, 20, Gdiplus::FontStyleRegular, 3), 0);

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
    EXPECT_EQ(WidgetFontFilesBeside(L"Z:/build/bin/host_tests.exe")->serif,
              L"Z:/build/bin\\data\\app_assets\\assets\\fonts\\InstrumentSerif-Regular.ttf");
    EXPECT_FALSE(WidgetFontFilesBeside(L"Miqvera.exe").has_value());

    // This test program has no asset folder beside it unless a build put one
    // there; either way the faces must match what loaded.
    EnsureGdiplus();
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const bool fontsBeside = GetFileAttributesW(WidgetFontFilesBeside(path)->arabic.c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_EQ(IsArabicFontLoaded(), fontsBeside);
    EXPECT_STREQ(ArabicFaceName(), fontsBeside ? L"Reem Kufi" : L"Segoe UI");
    EXPECT_EQ(ArabicFontWeight(), fontsBeside ? 700 : 400);
    EXPECT_EQ(PrivateCollectionFor(L"Reem Kufi") != nullptr, fontsBeside);
    EXPECT_EQ(PrivateCollectionFor(L"Segoe UI"), nullptr);
}
