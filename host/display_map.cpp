/*
 * Looks up, merges and bounds the UTF-16 display texts kept by key. Lookups take ASCII key names
 * directly through DisplayKeyLess::Compare, which must order them just as the map orders its wide
 * keys, or find would miss entries. DisplayTextBound is separate from the map and shortens a
 * single value, remembering whether it has logged a cut.
 */
#include "display_map.h"

#include <algorithm>
#include <cwchar>

#include "host_log.h"
#include "text_conversion.h"

namespace {

constexpr wchar_t kEllipsis = L'\u2026';
// The most of a key a log line names.
constexpr size_t kLoggedKeyLength = 64;

} // namespace

int DisplayKeyLess::Compare(std::wstring_view wide, std::string_view ascii)
{
    const size_t common = std::min(wide.size(), ascii.size());
    for (size_t i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned>(wide[i]);
        // Going through unsigned char keeps a byte above 127 from turning into a huge number.
        const auto b = static_cast<unsigned char>(ascii[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (wide.size() == ascii.size())
        return 0;
    // With an equal common part the shorter text comes first: "ab" against "abc" gives -1.
    return wide.size() < ascii.size() ? -1 : 1;
}

bool EqualsAscii(std::wstring_view value, std::string_view ascii)
{
    return DisplayKeyLess::Compare(value, ascii) == 0;
}

// Each byte becomes one unit without decoding, so only ASCII comes out right.
std::wstring WidenAscii(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

void MergeDisplayMap(DisplayMap &into, const DisplayMap &from)
{
    for (const auto &[key, value] : from)
        into.insert_or_assign(key, value);
}

std::wstring DisplayValue(const DisplayMap &map, std::string_view key)
{
    const auto it = map.find(key);
    return it == map.end() ? std::wstring() : it->second;
}

int64_t DisplayInt64(const DisplayMap &map, std::string_view key)
{
    const auto it = map.find(key);
    // An absent key and a stored "0" look the same to the caller.
    if (it == map.end())
        return 0;
    // Out of range saturates; no time on the wire comes near it.
    return std::wcstoll(it->second.c_str(), nullptr, 10);
}

std::wstring DisplayTextBound::Apply(std::wstring_view key, std::wstring value)
{
    if (value.size() <= kMaxDisplayTextLength)
        return value;
    const size_t length = value.size();
    // One unit is held back for the ellipsis: a text of 300 units is cut to at most 255, then ends
    // at 256 or fewer.
    value.resize(WholeCharactersWithin(value, kMaxDisplayTextLength - 1));
    value.push_back(kEllipsis);
    if (!m_logged) {
        m_logged = true;
        const std::wstring shownKey(key.substr(0, kLoggedKeyLength));
        HostLog("display text \"" + Utf16ToUtf8(shownKey.c_str()) + "\" of " + std::to_string(length) +
                " characters cut to " + std::to_string(kMaxDisplayTextLength));
    }
    return value;
}
