/*
 * Paints the flyout's picture in two passes over one device context, and its buttons on their own.
 * PaintFlyoutPicture builds the rows and measures the time texts and the badge word, then hands
 * the same rows and widths to both passes. PaintShapes composes surfaces, marks and Arabic names
 * on a bitmap and copies it over the client area; PaintTexts then writes the GDI texts on top.
 * That order is needed, as the copy would cover texts drawn before it. Both passes take their
 * places from the same dip constants through Scale and RowAt, which keeps shapes and texts
 * aligned.
 */
#include "flyout_paint.h"

#include <string>
#include <vector>

#include "engine/display_map_keys.h"
#include "flyout_layout.h"
#include "host_sky.h"
#include "paint_kit.h"
#include "time_text.h"
#include "widget_paint.h"

namespace {

constexpr wchar_t kNowText[] = L"Now";
constexpr UINT kSingleLine = DT_SINGLELINE | DT_VCENTER;

// Dips to pixels: coordinates by integer multiply-divide, lengths (radii,
// line widths, small offsets) by the float scale.
class Scale {
public:
    // One dip is one pixel at 96 dpi, so m_s is 1 there and 1.5 at 144 dpi.
    explicit Scale(UINT dpi) : m_dpi(dpi), m_s(static_cast<float>(dpi) / 96.0f) {}
    int px(int dip) const { return FlyoutPx(dip, m_dpi); }
    // The value is a whole pixel already, so a GDI+ shape placed with f lines up with GDI text
    // placed with px.
    float f(int dip) const { return static_cast<float>(px(dip)); }
    // Left unrounded, for lengths that may end between pixels: 1.5 dip at 120 dpi stays 1.875 px.
    float len(float dip) const { return dip * m_s; }
    float s() const { return m_s; }
    UINT dpi() const { return m_dpi; }
    // Each edge is converted by itself, not as origin plus size, so rectangles that share an edge
    // in dips share it in pixels too.
    RECT rect(const flyout::DipRect &r) const { return RECT{px(r.left), px(r.top), px(r.right), px(r.bottom)}; }

private:
    UINT m_dpi;
    float m_s;
};

// A COLORREF keeps red in its lowest byte while GDI+ wants ARGB, so the channels are reordered and
// the alpha is set to 255.
Gdiplus::Color Opaque(COLORREF color) { return Gdiplus::Color(ArgbFromColorRef(color, 255)); }

UniqueFont MakeFont(const flyout::FontSpec &spec, UINT dpi)
{
    return CreateGdiFont(FlyoutPx(spec.sizeDip, dpi), spec.weight, flyout::kFontFace);
}

struct RowBox {
    int top;    // px
    int bottom; // px
    float middle;
};

// Both edges are converted from dips separately, so row heights can differ by a pixel at
// fractional scales. Callers therefore take the height from bottom - top.
RowBox RowAt(const Scale &scale, size_t index)
{
    const int top = flyout::kRowsTopDip + flyout::kRowPitchDip * static_cast<int>(index);
    const int topPx = scale.px(top);
    const int bottomPx = scale.px(top + flyout::kRowHeightDip);
    // Dividing by 2.0f keeps a half pixel: edges 100 and 141 give 120.5, on which the mark and the
    // badge are centred.
    return RowBox{topPx, bottomPx, (topPx + bottomPx) / 2.0f};
}

// ArabicNamesOf measures a label with this same choice, so the Arabic name starts where the label
// drawn by PaintTexts really ends. A state added to the strong ones must go through here for both
// to agree.
HFONT RowFont(const FlyoutFonts &fonts, FlyoutRowState state)
{
    const bool strong = state == FlyoutRowState::Current || state == FlyoutRowState::Next;
    return strong ? fonts.rowStrong.get() : fonts.row.get();
}

// Draws the mark around (cx, cy); the offsets and radii are dips multiplied by s.
void PaintRowMark(Gdiplus::Graphics &graphics, const Scale &scale, FlyoutRowState state, float cx, float cy,
                  const HostPalette &palette)
{
    const float s = scale.s();
    switch (state) {
    case FlyoutRowState::Passed: {
        // With y growing downwards, the stroke falls from (-4.5, 0.2) to (-1.5, 3.2) and then
        // rises to (4.5, -3.0), relative to the centre at scale 1.
        const Gdiplus::PointF check[] = {{cx - 4.5f * s, cy + 0.2f * s}, {cx - 1.5f * s, cy + 3.2f * s},
                                         {cx + 4.5f * s, cy - 3.0f * s}};
        StrokeSmoothLines(graphics, check, 1.6f * s, ArgbFromColorRef(palette.text3, 255));
        break;
    }
    case FlyoutRowState::Current:
        FillSmoothDisc(graphics, cx, cy, 3.5f * s, ArgbFromColorRef(palette.positive, 255));
        break;
    case FlyoutRowState::Next:
        // A sweep of 360 degrees closes the arc into a ring, so this mark is hollow where the
        // current row's is a filled disc.
        StrokeSmoothArc(graphics, cx, cy, 4.5f * s, 0, 360, 2.0f * s, ArgbFromColorRef(palette.highlight, 255));
        break;
    case FlyoutRowState::Upcoming:
        FillSmoothDisc(graphics, cx, cy, 2.5f * s, ArgbFromColorRef(palette.text3, flyout::kUpcomingDotAlpha));
        break;
    }
}

// The Arabic names: the next prayer's beside the eyebrow, each row's beside
// its label. They are drawn by the paint kit, which shapes them as GDI does
// and smooths them, where GDI under Wine leaves the Arabic face unsmoothed.
struct FlyoutArabicName {
    // An owned copy, since the card texts it may come from are local to ArabicNamesOf.
    std::wstring text;
    RECT rect{};
    COLORREF color = 0;
    bool centred = false; // vertically, as the row's labels are
};

// Only collects the texts and their rectangles. The device context serves for measuring, and its
// letter spacing is zero again by the time the row labels are measured.
std::vector<FlyoutArabicName> ArabicNamesOf(HDC dc, const FlyoutPaintInput &input,
                                            const std::array<FlyoutRow, 5> &rows)
{
    const Scale scale(input.dpi);
    const FlyoutFonts &fonts = input.fonts;
    std::vector<FlyoutArabicName> names;
    // PaintTexts asks for the card with the same data and time, so the eyebrow measured here is
    // the one drawn there.
    const FlyoutCardTexts card = FlyoutCard(input.data, input.nowMs);
    if (!card.eyebrowArabic.empty()) {
        // The eyebrow is letter-spaced; its width is taken with the spacing
        // on, which counts it after every letter already.
        SetTextCharacterExtra(dc, scale.px(flyout::kEyebrowTrackingDip));
        const int eyebrowWidth = MeasureGdiText(dc, card.eyebrow, fonts.eyebrow.get());
        // The spacing is state of the device context: left on, it would widen every row label
        // measured below.
        SetTextCharacterExtra(dc, 0);
        RECT rect = scale.rect(flyout::kEyebrowArabic);
        // Only the left edge moves, to the end of the measured eyebrow plus the gap. The top,
        // right and bottom stay as kEyebrowArabic gives them.
        rect.left = scale.px(flyout::kEyebrowText.left + flyout::kEyebrowArabicGapDip) + eyebrowWidth;
        names.push_back({card.eyebrowArabic, rect, flyout::kEyebrowColor, false});
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const FlyoutRow &row = rows[i];
        const std::wstring_view arabic = ArabicPrayerName(row.label);
        // Labels without an Arabic name add no entry, so positions in the result don't match row
        // indexes.
        if (arabic.empty())
            continue;
        const RowBox box = RowAt(scale, i);
        const int labelWidth = MeasureGdiText(dc, row.label, RowFont(fonts, row.state));
        // The room runs from the end of the label plus a gap to a fixed right edge. It has the
        // row's full height, so vertical centring puts the name level with its label.
        const RECT rect{scale.px(flyout::kRowLabelLeftDip) + labelWidth + scale.px(flyout::kRowArabicGapDip), box.top,
                        scale.px(flyout::kRowArabicRightDip), box.bottom};
        names.push_back({std::wstring(arabic), rect, row.state == FlyoutRowState::Next ? input.palette.highlight : input.palette.text3,
                         true});
    }
    return names;
}

// Measures on dc but draws into graphics. In PaintShapes the second belongs to the bitmap, and the
// rectangles hold for both because the bitmap has the client's size and is copied to the origin.
void PaintArabicNames(Gdiplus::Graphics &graphics, HDC dc, const FlyoutPaintInput &input,
                      const std::array<FlyoutRow, 5> &rows)
{
    const int pixelHeight = FlyoutPx(flyout::kArabicFontSizeDip, input.dpi);
    for (const FlyoutArabicName &name : ArabicNamesOf(dc, input, rows)) {
        // Row names are centred in their rectangle; the eyebrow's name, without DT_VCENTER, starts
        // at the top of its own.
        DrawTextInGdiPlace(graphics, GdiPlacedText{name.text, ArabicFaceName(), pixelHeight, ArabicFontWeight(),
                                                   name.color, name.rect,
                                                   name.centred ? kSingleLine : UINT{DT_SINGLELINE}});
    }
}

// The GDI+ pass: surfaces, the sky, the progress bar and the row marks.
void PaintShapes(HDC dc, SIZE client, const FlyoutPaintInput &input, const std::array<FlyoutRow, 5> &rows,
                 const std::array<int, 5> &timeWidths, int nowWidth)
{
    const Scale scale(input.dpi);
    const HostPalette &palette = input.palette;
    // Drawn on a bitmap of its own and copied in one block: GDI+ draws the
    // antialiased shapes' pictures onto a bitmap far faster than onto a
    // device context.
    WidgetSurface surface(client.cx, client.cy, dc);
    // Without a bitmap this pass draws nothing, the Arabic names included; PaintTexts still runs
    // after it.
    if (!surface.ok())
        return;
    Gdiplus::Graphics &graphics = surface.graphics();

    const Gdiplus::SolidBrush background(Opaque(palette.raised));
    // The bitmap replaces the whole client area, so it is filled first. The antialiased edges and
    // translucent washes drawn later blend with this colour.
    graphics.FillRectangle(&background, 0, 0, static_cast<INT>(client.cx), static_cast<INT>(client.cy));

    const RECT card = scale.rect(flyout::kCard);
    const HostSkyScene scene(DisplayValue(input.data, display_map::kSkyScene));
    PaintSky(graphics,
             SkyBox{static_cast<float>(card.left), static_cast<float>(card.top),
                    static_cast<float>(card.right - card.left), static_cast<float>(card.bottom - card.top)},
             scale.len(flyout::kCardRadiusDip), scene, scale.s(), flyout::kCardMinOrbX, true);

    const auto progress =
        FlyoutProgress(input.nowMs, DisplayInt64(input.data, display_map::kWindowStartTimeMillis),
                       DisplayInt64(input.data, display_map::kNextPrayerTimeMillis));
    // Without a progress value neither the track nor the fill is drawn.
    if (progress) {
        const float height = scale.len(flyout::kProgressHeightDip);
        const Gdiplus::RectF track(scale.f(flyout::kProgressLeftDip), scale.f(flyout::kProgressTopDip),
                                   scale.f(flyout::kProgressWidthDip), height);
        FillRoundedRect(graphics, track, height / 2, flyout::kProgressTrack);
        Gdiplus::RectF fill = track;
        // The value is a fraction of the track: 0.25 of a 200 px track fills 50 px from the left.
        // The radius of half the height rounds both ends.
        fill.Width = track.Width * *progress;
        FillRoundedRect(graphics, fill, height / 2, flyout::kProgressFill);
    }

    const float rowLeft = scale.f(flyout::kRowsLeftDip);
    const float rowWidth = scale.f(flyout::kRowWidthDip);
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowBox box = RowAt(scale, i);
        const Gdiplus::RectF rowRect(rowLeft, static_cast<float>(box.top), rowWidth,
                                     static_cast<float>(box.bottom - box.top));
        const float radius = scale.len(flyout::kRowRadiusDip);
        // The washes are drawn before the row's mark, which would otherwise be tinted by them.
        if (rows[i].state == FlyoutRowState::Current) {
            FillRoundedRect(graphics, rowRect, radius, palette.wash);
            // The badge sits left of the time, whose width varies. If the time ends at 300 px, is
            // 50 px wide and the gap is 8 px, the badge ends at 242. PaintTexts repeats this sum
            // for the word inside, so the two must change together.
            const float badgeRight =
                static_cast<float>(scale.px(flyout::kRowTimeRightDip) - timeWidths[i] - scale.px(flyout::kBadgeGapDip));
            // The padding is added once for both sides. With 12 px of it and a 24 px word the
            // badge is 36 px wide, and one that ends at 242 starts at 206.
            const float badgeWidth = static_cast<float>(scale.px(flyout::kBadgePaddingDip) + nowWidth);
            const float badgeHeight = scale.len(flyout::kBadgeHeightDip);
            FillRoundedRect(graphics,
                            Gdiplus::RectF(badgeRight - badgeWidth, box.middle - badgeHeight / 2, badgeWidth,
                                           badgeHeight),
                            scale.len(flyout::kBadgeRadiusDip), palette.positive_wash);
        } else if (rows[i].state == FlyoutRowState::Next) {
            FillRoundedRect(graphics, rowRect, radius, palette.highlight_wash);
            // The outline is one dip wide and follows the wash, so it isn't tinted by it.
            StrokeRoundedRect(graphics, rowRect, radius, ArgbFromColorRef(palette.highlight, 255), scale.s());
        }
        PaintRowMark(graphics, scale, rows[i].state, scale.f(flyout::kRowIconCentreXDip), box.middle, palette);
    }

