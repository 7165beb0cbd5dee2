#pragma once

#include <windows.h>

#include <memory>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdiplus_headers.h"
#include "host_palette.h"
#include "win32_handles.h"

// What the tray icon, the flyout and the widgets draw with besides colours:
// GDI+, the two private fonts, text and rounded shapes. GDI+ starts once and
// stays started for the life of the process.

// Starts GDI+ and loads the private fonts the first time; later calls only
// answer. Whether GDI+ is running: when it could not start, everything that
// draws with it draws nothing (a line in the host log says why, once).
bool EnsureGdiplus();

// For tests: while it lives, GDI+ counts as not yet started and is started
// through `startup`; the earlier state comes back afterwards.
using GdiplusStartupFunction = Gdiplus::Status(WINAPI *)(ULONG_PTR *, const Gdiplus::GdiplusStartupInput *,
                                                          Gdiplus::GdiplusStartupOutput *);
class ScopedGdiplusStartup {
public:
    explicit ScopedGdiplusStartup(GdiplusStartupFunction startup);
    ~ScopedGdiplusStartup();
    ScopedGdiplusStartup(const ScopedGdiplusStartup &) = delete;
    ScopedGdiplusStartup &operator=(const ScopedGdiplusStartup &) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// The private font files below an executable's folder:
// <folder>\data\app_assets\assets\fonts\...; absent when the path has no
// folder.
struct WidgetFontFiles {
    std::wstring serif;
    std::wstring arabic;
};
std::optional<WidgetFontFiles> WidgetFontFilesBeside(std::wstring_view executablePath);

// The faces to ask for: the private fonts when they loaded, else Windows'
// own.
const wchar_t *SerifFaceName();  // "Instrument Serif" or "Georgia"
const wchar_t *ArabicFaceName(); // "Reem Kufi" or "Segoe UI"
int ArabicFontWeight();          // 700 for Reem Kufi, else 400
bool IsArabicFontLoaded();
// The family from the private fonts, or null when it is not one of them.
const Gdiplus::FontFamily *PrivateFamily(std::wstring_view family);

// A GDI font of a character height in pixels, ClearType quality.
UniqueFont CreateGdiFont(int pixelHeight, int weight, const wchar_t *face);

// The generic typographic format with no wrapping and trailing spaces
// measured; made once. Null when GDI+ is not running (GDI+ calls take null as
// their default format).
const Gdiplus::StringFormat *TypographicFormat();

// A GDI+ font of a family (private or installed) at an em size in pixels;
// the generic sans-serif family stands in when the family is missing. Null
// when neither exists.
class KitFont {
public:
    KitFont(const wchar_t *family, float emPx, INT style);
    const Gdiplus::Font *get() const { return m_font.get(); }

private:
    std::unique_ptr<Gdiplus::FontFamily> m_family;
    std::unique_ptr<Gdiplus::Font> m_font;
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

// The most of a text one measure or draw call lays out (UTF-16 units); the
// rest is left off, so no text, however long, stalls a paint.
inline constexpr size_t kMaxDrawnTextLength = 512;

// Text with extra space (`tracking` px) between characters. Measure gives the
// width; Draw places the text with its top at y and x its left edge, centre
// or right edge, and returns the width. Characters the family has no glyph
// for are drawn in a stand-in face that has them (face_fallback.h).
float MeasureTrackedText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx,
                         INT style, float tracking);
float DrawTrackedText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx,
                      INT style, ArgbColor color, float x, float y, TextAlign alignment, float tracking);

// The width of tracked text from its characters' widths: one tracking
// between each two characters.
float TrackedWidth(std::span<const float> characterWidths, float tracking);

// What tracking spaces apart: user-perceived characters (a surrogate pair,
// a letter with its combining marks), and whole runs of a joining script
// such as Arabic, whose letters would otherwise be drawn unjoined.
std::vector<std::wstring_view> TrackingUnits(std::wstring_view text);

// The family's cell ascent at an em size: texts of different sizes put on
// one baseline. 0.9 em when the family gives no em height.
float FontAscent(const wchar_t *family, float emPx, bool bold);

