#include "paint_kit.h"

#include <usp10.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "engine_interface.h"
#include "host_log.h"
#include "host_sky.h"

namespace {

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
    for (INT i = 0; i < state.familyCount; ++i) {
        wchar_t name[LF_FACESIZE] = {};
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
        state.families = new Gdiplus::FontFamily[count];
        if (state.collection->GetFamilies(count, state.families, &state.familyCount) != Gdiplus::Ok)
            state.familyCount = 0;
    }
    state.serif = FindPrivateFamily(state, kSerifFamily) != nullptr;
    state.arabic = FindPrivateFamily(state, kArabicFamily) != nullptr;
}

// The text rendering hint for drawing, for one scope; the caller's hint goes
// back afterwards.
class TextHintScope {
public:
    explicit TextHintScope(Gdiplus::Graphics &graphics) : m_graphics(graphics), m_previous(graphics.GetTextRenderingHint())
    {
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    }
    ~TextHintScope() { m_graphics.SetTextRenderingHint(m_previous); }
    TextHintScope(const TextHintScope &) = delete;
    TextHintScope &operator=(const TextHintScope &) = delete;

private:
    Gdiplus::Graphics &m_graphics;
    Gdiplus::TextRenderingHint m_previous;
};

float MeasureRun(Gdiplus::Graphics &graphics, std::wstring_view text, const Gdiplus::Font &font)
{
    Gdiplus::RectF bounds;
    graphics.MeasureString(text.data(), static_cast<INT>(text.size()), &font, Gdiplus::PointF(0, 0),
                           TypographicFormat(), &bounds);
    return bounds.Width;
}

void DrawRun(Gdiplus::Graphics &graphics, std::wstring_view text, const Gdiplus::Font &font, float x, float y,
             const Gdiplus::Brush &brush)
{
    graphics.DrawString(text.data(), static_cast<INT>(text.size()), &font, Gdiplus::PointF(x, y),
                        TypographicFormat(), &brush);
}

std::vector<float> UnitWidths(Gdiplus::Graphics &graphics, std::span<const std::wstring_view> units,
                              const Gdiplus::Font &font)
{
    std::vector<float> widths;
    widths.reserve(units.size());
    for (const std::wstring_view unit : units)
        widths.push_back(MeasureRun(graphics, unit, font));
    return widths;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char32_t CodePointAt(std::wstring_view text, size_t i)
{
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    return text[i];
}

// Scripts whose letters join their neighbours: split apart they would be
// drawn in their isolated forms. The joiners count with them.
bool JoinsNeighbours(char32_t c)
{
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kJoining[] = {
        {0x0600, 0x06FF},   // Arabic
        {0x0700, 0x074F},   // Syriac
        {0x0750, 0x077F},   // Arabic Supplement
        {0x07C0, 0x07FF},   // N'Ko
        {0x0840, 0x085F},   // Mandaic
        {0x0860, 0x086F},   // Syriac Supplement
        {0x0870, 0x08FF},   // Arabic Extended-A and -B
        {0x1800, 0x18AF},   // Mongolian
        {0x200C, 0x200D},   // zero-width non-joiner and joiner
        {0xFB50, 0xFDFF},   // Arabic Presentation Forms-A
        {0xFE70, 0xFEFF},   // Arabic Presentation Forms-B
        {0x10D00, 0x10D3F}, // Hanifi Rohingya
        {0x1E900, 0x1E95F}, // Adlam
    };
    for (const Range &range : kJoining) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

// Uniscribe's cluster stops: true where a user-perceived character begins.
std::vector<bool> ClusterStops(std::wstring_view text)
{
    const int length = static_cast<int>(text.size());
    std::vector<bool> stops(text.size(), true);
    // Never more items than characters; Uniscribe wants room for at least
    // two, and one more for the end marker.
    const int maxItems = std::max(length, 2);
    std::vector<SCRIPT_ITEM> items(static_cast<size_t>(maxItems) + 1);
    int itemCount = 0;
    if (FAILED(ScriptItemize(text.data(), length, maxItems, nullptr, nullptr, items.data(), &itemCount)))
        return stops;
    for (int item = 0; item < itemCount; ++item) {
        const int begin = items[item].iCharPos;
        const int end = items[item + 1].iCharPos;
        std::vector<SCRIPT_LOGATTR> attributes(end - begin);
        if (end <= begin || FAILED(ScriptBreak(text.data() + begin, end - begin, &items[item].a, attributes.data())))
            continue;
        for (int i = begin; i < end; ++i)
            stops[i] = attributes[i - begin].fCharStop != 0;
    }
    return stops;
}

} // namespace

std::vector<std::wstring_view> TrackingUnits(std::wstring_view text)
{
    std::vector<std::wstring_view> units;
    if (text.empty())
        return units;
    std::vector<bool> stops = ClusterStops(text);
    char32_t previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1])) {
            // A surrogate pair is one character whatever the stops say (Wine
            // puts a stop between the halves).
            stops[i] = false;
            continue;
        }
        const char32_t c = CodePointAt(text, i);
        if (i > 0 && JoinsNeighbours(previous) && JoinsNeighbours(c))
            stops[i] = false;
        previous = c;
    }
    size_t begin = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || stops[i]) {
            units.push_back(text.substr(begin, i - begin));
            begin = i;
        }
    }
    return units;
}