    // The hairline is an ARGB value with its own alpha, so it goes to GDI+ as it is and not
    // through Opaque.
    const Gdiplus::SolidBrush hairline{Gdiplus::Color(palette.hairline)};
    graphics.FillRectangle(&hairline, scale.f(flyout::kDividerLeftDip), scale.f(flyout::kDividerTopDip),
                           scale.f(flyout::kDividerWidthDip), scale.s());
    DrawCrescent(graphics, scale.f(flyout::kMoonCentreXDip), scale.f(flyout::kMoonCentreYDip),
                 scale.len(flyout::kMoonRadiusDip), palette.highlight);
    // Drawn after the sky and the washes, so that the names lie on top, and before the copy, which
    // takes them to the window.
    PaintArabicNames(graphics, dc, input, rows);
    // GDI+ may still hold drawing back, and BitBlt reads the bitmap through GDI. Without the flush
    // the copy could lack the last shapes.
    surface.Flush();
    BitBlt(dc, 0, 0, client.cx, client.cy, surface.dc(), 0, 0, SRCCOPY);
}

// The GDI pass: every text.
void PaintTexts(HDC dc, const FlyoutPaintInput &input, const std::array<FlyoutRow, 5> &rows,
                const std::array<std::wstring, 5> &times, const std::array<int, 5> &timeWidths, int nowWidth)
{
    const Scale scale(input.dpi);
    const HostPalette &palette = input.palette;
    const FlyoutFonts &fonts = input.fonts;
    const FlyoutCardTexts card = FlyoutCard(input.data, input.nowMs);

    // The eyebrow is letter-spaced; the Arabic names are on the picture
    // already (PaintArabicNames).
    SetTextCharacterExtra(dc, scale.px(flyout::kEyebrowTrackingDip));
    DrawGdiText(dc, card.eyebrow, scale.rect(flyout::kEyebrowText), fonts.eyebrow.get(), flyout::kEyebrowColor,
                DT_SINGLELINE);
    // The countdown and the texts after it are drawn without extra spacing, and the context is
    // left that way for the caller.
    SetTextCharacterExtra(dc, 0);
    DrawGdiText(dc, card.countdown, scale.rect(flyout::kCountdownText), fonts.countdown.get(),
                flyout::kCountdownColor, DT_SINGLELINE);
    DrawGdiText(dc, card.subtitle, scale.rect(flyout::kSubtitleText), fonts.subtitle.get(), card.subtitleColor,
                DT_SINGLELINE | DT_END_ELLIPSIS);

    for (size_t i = 0; i < rows.size(); ++i) {
        const FlyoutRow &row = rows[i];
        const RowBox box = RowAt(scale, i);
        const HFONT font = RowFont(fonts, row.state);
        const bool next = row.state == FlyoutRowState::Next;
        const bool passed = row.state == FlyoutRowState::Passed;
        const RECT labelRect{scale.px(flyout::kRowLabelLeftDip), box.top, scale.px(flyout::kRowLabelRightDip),
                             box.bottom};
        DrawGdiText(dc, row.label, labelRect, font, passed ? palette.text3 : palette.text, kSingleLine);
        // The next row's time takes the highlight while its label keeps the plain text colour; a
        // passed row is dimmed in both.
        const COLORREF timeColor = next ? palette.highlight : passed ? palette.text3 : palette.text;
        const RECT timeRect{scale.px(flyout::kRowTimeLeftDip), box.top, scale.px(flyout::kRowTimeRightDip),
                            box.bottom};
        // Right alignment makes every time end at kRowTimeRightDip, the edge from which the
        // badge's place is counted back.
        DrawGdiText(dc, times[i], timeRect, font, timeColor, kSingleLine | DT_RIGHT);
        if (row.state == FlyoutRowState::Current) {
            const int right = scale.px(flyout::kRowTimeRightDip) - timeWidths[i] - scale.px(flyout::kBadgeGapDip);
            // The rectangle has the badge's sides but the row's full height. As the badge is
            // centred on the row's middle, centring the word in the row also centres it in the
            // badge.
            const RECT badge{right - (scale.px(flyout::kBadgePaddingDip) + nowWidth), box.top, right, box.bottom};
            DrawGdiText(dc, kNowText, badge, fonts.badge.get(), FlyoutNowColor(palette), kSingleLine | DT_CENTER);
        }
    }
    // The footer's rectangle comes from the button layout, which depends on the measured button
    // labels. A footer too long for it ends in an ellipsis.
    DrawGdiText(dc, card.footer, FlyoutButtonsFor(fonts, scale.dpi()).footerText, fonts.footer.get(), palette.text2,
                kSingleLine | DT_END_ELLIPSIS);
}

} // namespace

