#include "face_fallback.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "paint_kit.h"
#include "win32_handles.h"

namespace {

// Where a missing character is looked for, in order. A serif text keeps to
// serif faces while one has the character.
constexpr const wchar_t *kSerifStandIns[] = {L"Georgia", L"Times New Roman", L"Segoe UI", L"Segoe UI Symbol"};
constexpr const wchar_t *kSansStandIns[] = {L"Segoe UI", L"Segoe UI Symbol", L"Times New Roman"};

// The characters a face maps, as sorted ranges of the Basic Multilingual
// Plane.
class Coverage {
public:
    void Add(wchar_t first, unsigned count)
    {
        if (count > 0)
            m_ranges.emplace_back(first, static_cast<unsigned>(first) + count - 1);
    }
    void Sort() { std::sort(m_ranges.begin(), m_ranges.end()); }
    bool Has(wchar_t c) const
    {
        const auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), std::pair<unsigned, unsigned>(c, ~0u));
        return after != m_ranges.begin() && std::prev(after)->second >= c;
    }

private:
    std::vector<std::pair<unsigned, unsigned>> m_ranges;
};

bool IsSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Drawn as nothing, so no face needs a glyph for them: controls, zero-width
// spaces and joiners, direction marks and embeddings, the word joiner and
// the byte-order mark.
bool IsInvisible(wchar_t c)
{
    return c < 0x20 || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

bool IsCombiningMark(wchar_t c)
{
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE3, &c, 1, &type) && (type & C3_NONSPACING) != 0;
}

// The name of the family GDI+ draws with for an asked one, as KitFont
// chooses it; empty when there is none at all.
std::wstring DrawnFamilyName(const wchar_t *family)
{
    if (PrivateFamily(family))
        return family;
    const Gdiplus::FontFamily installed(family);
    if (installed.GetLastStatus() == Gdiplus::Ok)
        return family;
    const Gdiplus::FontFamily *generic = Gdiplus::FontFamily::GenericSansSerif();
    wchar_t name[LF_FACESIZE] = {};
    if (!generic || generic->GetLastStatus() != Gdiplus::Ok || generic->GetFamilyName(name) != Gdiplus::Ok)
        return {};
    return name;
}

// Read through GDI, which knows the private faces too (they are added to the
// process with AddFontResourceEx). Absent when the face cannot be read.
std::optional<Coverage> ReadCoverage(const std::wstring &family, bool bold)
{
    if (family.empty() || family.size() >= LF_FACESIZE)
        return std::nullopt;
    const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const UniqueFont font = CreateGdiFont(32, bold ? FW_BOLD : FW_NORMAL, family.c_str());
    if (!dc || !font)
        return std::nullopt;
    const SelectScope selected(dc.get(), font.get());
    const DWORD size = GetFontUnicodeRanges(dc.get(), nullptr);
    if (size < sizeof(GLYPHSET))
        return std::nullopt;
    std::vector<BYTE> buffer(size);
    auto *set = reinterpret_cast<GLYPHSET *>(buffer.data());
    if (GetFontUnicodeRanges(dc.get(), set) == 0)
        return std::nullopt;
    // Never trust a count past the buffer.
    const size_t room = (size - offsetof(GLYPHSET, ranges)) / sizeof(WCRANGE);
    const size_t count = std::min<size_t>(set->cRanges, room);
    Coverage coverage;
    for (size_t i = 0; i < count; ++i)
        coverage.Add(set->ranges[i].wcLow, set->ranges[i].cGlyphs);
    coverage.Sort();
    return coverage;
}

// Each face is read once: the families are the host's own few names, never
// names from the display map. The UI thread alone draws, so no lock.
const Coverage *CoverageOf(const wchar_t *family, bool bold)
{
    static std::map<std::pair<std::wstring, bool>, std::optional<Coverage>> cache;
    const std::pair<std::wstring, bool> key(family, bold);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, ReadCoverage(DrawnFamilyName(family), bold)).first;
    return found->second ? &*found->second : nullptr;
}

bool FaceHas(const wchar_t *family, bool bold, wchar_t c)
{
    const Coverage *coverage = CoverageOf(family, bold);
    // A face that cannot be read is taken at its word.
    return !coverage || coverage->Has(c);
}

bool IsSerifFamily(std::wstring_view family) { return family == SerifFaceName() || family == L"Georgia"; }

// Whether a stand-in is one GDI+ really has: a missing one would be drawn in
// the generic face, whose glyphs were not what was checked.
bool StandInExists(const wchar_t *family)
{
    if (PrivateFamily(family))
        return true;
    const Gdiplus::FontFamily installed(family);
    return installed.GetLastStatus() == Gdiplus::Ok;
}

// The first stand-in with the character, or the asked family when none has
// it.
std::wstring StandInFor(wchar_t c, const wchar_t *family, bool bold)
{
    const std::span<const wchar_t *const> standIns =
        IsSerifFamily(family) ? std::span<const wchar_t *const>(kSerifStandIns)
                              : std::span<const wchar_t *const>(kSansStandIns);
    for (const wchar_t *standIn : standIns) {
        if (std::wstring_view(standIn) == family || !StandInExists(standIn))
            continue;
        // A stand-in counts only when its map was read and has the character.
        if (const Coverage *coverage = CoverageOf(standIn, bold); coverage && coverage->Has(c))
            return standIn;
    }
    return family;
}

} // namespace

std::vector<FaceRun> FaceRuns(std::wstring_view text, const wchar_t *family, bool bold)
{
    std::vector<FaceRun> runs;
    // A face that cannot be read is taken at its word.
    const Coverage *own = CoverageOf(family, bold);
    size_t begin = 0;
    std::wstring current = family;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        std::wstring face;
        if (i > 0 && IsCombiningMark(c))
            face = current;
        else if (IsSurrogate(c) || IsInvisible(c) || !own || own->Has(c))
            face = family;
        else
            face = StandInFor(c, family, bold);
        if (i > 0 && face != current) {
            runs.push_back(FaceRun{text.substr(begin, i - begin), current});
            begin = i;
        }
        current = std::move(face);
    }
    if (!text.empty())
        runs.push_back(FaceRun{text.substr(begin), current});
    return runs;
}

bool FaceHasGlyphs(const wchar_t *family, bool bold, std::wstring_view text)
{
    return std::all_of(text.begin(), text.end(), [&](wchar_t c) {
        return IsSurrogate(c) || IsInvisible(c) || FaceHas(family, bold, c);
    });
}
