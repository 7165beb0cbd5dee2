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
    // The caller's hint is read in the initialiser list, before the body replaces it; reading it
    // any later would save the new hint instead.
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

// Uses the same TypographicFormat as DrawRun, so a measured width is also the step to the next
// run. The text goes in as pointer and length, so the view needs no terminator. If measuring
// fails, the bounds stay zero and so does the width.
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
    // Only the pointer to the family name is kept, so the caller's string must outlive this
    // object.
    RunFonts(const wchar_t *family, float emPx, INT style) : m_family(family), m_emPx(emPx), m_style(style) {}

    // Makes the asked face if it is not there yet, so the check also fills the cache for the
    // drawing that follows.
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

    // A linear search through the faces made so far, adding the missing one. Entries live behind
    // unique_ptr, so a returned reference stays good when the vector grows.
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

// Sums the widths of the face runs. A run whose font cannot be made adds nothing, and DrawFaced
// skips the same run, so the two stay in step.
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
        // The shift is applied to this run alone; y itself stays the asked face's top, or the
        // shifts would add up from run to run.
        DrawRun(graphics, run.text, *font, x, y + fonts.BaselineShift(run.family), brush);
        x += MeasureRun(graphics, run.text, *font);
    }
}

// The result runs parallel to the units: widths[i] belongs to units[i], which DrawTrackedText
// relies on when it steps along.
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

// Needs i < text.size(). A full surrogate pair is combined: D83D DE00 gives 0x10000 + (0x3D << 10)
// + 0x200 = 0x1F600. A lone half is returned as it stands, so broken text still gets a value.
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
    // Both ends of a range are included.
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
    // Every position starts as a stop, so where Uniscribe fails, for the whole text or for one
    // item, each UTF-16 unit there counts as a character of its own.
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
        // For the last item this reads the end marker, whose position is the text's length; that
        // is why the array has one element more than maxItems.
        const int end = items[item + 1].iCharPos;
        std::vector<SCRIPT_LOGATTR> attributes(end - begin);
        if (end <= begin || FAILED(ScriptBreak(text.data() + begin, end - begin, &items[item].a, attributes.data())))
            continue;
        for (int i = begin; i < end; ++i)
            stops[i] = attributes[i - begin].fCharStop != 0;
    }
    return stops;
}

// Complex scripts (Arabic above all) are laid out by Uniscribe and drawn by
// GDI: Wine's GDI+ draws a text's glyphs one by one in stored order, so
// Arabic came out unjoined and backwards, where GDI shapes and orders it on
// Wine and Windows alike. GDI draws without alpha, so the text is drawn in
// white on black at kShapedOversample times the size, and the grey of each
// block of pixels becomes the coverage its colour is laid on the GDI+ surface
// with.
bool NeedsShaping(std::wstring_view text)
{
    // ScriptIsComplex answers S_FALSE for simple text, which is also a success code, so only a
    // comparison with S_OK tells the two apart.
    return !text.empty() && ScriptIsComplex(text.data(), static_cast<int>(text.size()), SIC_COMPLEX) == S_OK;
}

// Whether a text's first letter of a definite direction reads right to left.
bool StartsRightToLeft(std::wstring_view text)
{
    for (const wchar_t c : text) {
        // Tested before the letter check below, because right-to-left letters are alphabetic too
        // and would otherwise end the search with false. Digits, spaces and punctuation are passed
        // over, so "12 " followed by a Hebrew letter reads right to left.
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC))
            return true;
        WORD type = 0;
        if (GetStringTypeW(CT_CTYPE1, &c, 1, &type) && (type & C1_ALPHA))
            return false;
    }
    return false;
}

// Applies to both directions, so one surface pixel is the mean of 16 rendered ones. Font size,
// text metrics and analysis are all in enlarged pixels and must be divided by this before they
// meet surface coordinates.
constexpr int kShapedOversample = 4;

