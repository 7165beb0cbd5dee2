/*
 * Brings GDI+ up once per process, finds the private fonts beside the executable, and describes
 * rounded boxes, moon phases and sky gradients as functions of a point. EnsureGdiplus is the gate:
 * its first call starts GDI+ and then fills the font state that the face getters, PrivateFamily
 * and KitFont read, so those know no private font until it has run. The filling and stroking
 * functions own no pixels; they pass a coverage or colour function to PaintCoverage, PaintShaded
 * or PaintSampled, which walk the pixels and call it back.
 */
#include "paint_kit.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "engine_interface.h"
#include "host_log.h"
#include "host_sky.h"

namespace {

// Where a sky gradient's four colours sit, top to bottom.
constexpr Gdiplus::REAL kSkyStopPositions[] = {0.0f, 0.45f, 0.78f, 1.0f};

constexpr wchar_t kSerifFamily[] = L"Instrument Serif";
constexpr wchar_t kArabicFamily[] = L"Reem Kufi";
constexpr wchar_t kSerifFallback[] = L"Georgia";
constexpr wchar_t kArabicFallback[] = L"Segoe UI";
constexpr int kArabicWeight = FW_BOLD;
constexpr int kArabicFallbackWeight = FW_NORMAL;

// Process-wide, from the first EnsureGdiplus to the end of the process. The
// collection and its families are never deleted: GDI+ is never shut down,
// and fonts made from them may be alive until the very end.
struct FontState {
    Gdiplus::PrivateFontCollection *collection = nullptr;
    Gdiplus::FontFamily *families = nullptr;
    INT familyCount = 0;
    // These two stay false until the family has been found in the collection, so the face getters
    // answer with the fallbacks before loading as well as after a failed load.
    bool serif = false;
    bool arabic = false;
};

FontState &Fonts()
{
    static FontState state;
    return state;
}

// The family as the collection lists it. It is taken from the collection's
// own list rather than looked up by name: some GDI+ versions (Wine's) find a
// private family by name only when the face's full name is its family name,
// which "Reem Kufi Bold" is not.
const Gdiplus::FontFamily *FindPrivateFamily(const FontState &state, std::wstring_view family)
{
    // familyCount is 0 while nothing is loaded, so the null array is not touched then.
    for (INT i = 0; i < state.familyCount; ++i) {
        wchar_t name[LF_FACESIZE] = {};
        // The comparison is exact, case included. The buffer has the LF_FACESIZE characters
        // GetFamilyName may write.
        if (state.families[i].GetFamilyName(name) == Gdiplus::Ok && family == name)
            return &state.families[i];
    }
    return nullptr;
}

void LoadWidgetFonts()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that fills the buffer may have been cut.
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::optional<WidgetFontFiles> files = WidgetFontFilesBeside(std::wstring_view(path, length));
    if (!files)
        return;
    FontState &state = Fonts();
    // GDI+ objects can be made here because EnsureGdiplus calls this after a successful start.
    state.collection = new Gdiplus::PrivateFontCollection();
    for (const std::wstring *file : {&files->serif, &files->arabic}) {
        // Missing files leave the fallbacks.
        state.collection->AddFontFile(file->c_str());
        // Private to the process, so GDI fonts made by face name (the flyout's
        // Arabic names) find it too.
        AddFontResourceExW(file->c_str(), FR_PRIVATE, nullptr);
    }
    const INT count = state.collection->GetFamilyCount();
    if (count > 0) {
        // The array starts as empty families that GetFamilies fills. If that fails, a count of 0
        // keeps lookups away from them.
        state.families = new Gdiplus::FontFamily[count];
        if (state.collection->GetFamilies(count, state.families, &state.familyCount) != Gdiplus::Ok)
            state.familyCount = 0;
    }
    // The flags come from a lookup rather than from the result of adding the files, so a file that
    // is missing or carries another family name leaves its fallback in use.
    state.serif = FindPrivateFamily(state, kSerifFamily) != nullptr;
    state.arabic = FindPrivateFamily(state, kArabicFamily) != nullptr;
}

// Process-wide, like GDI+ itself. The UI thread alone draws, so no lock.
struct GdiplusState {
    GdiplusStartupFunction startup = &Gdiplus::GdiplusStartup;
    bool attempted = false;
    bool running = false;
};

GdiplusState &GdiplusRun()
{
    static GdiplusState state;
    return state;
}

} // namespace