// Measures on a memory context of its own, so it needs no window and leaves the state of a context
// being painted alone. Each label is measured in the font PaintFlyoutButton draws it with; a
// change of font there must be made here too.
FlyoutButtonPlaces FlyoutButtonsFor(const FlyoutFonts &fonts, UINT dpi)
{
    const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    // With no context to measure on, the places are worked out for labels of zero width, so the
    // caller still gets a layout.
    if (!dc)
        return PlaceFlyoutButtons(0, 0, dpi);
    return PlaceFlyoutButtons(MeasureGdiText(dc.get(), kFlyoutQuitLabel, fonts.subtitle.get()),
                              MeasureGdiText(dc.get(), kFlyoutOpenLabel, fonts.rowStrong.get()), dpi);
}

// The sizes are turned into pixels here, so a set fits one DPI only. The initializers must keep
// the order of the struct's fields, as C++ requires of designated ones.
FlyoutFonts CreateFlyoutFonts(UINT dpi)
{
    return FlyoutFonts{
        .eyebrow = MakeFont(flyout::kEyebrowFont, dpi),
        .countdown = MakeFont(flyout::kCountdownFont, dpi),
        .row = MakeFont(flyout::kRowFont, dpi),
        .rowStrong = MakeFont(flyout::kRowStrongFont, dpi),
        .badge = MakeFont(flyout::kBadgeFont, dpi),
        .subtitle = MakeFont(flyout::kSubtitleFont, dpi),
        .footer = MakeFont(flyout::kFooterFont, dpi),
        .arabic = CreateGdiFont(FlyoutPx(flyout::kArabicFontSizeDip, dpi), ArabicFontWeight(), ArabicFaceName()),
    };
}