namespace {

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
    state.attempted = true;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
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

struct ScopedGdiplusStartup::Saved {
    GdiplusState state;
};

ScopedGdiplusStartup::ScopedGdiplusStartup(GdiplusStartupFunction startup)
    : m_saved(std::make_unique<Saved>(Saved{GdiplusRun()}))
{
    GdiplusRun() = GdiplusState{startup, false, false};
}

ScopedGdiplusStartup::~ScopedGdiplusStartup() { GdiplusRun() = m_saved->state; }

std::optional<WidgetFontFiles> WidgetFontFilesBeside(std::wstring_view executablePath)
{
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

const Gdiplus::FontFamily *PrivateFamily(std::wstring_view family) { return FindPrivateFamily(Fonts(), family); }

UniqueFont CreateGdiFont(int pixelHeight, int weight, const wchar_t *face)
{
    // A negative height asks for the character height, not the cell height.
    return UniqueFont(CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face));
}

const Gdiplus::StringFormat *TypographicFormat()
{
    if (!EnsureGdiplus())
        return nullptr;
    // Kept to the end of the process, like GDI+ itself.
    static const Gdiplus::StringFormat *const format = []() -> const Gdiplus::StringFormat * {
        const Gdiplus::StringFormat *generic = Gdiplus::StringFormat::GenericTypographic();
        Gdiplus::StringFormat *made = generic ? generic->Clone() : nullptr;
        if (!made)
            return nullptr;
        made->SetFormatFlags(made->GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                             Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        return made;
    }();
    return format;
}

KitFont::KitFont(const wchar_t *family, float emPx, INT style)
{
    const Gdiplus::FontFamily *chosen = PrivateFamily(family);
    if (!chosen) {
        m_family = std::make_unique<Gdiplus::FontFamily>(family);
        chosen = m_family.get();
        if (m_family->GetLastStatus() != Gdiplus::Ok)
            chosen = Gdiplus::FontFamily::GenericSansSerif();
    }
    if (!chosen || chosen->GetLastStatus() != Gdiplus::Ok)
        return;
    m_font = std::make_unique<Gdiplus::Font>(chosen, emPx, style, Gdiplus::UnitPixel);
    if (m_font->GetLastStatus() != Gdiplus::Ok)
        m_font.reset();
}

float TrackedWidth(std::span<const float> characterWidths, float tracking)
{
    if (characterWidths.empty())
        return 0;
    float width = 0;
    for (const float character : characterWidths)
        width += character + tracking;
    return width - tracking;
}

float AlignedLeft(float x, float width, TextAlign alignment)
{
    switch (alignment) {
    case TextAlign::Center:
        return x - width / 2;
    case TextAlign::Right:
        return x - width;
    case TextAlign::Left:
        break;
    }
    return x;
}

float MeasureTrackedText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx,
                         INT style, float tracking)
{
    if (text.empty())
        return 0;
    const KitFont font(family, emPx, style);
    if (!font.get())
        return 0;
    if (tracking == 0)
        return MeasureRun(graphics, text, *font.get());
    const std::vector<std::wstring_view> units = TrackingUnits(text);
    return TrackedWidth(UnitWidths(graphics, units, *font.get()), tracking);
}

float DrawTrackedText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx,
                      INT style, ArgbColor color, float x, float y, TextAlign alignment, float tracking)
{
    if (text.empty())
        return 0;
    const KitFont font(family, emPx, style);
    if (!font.get())
        return 0;
    const TextHintScope hint(graphics);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
    if (tracking == 0) {
        const float width = MeasureRun(graphics, text, *font.get());
        DrawRun(graphics, text, *font.get(), AlignedLeft(x, width, alignment), y, brush);
        return width;
    }
    const std::vector<std::wstring_view> units = TrackingUnits(text);
    const std::vector<float> widths = UnitWidths(graphics, units, *font.get());
    const float width = TrackedWidth(widths, tracking);
    float left = AlignedLeft(x, width, alignment);
    for (size_t i = 0; i < units.size(); ++i) {
        DrawRun(graphics, units[i], *font.get(), left, y, brush);
        left += widths[i] + tracking;
    }
    return width;
}