bool EnsureGdiplus()
{
    GdiplusState &state = GdiplusRun();
    if (state.attempted)
        return state.running;
    // Set before the start is tried, so a failure is remembered too: there is one attempt and one
    // log line, however many paints ask.
    state.attempted = true;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // The token would be needed for shutting GDI+ down, which does not happen, so it is not kept.
    const Gdiplus::Status status = state.startup(&token, &input, nullptr);
    state.running = status == Gdiplus::Ok;
    if (!state.running) {
        // Every GDI+ object would be invalid (a null string format was the
        // first to crash a paint): the pictures stay empty instead.
        HostLog("GDI+ did not start (status " + std::to_string(static_cast<int>(status)) +
                "); the tray picture and the flyout are not drawn");
        return false;
    }
    LoadWidgetFonts();
    return true;
}

// Defined here because it holds a type local to this file. It has to be complete before the
// destructor below, where the unique_ptr deletes it.
struct ScopedGdiplusStartup::Saved {
    GdiplusState state;
};

// The member initialiser copies the current state before the body replaces it. With attempted back
// at false, the next EnsureGdiplus goes through the given function.
ScopedGdiplusStartup::ScopedGdiplusStartup(GdiplusStartupFunction startup)
    : m_saved(std::make_unique<Saved>(Saved{GdiplusRun()}))
{
    GdiplusRun() = GdiplusState{startup, false, false};
}

ScopedGdiplusStartup::~ScopedGdiplusStartup() { GdiplusRun() = m_saved->state; }

std::optional<WidgetFontFiles> WidgetFontFilesBeside(std::wstring_view executablePath)
{
    // Either kind of slash counts. For C:\Sky\sky.exe the base folder starts with C:\Sky\data\; a
    // bare sky.exe gives no result. Whether the files exist is not checked here.
    const size_t separator = executablePath.find_last_of(L"\\/");
    if (separator == std::wstring_view::npos)
        return std::nullopt;
    const std::wstring base =
        std::wstring(executablePath.substr(0, separator)) + L"\\data\\" + kAssetBundleFolder + L"\\assets\\fonts\\";
    return WidgetFontFiles{base + L"InstrumentSerif-Regular.ttf", base + L"ReemKufi-Bold.ttf"};
}

const wchar_t *SerifFaceName() { return Fonts().serif ? kSerifFamily : kSerifFallback; }

const wchar_t *ArabicFaceName() { return Fonts().arabic ? kArabicFamily : kArabicFallback; }

int ArabicFontWeight() { return Fonts().arabic ? kArabicWeight : kArabicFallbackWeight; }

bool IsArabicFontLoaded() { return Fonts().arabic; }

// The pointer leads into the process-wide family array, so callers must not delete it.
const Gdiplus::FontFamily *PrivateFamily(std::wstring_view family) { return FindPrivateFamily(Fonts(), family); }

UniqueFont CreateGdiFont(int pixelHeight, int weight, const wchar_t *face)
{
    // A negative height asks for the character height, not the cell height.
    return UniqueFont(CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face));
}

