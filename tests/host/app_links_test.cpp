/*
 * Hand-builds the COPYDATASTRUCT payloads and checks which of them ReadForwardedCommandLine turns
 * into UTF-8 text and which give nullopt. A table varies tag, length and content through DataOf.
 * Two payloads altered after building cover what DataOf cannot make from a string: a partial unit
 * and a null pointer.
 */
#include "app_links_plugin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

COPYDATASTRUCT DataOf(const std::wstring &text, ULONG_PTR tag = kForwardedCommandLineTag)
{
    COPYDATASTRUCT data{};
    data.dwData = tag;
    // Bytes, not units, and no terminator: the 11 units of "Miqvera.exe" give 22.
    data.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t *>(text.data());
    return data;
}

} // namespace

TEST(ReadForwardedCommandLine, TakesOnlyBoundedValidText)
{
    const std::wstring longest(kMaxForwardedCommandLineUnits, L'a');
    const std::wstring tooLong(kMaxForwardedCommandLineUnits + 1, L'a');
    // The two lengths sit either side of the limit, so an off-by-one fails a row. The
    // embedded-zero text passes its length, 18, because a plain literal would stop at the zero.
    const struct {
        const char *name;
        std::wstring text;
        ULONG_PTR tag;
        std::optional<std::string> expected;
    } cases[] = {
        {"a command line", L"\"C:\\Miqvera\\Miqvera.exe\" miqvera://auth?code=\u0645", kForwardedCommandLineTag,
         "\"C:\\Miqvera\\Miqvera.exe\" miqvera://auth?code=\xD9\x85"},
        {"the longest allowed", longest, kForwardedCommandLineTag, std::string(kMaxForwardedCommandLineUnits, 'a')},
        {"too long", tooLong, kForwardedCommandLineTag, std::nullopt},
        {"another sender's data", L"Miqvera.exe", 1, std::nullopt},
        {"empty", L"", kForwardedCommandLineTag, std::nullopt},
        {"unpaired surrogate", L"Miqvera.exe \xD800", kForwardedCommandLineTag, std::nullopt},
        {"embedded zero", std::wstring(L"Miqvera.exe\0--evil", 18), kForwardedCommandLineTag, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadForwardedCommandLine(DataOf(c.text, c.tag)), c.expected) << c.name;

    COPYDATASTRUCT odd = DataOf(L"Miqvera.exe");
    // 22 becomes 21, which splits the last two-byte unit.
    odd.cbData -= 1;
    EXPECT_FALSE(ReadForwardedCommandLine(odd).has_value()) << "odd byte count";
    COPYDATASTRUCT missing = DataOf(L"Miqvera.exe");
    missing.lpData = nullptr;
    EXPECT_FALSE(ReadForwardedCommandLine(missing).has_value()) << "no data";
}
