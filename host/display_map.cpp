#include "display_map.h"

#include <algorithm>
#include <cwchar>

int DisplayKeyLess::Compare(std::wstring_view wide, std::string_view ascii)
{
    const size_t common = std::min(wide.size(), ascii.size());
    for (size_t i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned>(wide[i]);
        const auto b = static_cast<unsigned char>(ascii[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (wide.size() == ascii.size())
        return 0;
    return wide.size() < ascii.size() ? -1 : 1;
}

bool EqualsAscii(std::wstring_view value, std::string_view ascii)
{
    return DisplayKeyLess::Compare(value, ascii) == 0;
}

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
    if (it == map.end())
        return 0;
    // Out of range saturates; no time on the wire comes near it.
    return std::wcstoll(it->second.c_str(), nullptr, 10);
}