// Text made legible over any background: drawn seven times in a grey halo
// (heavier below) and once in its colour; returns the last drawing's width.
float DrawHaloText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx, bool bold,
                   ArgbColor color, float x, float y, float scale, TextAlign alignment, BYTE haloAlpha,
                   BYTE haloGrey);
// The seven offsets of the halo, in pixels, for a scale.
std::array<Gdiplus::PointF, 7> HaloOffsets(float scale);
// The left edge of text of a width placed at x with an alignment.
float AlignedLeft(float x, float width, TextAlign alignment);

// Whether a text has characters of a complex script (Arabic above all),
// which the kit shapes through Uniscribe and GDI rather than GDI+.
bool TextNeedsShaping(std::wstring_view text);

// Text drawn where GDI's DrawText would put it in a rectangle (from the left
// edge, at the top or, with DT_VCENTER, in the middle; cut at the rectangle)
// in a GDI font of a face and pixel height, but through the kit: shaped and
// smoothed, where GDI under Wine leaves some faces unsmoothed and drops
// their small marks.
struct GdiPlacedText {
    std::wstring_view text;
    const wchar_t *face = L"";
    int pixelHeight = 0;
    int weight = FW_NORMAL;
    COLORREF color = 0;
    RECT rect{};
    UINT format = DT_SINGLELINE;
};
void DrawTextInGdiPlace(Gdiplus::Graphics &graphics, const GdiPlacedText &placed);

// GDI text on one line: its width in pixels in a font.
int MeasureGdiText(HDC dc, std::wstring_view text, HFONT font);
// Draws with a transparent background and no prefix processing; returns the
// text's single-line width.
int DrawGdiText(HDC dc, std::wstring_view text, const RECT &rect, HFONT font, COLORREF color, UINT format);

// Rounded rectangles: corner arcs of diameter min(2 radius, width, height),
// a plain rectangle when that is not positive.
float RoundedCornerDiameter(const Gdiplus::RectF &rect, float radius);
void AddRoundedRect(Gdiplus::GraphicsPath &path, const Gdiplus::RectF &rect, float radius);
void FillRoundedRect(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius, ArgbColor color);

// Where an outline of a pen width goes so the stroke stays inside the
// rectangle.
struct RoundedOutline {
    Gdiplus::RectF rect;
    float radius = 0;
};
RoundedOutline InsideOutline(const Gdiplus::RectF &rect, float radius, float penWidth);
void StrokeRoundedRect(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius, ArgbColor color,
                       float penWidth);