const Gdiplus::StringFormat *TypographicFormat()
{
    // Checked ahead of the static, so a call made while GDI+ is not running does not fix the
    // format at null for good.
    if (!EnsureGdiplus())
        return nullptr;
    // Kept to the end of the process, like GDI+ itself.
    static const Gdiplus::StringFormat *const format = []() -> const Gdiplus::StringFormat * {
        // The generic format is an object GDI+ shares, so the flags are changed on a clone.
        const Gdiplus::StringFormat *generic = Gdiplus::StringFormat::GenericTypographic();
        Gdiplus::StringFormat *made = generic ? generic->Clone() : nullptr;
        if (!made)
            return nullptr;
        // Added to the flags already there, which keeps the rest of the typographic behaviour.
        made->SetFormatFlags(made->GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                             Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        return made;
    }();
    return format;
}

// Tries the private family, then an installed one, then the generic sans serif. m_font stays null
// when none can be used, so callers must expect null from get().
KitFont::KitFont(const wchar_t *family, float emPx, INT style)
{
    const Gdiplus::FontFamily *chosen = PrivateFamily(family);
    if (!chosen) {
        // Only a family made here is owned by this object; private and generic ones belong to the
        // process.
        m_family = std::make_unique<Gdiplus::FontFamily>(family);
        chosen = m_family.get();
        if (m_family->GetLastStatus() != Gdiplus::Ok)
            chosen = Gdiplus::FontFamily::GenericSansSerif();
    }
    if (!chosen || chosen->GetLastStatus() != Gdiplus::Ok)
        return;
    // UnitPixel keeps emPx a size in pixels whatever the resolution of the Graphics.
    m_font = std::make_unique<Gdiplus::Font>(chosen, emPx, style, Gdiplus::UnitPixel);
    // Creation can still fail with a valid family, for instance when it lacks the requested style.
    if (m_font->GetLastStatus() != Gdiplus::Ok)
        m_font.reset();
}


float RoundedCornerDiameter(const Gdiplus::RectF &rect, float radius)
{
    // A 100 x 20 box with radius 16 gives min(32, 100, 20) = 20, so its short ends become half
    // circles and the arcs never overlap.
    return std::min({2 * radius, rect.Width, rect.Height});
}

void AddRoundedRect(Gdiplus::GraphicsPath &path, const Gdiplus::RectF &rect, float radius)
{
    const float d = RoundedCornerDiameter(rect, radius);
    if (d <= 0) {
        path.AddRectangle(rect);
        return;
    }
    const float right = rect.X + rect.Width - d;
    const float bottom = rect.Y + rect.Height - d;
    // The arcs run clockwise from the top left. GDI+ joins each to the one before with a straight
    // line, which makes the sides, and CloseFigure adds the left one. A 100 x 40 box at the origin
    // with radius 8 has d = 16, right = 84 and bottom = 24.
    path.AddArc(rect.X, rect.Y, d, d, 180.0f, 90.0f);
    path.AddArc(right, rect.Y, d, d, 270.0f, 90.0f);
    path.AddArc(right, bottom, d, d, 0.0f, 90.0f);
    path.AddArc(rect.X, bottom, d, d, 90.0f, 90.0f);
    path.CloseFigure();
}

void FillRoundedRect(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius, ArgbColor color)
{
    // Convex holds for a rounded rectangle and lets its inner tiles be filled after testing four
    // corners.
    PaintCoverage(
        graphics, rect, color,
        [&rect, radius](float x, float y) { return CoverageOfDistance(RoundedRectDistance(rect, radius, x, y)); },
        ShapeOutline::Convex);
}

RoundedOutline InsideOutline(const Gdiplus::RectF &rect, float radius, float penWidth)
{
    // The stroke reaches half a pen to each side of its line. A 40 x 20 box with radius 6 and a
    // pen of 2 gets a line box of 38 x 18, moved in by 1, with radius 5, so the outer edge falls
    // on the original box.
    const float half = penWidth / 2;
    return RoundedOutline{
        Gdiplus::RectF(rect.X + half, rect.Y + half, rect.Width - penWidth, rect.Height - penWidth),
        std::max(radius - half, 0.0f)};
}

void StrokeRoundedRect(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius, ArgbColor color,
                       float penWidth)
{
    const RoundedOutline outline = InsideOutline(rect, radius, penWidth);
    const float half = penWidth / 2;
    // The outline is hollow, so it must not be passed as Convex: a tile with its corners on the
    // stroke could have a gap in the middle.
    PaintCoverage(graphics, rect, color, [&outline, half, penWidth](float x, float y) {
        // The absolute value measures from the line to both sides. With a pen of 0.5 a pixel
        // centred on the line would get 0.75 from the distance alone; the cap brings it to 0.5.
        const float distance = std::abs(RoundedRectDistance(outline.rect, outline.radius, x, y));
        // A pen thinner than a pixel covers no pixel wholly.
        return std::min(CoverageOfDistance(distance - half), std::min(penWidth, 1.0f));
    });
}

MoonTerminator MoonPhaseTerminator(float radius, double illumination)
{
    const double f = std::clamp(illumination, 0.0, 1.0);
    // At radius 10, illumination 0.75 and 0.25 both give a half-width of 5; the first adds to the
    // lit half, the second takes from it. At 0.5 the width is 0 and the edge is straight.
    const auto halfWidth = static_cast<float>(std::abs(2 * f - 1) * radius);
    // Thinner than a tenth of a pixel it would only smudge the edge.
    if (halfWidth <= 0.1f)
        return MoonTerminator{};
    return MoonTerminator{halfWidth, f > 0.5};
}

bool MoonPointLit(float dx, float dy, float radius, const MoonTerminator &terminator, bool waxing)
{
    const bool litHalf = waxing ? dx > 0 : dx < 0;
    // Also keeps the division below from meeting a zero width.
    if (terminator.halfWidth <= 0)
        return litHalf;
    // Scaling by the half-axes turns the ellipse into a unit circle. With radius 10, half-width 5
    // and a waxing gibbous moon, the point (-3, 0) gives u = -0.6, lies inside, and is lit
    // although it is on the dark side.
    const float u = dx / terminator.halfWidth;
    const float v = dy / radius;
    const bool inTerminator = u * u + v * v <= 1;
    return terminator.lit ? litHalf || inTerminator : litHalf && !inTerminator;
}

void DrawMoonPhase(Gdiplus::Graphics &graphics, float cx, float cy, float radius, double illumination, bool waxing,
                   ArgbColor lit, ArgbColor shadow)
{
    const MoonTerminator terminator = MoonPhaseTerminator(radius, illumination);
    PaintSampled(graphics, Gdiplus::RectF(cx - radius, cy - radius, 2 * radius, 2 * radius),
                 [&](float x, float y) -> ArgbColor {
                     const float dx = x - cx;
                     const float dy = y - cy;
                     // A hard cut is enough: PaintSampled averages many points in a pixel, which
                     // softens both the rim and the terminator.
                     if (dx * dx + dy * dy > radius * radius)
                         return 0;
                     return MoonPointLit(dx, dy, radius, terminator, waxing) ? lit : shadow;
                 });
}

ArgbColor SkyGradientAt(const HostSkyScene &scene, float top, float height, float y)
{
    const COLORREF stops[] = {scene.sky0, scene.sky1, scene.sky2, scene.sky3};
    const Gdiplus::REAL *kPositions = kSkyStopPositions;
    // For top 0 and height 98, y = 49 gives 50 / 100 = 0.5. That is past 0.45, so i becomes 2 and
    // share is 0.05 / 0.33, about 0.15 between sky1 and sky2.
    const float t = std::clamp((y - (top - 1)) / (height + 2), 0.0f, 1.0f);
    size_t i = 1;
    // Stopping at 3 keeps i on the last stop when t is 1.
    while (i < 3 && t > kPositions[i])
        ++i;
    const float share = (t - kPositions[i - 1]) / (kPositions[i] - kPositions[i - 1]);
    return ArgbFromColorRef(MixColor(stops[i - 1], stops[i], share), 255);
}

void FillSkyGradientRoundedRect(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius,
                                const HostSkyScene &scene)
{
    const auto opaque = [](COLORREF color) { return Gdiplus::Color(ArgbFromColorRef(color, 255)); };
    // Spans the same distance as SkyGradientAt, so tiles filled by this brush match the edge tiles
    // coloured pixel by pixel. The extra pixel at each end keeps the box clear of where the brush
    // starts to repeat.
    Gdiplus::LinearGradientBrush gradient(Gdiplus::PointF(rect.X, rect.Y - 1),
                                          Gdiplus::PointF(rect.X, rect.Y + rect.Height + 1), opaque(scene.sky0),
                                          opaque(scene.sky3));
    const Gdiplus::Color stops[] = {opaque(scene.sky0), opaque(scene.sky1), opaque(scene.sky2), opaque(scene.sky3)};
    // Replaces the two end colours given above. GDI+ requires the positions to begin at 0 and end
    // at 1.
    gradient.SetInterpolationColors(stops, kSkyStopPositions, 4);
    PaintShaded(
        graphics, rect,
        [&rect, radius](float x, float y) { return CoverageOfDistance(RoundedRectDistance(rect, radius, x, y)); },
        [&rect, &scene](float, float y) { return SkyGradientAt(scene, rect.Y, rect.Height, y); }, &gradient,
        ShapeOutline::Convex);
}

void FillSkyGradientDisc(Gdiplus::Graphics &graphics, float cx, float cy, float radius, const HostSkyScene &scene)
{
    // Without an interior brush, fully covered tiles are coloured pixel by pixel as well. The
    // gradient is stretched over the disc's own height.
    PaintShaded(
        graphics, Gdiplus::RectF(cx - radius, cy - radius, 2 * radius, 2 * radius),
        [=](float x, float y) { return CoverageOfDistance(PlaneDistance(x - cx, y - cy) - radius); },
        [=, &scene](float, float y) { return SkyGradientAt(scene, cy - radius, 2 * radius, y); });
}

std::wstring FormatLongDate(const SYSTEMTIME &localDate)
{
    wchar_t text[80] = {};
    // The single quotes in the picture mark literal text. A result of 0 means failure and becomes
    // an empty string.
    const int written = GetDateFormatEx(L"en-US", 0, &localDate, L"dddd' \u00B7 'd MMMM yyyy", text,
                                        static_cast<int>(std::size(text)), nullptr);
    return written > 0 ? std::wstring(text) : std::wstring();
}