bool PaintFlyoutPicture(HDC dc, SIZE client, const FlyoutPaintInput &input)
{
    if (!EnsureGdiplus())
        return false;
    // Built once for both passes, so that the shapes and the texts agree on each row's state.
    const std::array<FlyoutRow, 5> rows = FlyoutRows(input.data, input.nowMs);
    // The badge's place depends on the widths of texts drawn later, so they
    // are measured first.
    std::array<std::wstring, 5> times;
    std::array<int, 5> timeWidths{};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows and prayers are paired by index, which relies on FlyoutRows keeping the order of
        // kPrayers.
        times[i] = FormatMapTime(input.data, display_map::kPrayers[i].timeMillis);
        // Measured in the strong font for every row, though passed and upcoming times are drawn in
        // the plain one. The widths are used only for the current row's badge, and that row's time
        // is strong.
        timeWidths[i] = MeasureGdiText(dc, times[i], input.fonts.rowStrong.get());
    }
    const int nowWidth = MeasureGdiText(dc, kNowText, input.fonts.badge.get());
    PaintShapes(dc, client, input, rows, timeWidths, nowWidth);
    PaintTexts(dc, input, rows, times, timeWidths, nowWidth);
    return true;
}

// Draws background, fill, focus outline and label, in that order, straight onto dc. The open
// button is filled at all times, the other only while pressed; an id other than kOpenButtonId gets
// the quit label and look.
void PaintFlyoutButton(HDC dc, const RECT &item, const FlyoutButtonLook &look, const HostPalette &palette,
                       const FlyoutFonts &fonts, UINT dpi)
{
    if (!EnsureGdiplus())
        return;
    const float s = static_cast<float>(dpi) / 96.0f;
    const bool open = look.id == flyout::kOpenButtonId;
    {
        // The block ends the Graphics before DrawGdiText uses the same context. GDI and GDI+
        // should not share one at the same time, and shapes still pending could land over the
        // label.
        Gdiplus::Graphics graphics(dc);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        // Half-pixel offset makes whole coordinates fall on pixel edges, so the button's straight
        // sides stay sharp.
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        const Gdiplus::RectF pill(static_cast<float>(item.left), static_cast<float>(item.top),
                                  static_cast<float>(item.right - item.left),
                                  static_cast<float>(item.bottom - item.top));
        const float radius = pill.Height / 2;
        const Gdiplus::SolidBrush background(Opaque(palette.raised));
        // The rounded shape leaves the corners of the item bare, so the whole rectangle first gets
        // the colour the flyout itself has behind its buttons.
        graphics.FillRectangle(&background, pill);
        if (open) {
            COLORREF fill = palette.highlight;
            // Pressing moves the fill 15% towards black in a dark palette and towards white in a
            // light one. A red channel of 227 becomes 193 in the dark one.
            if (look.pressed)
                fill = MixColor(palette.highlight, palette.dark ? RGB(0, 0, 0) : RGB(0xFF, 0xFF, 0xFF), 0.15);
            FillRoundedRect(graphics, pill, radius, ArgbFromColorRef(fill, 255));
        } else if (look.pressed) {
            FillRoundedRect(graphics, pill, radius, palette.wash);
        }
        if (look.focusShown) {
            StrokeRoundedRect(graphics, pill, radius, ArgbFromColorRef(open ? palette.text : palette.text2, 255),
                              1.5f * s);
        }
    }
    // A label wider than the widest button is cut rather than drawn past its
    // ends.
    DrawGdiText(dc, open ? kFlyoutOpenLabel : kFlyoutQuitLabel, item,
                open ? fonts.rowStrong.get() : fonts.subtitle.get(), open ? palette.on_highlight : palette.text2,
                DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
}