float FontAscent(const wchar_t *family, float emPx, bool bold)
{
    const INT style = bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    const Gdiplus::FontFamily installed(family);
    const Gdiplus::FontFamily *chosen = PrivateFamily(family);
    if (!chosen)
        chosen = installed.GetLastStatus() == Gdiplus::Ok ? &installed : Gdiplus::FontFamily::GenericSansSerif();
    const UINT16 emHeight = chosen ? chosen->GetEmHeight(style) : 0;
    if (emHeight == 0)
        return 0.9f * emPx;
    return emPx * static_cast<float>(chosen->GetCellAscent(style)) / static_cast<float>(emHeight);
}

std::array<Gdiplus::PointF, 7> HaloOffsets(float scale)
{
    const float h = std::max(scale, 1.0f);
    return {{{-h, 0}, {h, 0}, {0, -h}, {0, h}, {-h, h}, {h, h}, {0, 2 * h}}};
}

float DrawHaloText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx, bool bold,
                   ArgbColor color, float x, float y, float scale, TextAlign alignment, BYTE haloAlpha, BYTE haloGrey)
{
    const INT style = bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    const ArgbColor halo = (ArgbColor{haloAlpha} << 24) | (ArgbColor{haloGrey} << 16) | (ArgbColor{haloGrey} << 8) |
                           ArgbColor{haloGrey};
    for (const Gdiplus::PointF &offset : HaloOffsets(scale))
        DrawTrackedText(graphics, text, family, emPx, style, halo, x + offset.X, y + offset.Y, alignment, 0);
    return DrawTrackedText(graphics, text, family, emPx, style, color, x, y, alignment, 0);
}