// One text shaped once in one face, to be drawn any number of times. The constructor does the
// analysis, Draw finds the visible box and Render fills the coverage. The font stays selected in
// m_dc for the object's whole life, since both the analysis and its output work through that DC.
// If setup fails, the width stays 0 and Draw does nothing.
class ShapedRun {
public:
    ShapedRun(std::wstring_view text, const wchar_t *family, float emPx, bool bold)
        : m_text(text), m_ascent(FontAscent(family, emPx, bold)), m_dc(CreateCompatibleDC(nullptr)),
          m_font(CreateFontW(-static_cast<int>(std::lround(emPx * kShapedOversample)), 0, 0, 0,
                             bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, family))
    {
        if (!m_dc || !m_font || text.empty())
            return;
        // The font has to be selected before the metrics are read and the text analysed, as both
        // take their sizes from the DC.
        m_previousFont = SelectObject(m_dc.get(), m_font.get());
        GetTextMetricsW(m_dc.get(), &m_metrics);
        const int length = static_cast<int>(text.size());
        const DWORD flags = SSA_GLYPHS | SSA_FALLBACK | (StartsRightToLeft(text) ? SSA_RTL : 0);
        // The glyph buffer is sized above the character count, since shaping may yield more glyphs
        // than characters: 10 characters get room for 31. The -1 marks the text as Unicode.
        if (FAILED(ScriptStringAnalyse(m_dc.get(), m_text.data(), length, length * 3 / 2 + 16, -1, flags, 0, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, &m_analysis))) {
            m_analysis = nullptr;
            return;
        }
        if (const SIZE *size = ScriptString_pSize(m_analysis))
            m_width = static_cast<float>(size->cx) / kShapedOversample;
    }
    // The font must leave the DC before the members go: m_font is destroyed ahead of m_dc, and GDI
    // does not delete a font properly while it is selected.
    ~ShapedRun()
    {
        if (m_analysis)
            ScriptStringFree(&m_analysis);
        if (m_previousFont)
            SelectObject(m_dc.get(), m_previousFont);
    }
    ShapedRun(const ShapedRun &) = delete;
    ShapedRun &operator=(const ShapedRun &) = delete;

    float width() const { return m_width; }

