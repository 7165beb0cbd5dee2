#include "paint_kit.h"

#include <usp10.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "face_fallback.h"
#include "text_conversion.h"

// The paint kit's text: measuring and drawing with tracking, halos and GDI.

namespace {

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

// The asked face and the stand-ins its texts need (face_fallback.h), each
// made once per call. A stand-in is drawn on the asked face's baseline.
class RunFonts {
public:
    RunFonts(const wchar_t *family, float emPx, INT style) : m_family(family), m_emPx(emPx), m_style(style) {}

    bool ok() { return Font(m_family) != nullptr; }
    bool bold() const { return (m_style & Gdiplus::FontStyleBold) != 0; }
    const wchar_t *family() const { return m_family; }

    const Gdiplus::Font *Font(const std::wstring &family) { return Made(family).font.get(); }
    float BaselineShift(const std::wstring &family) { return Made(family).shift; }

private:
    struct Entry {
        std::wstring family;
        KitFont font;
        float shift;
    };

    const Entry &Made(const std::wstring &family)
    {
        for (const std::unique_ptr<Entry> &entry : m_made) {
            if (entry->family == family)
                return *entry;
        }
        const float shift =
            family == m_family ? 0 : FontAscent(m_family, m_emPx, bold()) - FontAscent(family.c_str(), m_emPx, bold());
        m_made.push_back(std::make_unique<Entry>(Entry{family, KitFont(family.c_str(), m_emPx, m_style), shift}));
        return *m_made.back();
    }

    const wchar_t *m_family;
    float m_emPx;
    INT m_style;
    std::vector<std::unique_ptr<Entry>> m_made;
};

float MeasureFaced(Gdiplus::Graphics &graphics, std::wstring_view text, RunFonts &fonts)
{
    float width = 0;
    for (const FaceRun &run : FaceRuns(text, fonts.family(), fonts.bold())) {
        if (const Gdiplus::Font *font = fonts.Font(run.family))
            width += MeasureRun(graphics, run.text, *font);
    }
    return width;
}

void DrawFaced(Gdiplus::Graphics &graphics, std::wstring_view text, RunFonts &fonts, float x, float y,
               const Gdiplus::Brush &brush)
{
    for (const FaceRun &run : FaceRuns(text, fonts.family(), fonts.bold())) {
        const Gdiplus::Font *font = fonts.Font(run.family);
        if (!font)
            continue;
        DrawRun(graphics, run.text, *font, x, y + fonts.BaselineShift(run.family), brush);
        x += MeasureRun(graphics, run.text, *font);
    }
}

std::vector<float> UnitWidths(Gdiplus::Graphics &graphics, std::span<const std::wstring_view> units, RunFonts &fonts)
{
    std::vector<float> widths;
    widths.reserve(units.size());
    for (const std::wstring_view unit : units)
        widths.push_back(MeasureFaced(graphics, unit, fonts));
    return widths;
}

// However long a text reaches the kit, one call lays out this much of it.
std::wstring_view DrawnPart(std::wstring_view text)
{
    return text.substr(0, WholeCharactersWithin(text, kMaxDrawnTextLength));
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
    text = DrawnPart(text);
    if (text.empty())
        return 0;
    RunFonts fonts(family, emPx, style);
    if (!fonts.ok())
        return 0;
    if (tracking == 0)
        return MeasureFaced(graphics, text, fonts);
    const std::vector<std::wstring_view> units = TrackingUnits(text);
    return TrackedWidth(UnitWidths(graphics, units, fonts), tracking);
}

float DrawTrackedText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx,
                      INT style, ArgbColor color, float x, float y, TextAlign alignment, float tracking)
{
    text = DrawnPart(text);
    if (text.empty())
        return 0;
    RunFonts fonts(family, emPx, style);
    if (!fonts.ok())
        return 0;
    const TextHintScope hint(graphics);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
    if (tracking == 0) {
        const float width = MeasureFaced(graphics, text, fonts);
        DrawFaced(graphics, text, fonts, AlignedLeft(x, width, alignment), y, brush);
        return width;
    }
    const std::vector<std::wstring_view> units = TrackingUnits(text);
    const std::vector<float> widths = UnitWidths(graphics, units, fonts);
    const float width = TrackedWidth(widths, tracking);
    float left = AlignedLeft(x, width, alignment);
    for (size_t i = 0; i < units.size(); ++i) {
        DrawFaced(graphics, units[i], fonts, left, y, brush);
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