int MeasureGdiText(HDC dc, std::wstring_view text, HFONT font)
{
    const SelectScope selected(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int DrawGdiText(HDC dc, std::wstring_view text, const RECT &rect, HFONT font, COLORREF color, UINT format)
{
    {
        const SelectScope selected(dc, font);
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF previousColor = SetTextColor(dc, color);
        RECT box = rect;
        DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
        SetTextColor(dc, previousColor);
        SetBkMode(dc, previousMode);
    }
    return MeasureGdiText(dc, text, font);
}

float RoundedCornerDiameter(const Gdiplus::RectF &rect, float radius)
{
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
    path.AddArc(rect.X, rect.Y, d, d, 180.0f, 90.0f);
    path.AddArc(right, rect.Y, d, d, 270.0f, 90.0f);
    path.AddArc(right, bottom, d, d, 0.0f, 90.0f);
    path.AddArc(rect.X, bottom, d, d, 90.0f, 90.0f);
    path.CloseFigure();
}

void FillRoundedRect(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius, ArgbColor color)
{
    Gdiplus::GraphicsPath path;
    AddRoundedRect(path, rect, radius);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
    graphics.FillPath(&brush, &path);
}

RoundedOutline InsideOutline(const Gdiplus::RectF &rect, float radius, float penWidth)
{
    const float half = penWidth / 2;
    return RoundedOutline{
        Gdiplus::RectF(rect.X + half, rect.Y + half, rect.Width - penWidth, rect.Height - penWidth),
        std::max(radius - half, 0.0f)};
}

void StrokeRoundedRect(Gdiplus::Graphics &graphics, const Gdiplus::RectF &rect, float radius, ArgbColor color,
                       float penWidth)
{
    const RoundedOutline outline = InsideOutline(rect, radius, penWidth);
    Gdiplus::GraphicsPath path;
    AddRoundedRect(path, outline.rect, outline.radius);
    const Gdiplus::Pen pen(Gdiplus::Color(color), penWidth);
    graphics.DrawPath(&pen, &path);
}

MoonTerminator MoonPhaseTerminator(float radius, double illumination)
{
    const double f = std::clamp(illumination, 0.0, 1.0);
    const auto halfWidth = static_cast<float>(std::abs(2 * f - 1) * radius);
    // Thinner than a tenth of a pixel it would only smudge the edge.
    if (halfWidth <= 0.1f)
        return MoonTerminator{};
    return MoonTerminator{halfWidth, f > 0.5};
}

void DrawMoonPhase(Gdiplus::Graphics &graphics, float cx, float cy, float radius, double illumination, bool waxing,
                   ArgbColor lit, ArgbColor shadow)
{
    const Gdiplus::SolidBrush litBrush{Gdiplus::Color(lit)};
    const Gdiplus::SolidBrush shadowBrush{Gdiplus::Color(shadow)};
    graphics.FillEllipse(&shadowBrush, cx - radius, cy - radius, 2 * radius, 2 * radius);
    graphics.FillPie(&litBrush, cx - radius, cy - radius, 2 * radius, 2 * radius, waxing ? -90.0f : 90.0f, 180.0f);
    const MoonTerminator terminator = MoonPhaseTerminator(radius, illumination);
    if (terminator.halfWidth > 0) {
        graphics.FillEllipse(terminator.lit ? &litBrush : &shadowBrush, cx - terminator.halfWidth, cy - radius,
                             2 * terminator.halfWidth, 2 * radius);
    }
}

void FillSkyGradientPath(Gdiplus::Graphics &graphics, const Gdiplus::GraphicsPath &path,
                         const Gdiplus::RectF &bounds, const HostSkyScene &scene)
{
    const auto opaque = [](COLORREF color) { return Gdiplus::Color(ArgbFromColorRef(color, 255)); };
    Gdiplus::LinearGradientBrush gradient(Gdiplus::PointF(bounds.X, bounds.Y - 1),
                                          Gdiplus::PointF(bounds.X, bounds.Y + bounds.Height + 1), opaque(scene.sky0),
                                          opaque(scene.sky3));
    const Gdiplus::Color stops[] = {opaque(scene.sky0), opaque(scene.sky1), opaque(scene.sky2), opaque(scene.sky3)};
    const Gdiplus::REAL positions[] = {0.0f, 0.45f, 0.78f, 1.0f};
    gradient.SetInterpolationColors(stops, positions, 4);
    graphics.FillPath(&gradient, &path);
}

std::wstring FormatLongDate(const SYSTEMTIME &localDate)
{
    wchar_t text[80] = {};
    const int written = GetDateFormatEx(L"en-US", 0, &localDate, L"dddd' \u00B7 'd MMMM yyyy", text,
                                        static_cast<int>(std::size(text)), nullptr);
    return written > 0 ? std::wstring(text) : std::wstring();
}