    // Draws with the text's left edge at x and the top of its line at y, as
    // GDI+ would place it.
    void Draw(Gdiplus::Graphics &graphics, ArgbColor color, float x, float y)
    {
        if (!m_analysis || m_width <= 0)
            return;
        const float baseline = y + m_ascent;
        // Glyphs reach past their advances (swashes, marks): room around.
        const int pad = m_metrics.tmHeight / kShapedOversample / 2 + 2;
        // The box around the text in whole surface pixels. With x 10.3, width 20.5 and pad 10,
        // left is 0 and right is 0 + 21 + 20 + 1 = 42; the extra 1 makes up for the fraction lost
        // in rounding x down.
        int left = static_cast<int>(std::floor(x)) - pad;
        int top = static_cast<int>(std::floor(baseline)) - m_metrics.tmAscent / kShapedOversample - pad;
        int right = left + static_cast<int>(std::ceil(m_width)) + 2 * pad + 1;
        int bottom = top + m_metrics.tmHeight / kShapedOversample + 2 * pad + 1;
        // Only what can show is rendered: a long text in a large face would
        // otherwise ask for a bitmap of hundreds of megabytes.
        Gdiplus::RectF visible;
        if (graphics.GetVisibleClipBounds(&visible) == Gdiplus::Ok) {
            // The clip is rounded outwards so that partly visible edge pixels are kept. If the
            // clip cannot be had, the box stays whole and only the side limit below holds it.
            left = std::max(left, static_cast<int>(std::floor(visible.X)));
            top = std::max(top, static_cast<int>(std::floor(visible.Y)));
            right = std::min(right, static_cast<int>(std::ceil(visible.X + visible.Width)));
            bottom = std::min(bottom, static_cast<int>(std::ceil(visible.Y + visible.Height)));
        }
        right = std::min(right, left + CoveragePicture::kMaxSide);
        bottom = std::min(bottom, top + CoveragePicture::kMaxSide);
        if (right <= left || bottom <= top)
            return;
        const int width = right - left;
        const int height = bottom - top;
        // The halo's copies differ in whole pixels only, mostly: one
        // rendering serves all that share the fractions of the place.
        const float originX = x - static_cast<float>(left);
        const float originY = baseline - static_cast<float>(top);
        // The colour is not part of this test: coverage has none, so the halo and the text on top
        // of it can share one rendering.
        if (m_coverage.empty() || originX != m_originX || originY != m_originY || width != m_renderedWidth ||
            height != m_renderedHeight) {
            Render(originX, originY, width, height);
            m_originX = originX;
            m_originY = originY;
            m_renderedWidth = width;
            m_renderedHeight = height;
        }
        CoveragePicture picture(Gdiplus::RectF(static_cast<float>(left), static_cast<float>(top),
                                               static_cast<float>(width), static_cast<float>(height)));
        for (int row = 0; row < picture.height(); ++row) {
            for (int column = 0; column < picture.width(); ++column)
                picture.Set(column, row, color, m_coverage[static_cast<size_t>(row) * width + column]);
        }
        picture.DrawOn(graphics);
    }

private:
    // The coverage of each pixel of a box, the text's origin at (x, baseline)
    // within it.
    void Render(float x, float baseline, int width, int height)
    {
        // Set to zero at full size first, so that if the bitmap cannot be made, Draw still finds a
        // value for each pixel and lays down nothing visible.
        m_coverage.assign(static_cast<size_t>(width) * height, 0.0f);
        const int bigWidth = width * kShapedOversample;
        const int bigHeight = height * kShapedOversample;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = bigWidth;
        // A negative height makes the rows run from the top down, as the sums below expect. At 32
        // bits a pixel there is no row padding, so a row is exactly bigWidth values.
        info.bmiHeader.biHeight = -bigHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        const UniqueBitmap bitmap(CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap || !bits)
            return;
        const HGDIOBJ previous = SelectObject(m_dc.get(), bitmap.get());
        std::fill_n(static_cast<uint32_t *>(bits), static_cast<size_t>(bigWidth) * bigHeight, 0u);
        SetBkMode(m_dc.get(), TRANSPARENT);
        SetTextColor(m_dc.get(), RGB(0xFF, 0xFF, 0xFF));
        // The y handed to ScriptStringOut is then the baseline and not the top of the cell.
        SetTextAlign(m_dc.get(), TA_BASELINE | TA_LEFT);
        // Rounding happens in enlarged pixels, so quarter positions survive: an x of 10.25 becomes
        // 41, not 40.
        ScriptStringOut(m_analysis, static_cast<int>(std::lround(x * kShapedOversample)),
                        static_cast<int>(std::lround(baseline * kShapedOversample)), 0, nullptr, 0, 0, FALSE);
        // GDI may still hold the drawing in its batch; it has to be finished before the bits are
        // read directly.
        GdiFlush();
        const auto *pixels = static_cast<const uint32_t *>(bits);
        // The sum of a fully white block, 255 * 16 = 4080. A block summing to 2040 therefore gives
        // a coverage of 0.5.
        constexpr float kBlock = 255.0f * kShapedOversample * kShapedOversample;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                unsigned sum = 0;
                for (int sy = 0; sy < kShapedOversample; ++sy) {
                    const uint32_t *line = pixels + static_cast<size_t>(row * kShapedOversample + sy) * bigWidth +
                                           static_cast<size_t>(column) * kShapedOversample;
                    for (int sx = 0; sx < kShapedOversample; ++sx) {
                        const uint32_t p = line[sx];
                        // The brightest of the three colour bytes stands for the grey. The top
                        // byte is left out, as GDI text output does not keep an alpha there.
                        sum += std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
                    }
                }
                m_coverage[static_cast<size_t>(row) * width + column] = static_cast<float>(sum) / kBlock;
            }
        }
        // The bitmap has to be out of the DC before its owner deletes it at the end of this
        // function.
        SelectObject(m_dc.get(), previous);
    }

    std::wstring m_text; // Uniscribe keeps a pointer to it
    float m_ascent;
    UniqueMemoryDc m_dc;
    UniqueFont m_font;
    HGDIOBJ m_previousFont = nullptr;
    // In enlarged pixels, like the font it describes.
    TEXTMETRICW m_metrics{};
    SCRIPT_STRING_ANALYSIS m_analysis = nullptr;
    float m_width = 0;
    // Row after row, m_renderedWidth values each, from 0 to 1. The four fields below tell which
    // place and size it was rendered for.
    std::vector<float> m_coverage;
    float m_originX = 0;
    float m_originY = 0;
    int m_renderedWidth = 0;
    int m_renderedHeight = 0;
};

// The face a shaped text is drawn in: the one its first complex run gets.
std::wstring ShapingFamily(std::wstring_view text, const wchar_t *family, bool bold)
{
    for (const FaceRun &run : FaceRuns(text, family, bold)) {
        if (NeedsShaping(run.text))
            return run.family;
    }
    return family;
}

} // namespace

