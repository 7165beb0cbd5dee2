#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The host's copy of the display map (key names in engine/display_map_keys.h),
// converted to UTF-16. Keys are ordered code unit by code unit, and the ASCII
// key names can be looked up without converting them first.
struct DisplayKeyLess {
    using is_transparent = void;

    bool operator()(std::wstring_view a, std::wstring_view b) const { return a < b; }
    bool operator()(std::wstring_view a, std::string_view b) const { return Compare(a, b) < 0; }
    bool operator()(std::string_view a, std::wstring_view b) const { return Compare(b, a) > 0; }

    // <0, 0 or >0 as `wide` orders before, with or after `ascii`.
    static int Compare(std::wstring_view wide, std::string_view ascii);
};

using DisplayMap = std::map<std::wstring, std::wstring, DisplayKeyLess>;

// Every key of `from` is inserted into `into` or replaces its value there;
// keys that `from` does not carry keep their values.
void MergeDisplayMap(DisplayMap &into, const DisplayMap &from);

// The longest display text the host keeps, in UTF-16 units. The
// application's texts are far shorter; a longer one would make every paint
// of every widget slow, so it is cut to this length with "…" at its end.
inline constexpr size_t kMaxDisplayTextLength = 256;

// Bounds the display texts as the host reads them from the channel; the
// first cut of its life goes to the host log.
class DisplayTextBound {
public:
    std::wstring Apply(std::wstring_view key, std::wstring value);

private:
    bool m_logged = false;
};

// Whether a value is exactly an ASCII name from display_map_keys.h.
bool EqualsAscii(std::wstring_view value, std::string_view ascii);

// An ASCII name as UTF-16.
std::wstring WidenAscii(std::string_view ascii);

// The value, or empty text when the key is absent.
std::wstring DisplayValue(const DisplayMap &map, std::string_view key);

// The value as a base-10 signed 64-bit number; leading digits count ("12ab"
// gives 12) and anything else gives 0.
int64_t DisplayInt64(const DisplayMap &map, std::string_view key);
