#include "paint_kit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine_interface.h"
#include "host_log.h"

namespace {

constexpr wchar_t kSerifFamily[] = L"Instrument Serif";
constexpr wchar_t kArabicFamily[] = L"Reem Kufi";
constexpr wchar_t kSerifFallback[] = L"Georgia";
constexpr wchar_t kArabicFallback[] = L"Segoe UI";
constexpr int kArabicWeight = FW_BOLD;
constexpr int kArabicFallbackWeight = FW_NORMAL;

// Process-wide, from the first EnsureGdiplus to the end of the process. The
// collection is never deleted: GDI+ is never shut down, and fonts made from
// it may be alive until the very end.
struct FontState {
    Gdiplus::PrivateFontCollection *collection = nullptr;
    bool serif = false;
    bool arabic = false;
};

FontState &Fonts()
{
    static FontState state;
    return state;
}

bool CollectionHas(Gdiplus::PrivateFontCollection &collection, const wchar_t *family)
{
    const Gdiplus::FontFamily candidate(family, &collection);
    return candidate.GetLastStatus() == Gdiplus::Ok;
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
        // Private to the process, so GDI fonts made by face name (the flyout's
        // Arabic names) find it too. Missing files leave the fallbacks.
        AddFontResourceExW(file->c_str(), FR_PRIVATE, nullptr);
        state.collection->AddFontFile(file->c_str());
    }
    state.serif = CollectionHas(*state.collection, kSerifFamily);
    state.arabic = CollectionHas(*state.collection, kArabicFamily);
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

std::vector<float> CharacterWidths(Gdiplus::Graphics &graphics, std::wstring_view text, const Gdiplus::Font &font)
{
    std::vector<float> widths;
    widths.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        widths.push_back(MeasureRun(graphics, text.substr(i, 1), font));
    return widths;
}

} // namespace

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

const Gdiplus::FontCollection *PrivateCollectionFor(std::wstring_view family)
{
    const FontState &state = Fonts();
    if ((family == kSerifFamily && state.serif) || (family == kArabicFamily && state.arabic))
        return state.collection;
    return nullptr;
}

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
    m_family = std::make_unique<Gdiplus::FontFamily>(family, PrivateCollectionFor(family));
    const Gdiplus::FontFamily *chosen = m_family.get();
    if (m_family->GetLastStatus() != Gdiplus::Ok)
        chosen = Gdiplus::FontFamily::GenericSansSerif();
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
    return TrackedWidth(CharacterWidths(graphics, text, *font.get()), tracking);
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
        graphics.DrawString(text.data(), static_cast<INT>(text.size()), font.get(),
                            Gdiplus::PointF(AlignedLeft(x, width, alignment), y), TypographicFormat(), &brush);
        return width;
    }
    const std::vector<float> widths = CharacterWidths(graphics, text, *font.get());
    const float width = TrackedWidth(widths, tracking);
    float left = AlignedLeft(x, width, alignment);
    for (size_t i = 0; i < text.size(); ++i) {
        graphics.DrawString(&text[i], 1, font.get(), Gdiplus::PointF(left, y), TypographicFormat(), &brush);
        left += widths[i] + tracking;
    }
    return width;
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