// Splits a text into the pieces that tracking may move apart. The pieces are views into the
// caller's text, in order and without gaps, so they last only as long as it does. Uniscribe's
// stops are the start; the first loop clears those that would split a surrogate pair or joined
// letters, the second cuts at what remains.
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
        // Both neighbours must join, so a space still separates two Arabic words. The low half of
        // a pair skips the update of previous, which therefore keeps the pair's whole code point
        // for this test.
        if (i > 0 && JoinsNeighbours(previous) && JoinsNeighbours(c))
            stops[i] = false;
        previous = c;
    }
    size_t begin = 0;
    // Runs one step past the last character to close the final unit. With stops everywhere, "abc"
    // is cut at 1, 2 and 3 into three units; the stop at 0 is never consulted.
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || stops[i]) {
            units.push_back(text.substr(begin, i - begin));
            begin = i;
        }
    }
    return units;
}

// Tracking counts between characters, not after the last one: widths 10, 12 and 8 with tracking 2
// sum to 36, less the final 2 makes 34. Empty input returns early, or it would yield minus the
// tracking.
float TrackedWidth(std::span<const float> characterWidths, float tracking)
{
    if (characterWidths.empty())
        return 0;
    float width = 0;
    for (const float character : characterWidths)
        width += character + tracking;
    return width - tracking;
}

// Here x is the anchor the text is aligned on. For x 100 and width 30 the left edge is 85 when
// centred, 70 when right-aligned and 100 when left-aligned.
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

// Goes through the same cut, font check and choice of route as DrawTrackedText; a change to one of
// these steps belongs in both. Empty text or a face that cannot be made gives 0.
float MeasureTrackedText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx,
                         INT style, float tracking)
{
    text = DrawnPart(text);
    if (text.empty())
        return 0;
    RunFonts fonts(family, emPx, style);
    if (!fonts.ok())
        return 0;
    // Tracking would pull joined letters apart: shaped texts go without.
    if (NeedsShaping(text))
        return ShapedRun(text, ShapingFamily(text, family, fonts.bold()).c_str(), emPx, fonts.bold()).width();
    // Without tracking there is no need to split into units, so whole face runs are measured at
    // once.
    if (tracking == 0)
        return MeasureFaced(graphics, text, fonts);
    const std::vector<std::wstring_view> units = TrackingUnits(text);
    return TrackedWidth(UnitWidths(graphics, units, fonts), tracking);
}

// Draws with y as the top of the asked face's line and returns the width used, tracking included,
// whatever the alignment. Nothing is drawn and 0 comes back for empty text or a face that cannot
// be made.
float DrawTrackedText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx,
                      INT style, ArgbColor color, float x, float y, TextAlign alignment, float tracking)
{
    text = DrawnPart(text);
    if (text.empty())
        return 0;
    RunFonts fonts(family, emPx, style);
    if (!fonts.ok())
        return 0;
    if (NeedsShaping(text)) {
        ShapedRun shaped(text, ShapingFamily(text, family, fonts.bold()).c_str(), emPx, fonts.bold());
        const float width = shaped.width();
        shaped.Draw(graphics, color, AlignedLeft(x, width, alignment), y);
        return width;
    }
    // Set before measuring as well as drawing, because GDI+ text widths depend on the hint;
    // alignment and steps must rest on the widths that are really drawn. The shaped route above
    // does not need it, as its glyphs come from GDI.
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
        // With widths 10 and 12, tracking 2 and a start at 50, the units land at 50 and 62.
        // Negative tracking moves them closer in the same way.
        left += widths[i] + tracking;
    }
    return width;
}

// The distance from the top of the line to the baseline, scaled from the face's design units: an
// ascent of 1854 on an em of 2048 gives about 14.5 at 16 pixels. A private family wins over an
// installed one, and the generic sans serif stands in when neither exists. Without a usable em
// height, nine tenths of the size is the estimate, which also avoids dividing by zero.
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

// Four sides, the two lower corners and one copy twice as far below, so the halo weighs downwards
// like a shadow. The step is never under 1: a scale of 0.5 still gives 1, while 1.5 puts the
// lowest copy 3 below.
std::array<Gdiplus::PointF, 7> HaloOffsets(float scale)
{
    const float h = std::max(scale, 1.0f);
    return {{{-h, 0}, {h, 0}, {0, -h}, {0, h}, {-h, h}, {h, h}, {0, 2 * h}}};
}