// Shapes whose coverage of each pixel is worked out here and drawn as an
// image: Wine's GDI+ fills and strokes without antialiasing whatever the
// smoothing mode, which left rounded corners, outlines and moons jagged.
// Pixel centres are at +0.5 (PixelOffsetModeHalf).
class CoveragePicture {
public:
    // The whole pixels `bounds` touches, at most kMaxSide on a side; without
    // pixels, only the box is worked out.
    explicit CoveragePicture(const Gdiplus::RectF &bounds, bool withPixels = true);
    static constexpr int kMaxSide = 4096;
    int left() const { return m_left; }
    int top() const { return m_top; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Sets a pixel (from the picture's top-left one) to `share` of a colour
    // (straight alpha); pixels left unset stay clear.
    void Set(int column, int row, ArgbColor color, float share);
    // Sets a pixel to premultiplied channels (blue, green, red, alpha; 0..1).
    void SetPremultiplied(int column, int row, const std::array<float, 4> &channels);
    void DrawOn(Gdiplus::Graphics &graphics);

private:
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels; // premultiplied ARGB
};

// Whether a shape is convex, which lets whole tiles of it be found by their
// corners.
enum class ShapeOutline { Any, Convex };

// One colour over a shape given by its coverage at each pixel centre (0..1).
void PaintCoverage(Gdiplus::Graphics &graphics, const Gdiplus::RectF &bounds, ArgbColor color,
                   const std::function<float(float x, float y)> &coverageAt, ShapeOutline outline = ShapeOutline::Any);
// A shape whose colour varies: colourAt at each pixel centre. Where the shape
// covers whole tiles, `interior` (a brush of the same colours) fills them; a
// convex shape's tile is whole when its corners are.
void PaintShaded(Gdiplus::Graphics &graphics, const Gdiplus::RectF &bounds,
                 const std::function<float(float x, float y)> &coverageAt,
                 const std::function<ArgbColor(float x, float y)> &colourAt,
                 const Gdiplus::Brush *interior = nullptr, ShapeOutline outline = ShapeOutline::Any);
inline constexpr int kCoverageTile = 32;
// A shape of several colours, sampled 4 x 4 times in each pixel: colourAt
// gives the colour at a point, 0 (transparent) outside.
void PaintSampled(Gdiplus::Graphics &graphics, const Gdiplus::RectF &bounds,
                  const std::function<ArgbColor(float x, float y)> &colourAt);
inline constexpr int kSamplesPerSide = 4;

// The signed distance from a point to a rounded rectangle's edge, negative
// inside; its corners as AddRoundedRect makes them.
float RoundedRectDistance(const Gdiplus::RectF &rect, float radius, float x, float y);

// The length of a vector: std::hypot guards against overflow no pixel
// distance comes near, at many times the cost, and it is taken per pixel.
inline float PlaneDistance(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// The share of a pixel a shape covers from the signed distance of its
// centre to the shape's edge (negative inside).
inline float CoverageOfDistance(float distance) { return distance >= 0.5f ? 0.0f : distance <= -0.5f ? 1.0f : 0.5f - distance; }

// Discs, circles and their arcs, and lines, antialiased as above. Angles are
// in degrees clockwise from three o'clock, as GDI+ takes them; a sweep of
// 360 or more is the whole circle. Strokes are centred on the path and end
// in round caps and joins.
void FillSmoothDisc(Gdiplus::Graphics &graphics, float cx, float cy, float radius, ArgbColor color);
void StrokeSmoothArc(Gdiplus::Graphics &graphics, float cx, float cy, float radius, float startDegrees,
                     float sweepDegrees, float penWidth, ArgbColor color);
void StrokeSmoothLines(Gdiplus::Graphics &graphics, std::span<const Gdiplus::PointF> points, float penWidth,
                       ArgbColor color);
// The distance from a point to a circle's arc (its line, not the area).
float ArcDistance(float cx, float cy, float radius, float startDegrees, float sweepDegrees, float x, float y);

// The moon's phase as a disc: the lit half on the right while waxing, on the
// left while waning, and a terminator ellipse of half-width |2f - 1| radius
// that adds to the lit part when gibbous (f > 0.5) and takes from it
// otherwise. Each point of the disc is lit or in shadow, so neither colour
// shows through the other's edge.
struct MoonTerminator {
    float halfWidth = 0; // 0: none drawn
    bool lit = false;
};
MoonTerminator MoonPhaseTerminator(float radius, double illumination);
// Whether a point (relative to the centre) of a moon's disc is lit.
bool MoonPointLit(float dx, float dy, float radius, const MoonTerminator &terminator, bool waxing);
void DrawMoonPhase(Gdiplus::Graphics &graphics, float cx, float cy, float radius, double illumination, bool waxing,
                   ArgbColor lit, ArgbColor shadow);

// A scene's sky gradient running from 1 px above to 1 px below a box: its
// colour at a height, and a rounded box or a disc filled with it.
struct HostSkyScene;
ArgbColor SkyGradientAt(const HostSkyScene &scene, float top, float height, float y);
void FillSkyGradientRoundedRect(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius,
                                const HostSkyScene &scene);
void FillSkyGradientDisc(Gdiplus::Graphics &graphics, float cx, float cy, float radius, const HostSkyScene &scene);

// Today's local date as "Friday · 7 March 2025" in the en-US locale.
std::wstring FormatLongDate(const SYSTEMTIME &localDate);
