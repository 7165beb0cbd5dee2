/*
 * Checks the conversions between UTF-8 and UTF-16 and the rule for cutting UTF-16 text. The two
 * directions treat bad input differently: Utf8ToUtf16 puts U+FFFD in its place and keeps the rest,
 * while Utf16ToUtf8 gives up the whole text and returns an empty string.
 */
#include "text_conversion.h"

#include <gtest/gtest.h>

TEST(Utf8ToUtf16, ConvertsDisplayText)
{
    const struct {
        std::string utf8;
        std::wstring expected;
    } cases[] = {
        {"", L""},
        {"Asr", L"Asr"},
        {"\xD8\xA7\xD9\x84\xD9\x81\xD8\xAC\xD8\xB1", L"\u0627\u0644\u0641\u062C\u0631"}, // الفجر
        {"Dhu\xCA\xBBl-Hijjah", L"Dhu\u02BBl-Hijjah"},
        {"\xF0\x9F\x95\x8C", L"\U0001F54C"}, // outside the BMP: a surrogate pair
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
}

TEST(Utf8ToUtf16, MalformedBytesBecomeReplacementCharacters)
{
    // The literal is split because "\xFFb" would be read as one hex escape. 0xFF cannot occur in
    // UTF-8, and 0xC3 opens a two-byte sequence that the text ends before completing.
    const std::wstring converted = Utf8ToUtf16("a\xFF" "b\xC3");
    EXPECT_EQ(converted.front(), L'a');
    EXPECT_NE(converted.find(L'\uFFFD'), std::wstring::npos);
    EXPECT_NE(converted.find(L'b'), std::wstring::npos);
}

TEST(Utf8ToUtf16, ZeroByteEndsTheText)
{
    // The length 9 carries the zero byte and "Isha" into the string; without it the constructor
    // itself would stop at "Fajr".
    EXPECT_EQ(Utf8ToUtf16(std::string("Fajr\0Isha", 9)), L"Fajr");
}

TEST(Utf16ToUtf8, ConvertsValidTextAndRejectsUnpairedSurrogates)
{
    const struct {
        const wchar_t *utf16;
        std::string expected;
    } cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"--start-in-tray", "--start-in-tray"},
        {L"\u0627\u0644\u0641\u062C\u0631", "\xD8\xA7\xD9\x84\xD9\x81\xD8\xAC\xD8\xB1"},
        {L"\U0001F54C", "\xF0\x9F\x95\x8C"},
        {L"a\xD83D" L"b", ""}, // high surrogate without its pair
        {L"\xDD4C", ""},        // low surrogate alone
        {L"x\xD83D", ""},       // high surrogate at the end
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.expected) << (c.utf16 ? c.expected : "null");
}

TEST(TextConversion, ACutEndsOnAWholeCharacter)
{
    // wchar_t is 16 bits here, so the moon takes units 2 and 3 of 5. A cut at 3 would split the
    // pair and backs up to 2; a cut at 99 stops at the end.
    const std::wstring moon = L"ab\U0001F319c";
    const struct {
        size_t length;
        size_t kept;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {99, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(WholeCharactersWithin(moon, c.length), c.kept) << c.length;
}