// Draws the halo copies first and the text over them, without tracking. The width returned is that
// of the text alone, without the halo's reach.
float DrawHaloText(Gdiplus::Graphics &graphics, std::wstring_view text, const wchar_t *family, float emPx, bool bold,
                   ArgbColor color, float x, float y, float scale, TextAlign alignment, BYTE haloAlpha, BYTE haloGrey)
{
    const INT style = bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    // Packed as alpha, red, green, blue with the same grey in all three colours: alpha 0x80 and
    // grey 0x20 give 0x80202020.
    const ArgbColor halo = (ArgbColor{haloAlpha} << 24) | (ArgbColor{haloGrey} << 16) | (ArgbColor{haloGrey} << 8) |
                           ArgbColor{haloGrey};
    text = DrawnPart(text);
    if (NeedsShaping(text) && RunFonts(family, emPx, style).ok()) {
        // Shaped once, drawn eight times.
        ShapedRun shaped(text, ShapingFamily(text, family, bold).c_str(), emPx, bold);
        const float left = AlignedLeft(x, shaped.width(), alignment);
        for (const Gdiplus::PointF &offset : HaloOffsets(scale))
            shaped.Draw(graphics, halo, left + offset.X, y + offset.Y);
        shaped.Draw(graphics, color, left, y);
        return shaped.width();
    }
    // Each copy is aligned anew from its shifted anchor; since the width is the same each time,
    // the copies keep their offsets from the text.
    for (const Gdiplus::PointF &offset : HaloOffsets(scale))
        DrawTrackedText(graphics, text, family, emPx, style, halo, x + offset.X, y + offset.Y, alignment, 0);
    return DrawTrackedText(graphics, text, family, emPx, style, color, x, y, alignment, 0);
}

// Cuts the text as the drawing functions do, so a complex character beyond the limit does not
// change the answer.
bool TextNeedsShaping(std::wstring_view text) { return NeedsShaping(DrawnPart(text)); }

// Draws through the kit where GDI would have put the text: GDI's own metrics decide the line, and
// DrawTrackedText does the drawing. Of the format only DT_VCENTER is looked at here; the text
// starts at the rectangle's left edge and is clipped to it.
void DrawTextInGdiPlace(Gdiplus::Graphics &graphics, const GdiPlacedText &placed)
{
    const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const UniqueFont font = CreateGdiFont(placed.pixelHeight, placed.weight, placed.face);
    if (!dc || !font)
        return;
    TEXTMETRICW metrics{};
    {
        // The inner block takes the font out of the DC as soon as the metrics are read, well
        // before either is destroyed.
        const SelectScope selected(dc.get(), font.get());
        GetTextMetricsW(dc.get(), &metrics);
    }
    const RECT &rect = placed.rect;
    const int height = rect.bottom - rect.top;
    // A rectangle from 10 to 40 with a line height of 20 starts the line at 10 + (30 - 20) / 2 =
    // 15. Text taller than the rectangle starts above it and is clipped.
    const int top = (placed.format & DT_VCENTER) ? rect.top + (height - metrics.tmHeight) / 2 : rect.top;
    // On the baseline GDI gives it: the kit places text by GDI+'s ascent,
    // which differs from GDI's for some faces.
    const bool bold = placed.weight >= FW_BOLD;
    const auto emPx = static_cast<float>(placed.pixelHeight);
    // The kit adds its own ascent to y, so it is taken off here. With top 15, a GDI ascent of 16
    // and a GDI+ ascent of 14.5, y is 16.5 and the baseline lands on 31, as in GDI.
    const float y = static_cast<float>(top + metrics.tmAscent) - FontAscent(placed.face, emPx, bold);
    Gdiplus::Region previous;
    graphics.GetClip(&previous);
    // Intersecting keeps the caller's own clip in force; replacing it could let text out into
    // areas the caller had closed.
    graphics.SetClip(Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, height), Gdiplus::CombineModeIntersect);
    DrawTrackedText(graphics, placed.text, placed.face, emPx, bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                    ArgbFromColorRef(placed.color, 255), static_cast<float>(rect.left), y, TextAlign::Left, 0);
    graphics.SetClip(&previous);
}

// The width of the text on a single line. If GDI cannot measure it, the zeroed size makes the
// result 0.
int MeasureGdiText(HDC dc, std::wstring_view text, HFONT font)
{
    const SelectScope selected(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Returns the text's single-line width, whatever the format or rectangle made of the drawing.
// Mode, colour and font are put back, so the DC leaves as it came.
int DrawGdiText(HDC dc, std::wstring_view text, const RECT &rect, HFONT font, COLORREF color, UINT format)
{
    {
        const SelectScope selected(dc, font);
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF previousColor = SetTextColor(dc, color);
        // A copy, because DrawTextW takes a rectangle it may write to, as it does under
        // DT_CALCRECT.
        RECT box = rect;
        DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
        SetTextColor(dc, previousColor);
        SetBkMode(dc, previousMode);
    }
    return MeasureGdiText(dc, text, font);
}
