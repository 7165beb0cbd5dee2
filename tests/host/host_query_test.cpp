/*
 * Checks both ends of the query reply carried by WM_COPYDATA. The first test feeds hand-built
 * structures to ReadHostQueryReply; the second sends real messages to a QueryReplyWindow, whose
 * window procedure reads them with that same function and stores the accepted texts.
 */
#include "host_query.h"

#include <gtest/gtest.h>

#include <string>

#include "host_test_support.h"

TEST(HostQuery, OnlyATaggedWholeBoundedReplyIsRead)
{
    std::wstring longest(kHostQueryMaxReplyLength, L'x');
    std::wstring tooLong = longest + L'x';
    const wchar_t isha[] = L"Isha 01:23:45";
    const wchar_t cut[] = L"Isha\0tail";
    // Sizes are in bytes, not characters, so 13 characters make 26 bytes; one byte less leaves
    // half a character and the reply is refused whole. The text needs no terminator, but an
    // embedded null ends it, so "Isha\0tail" reads as "Isha".
    const auto bytes = [](size_t units) { return static_cast<DWORD>(units * sizeof(wchar_t)); };
    const struct {
        ULONG_PTR tag;
        const void *data;
        DWORD size;
        // An empty string is a valid reply, while nullopt means refused: null data is fine with
        // size 0 but not with a size of four characters.
        std::optional<std::wstring> text;
    } cases[] = {
        {kHostQueryReplyTag, isha, bytes(13), L"Isha 01:23:45"},
        {kHostQueryReplyTag, nullptr, 0, L""},
        {kHostQueryReplyTag, cut, bytes(9), L"Isha"},
        {kHostQueryReplyTag, longest.data(), bytes(longest.size()), longest},
        {kHostQueryReplyTag, tooLong.data(), bytes(tooLong.size()), std::nullopt},
        {kHostQueryReplyTag, isha, bytes(13) - 1, std::nullopt},
        {kHostQueryReplyTag, nullptr, bytes(4), std::nullopt},
        {kHostQueryReplyTag + 1, isha, bytes(13), std::nullopt},
        {0, isha, bytes(13), std::nullopt},
    };
    for (const auto &c : cases) {
        COPYDATASTRUCT data{};
        data.dwData = c.tag;
        data.cbData = c.size;
        data.lpData = const_cast<void *>(c.data);
        EXPECT_EQ(ReadHostQueryReply(data), c.text) << c.size << " bytes, tag " << c.tag;
    }
}

TEST(HostQuery, AnswersGoOnlyToAReplyWindowAndAreCutToTheBound)
{
    QueryReplyWindow reply;
    ASSERT_NE(reply.handle(), nullptr);
    EXPECT_TRUE(SendHostQueryReply(nullptr, reply.handle(), L"Miqvera \u00B7 Isha in 1h"));
    // Without the cut, the reader would refuse this text as too long and only one answer would be
    // stored.
    EXPECT_TRUE(SendHostQueryReply(nullptr, reply.handle(), std::wstring(kHostQueryMaxReplyLength + 40, L'y')));
    ASSERT_EQ(reply.answers.size(), 2u);
    EXPECT_EQ(reply.answers[0], L"Miqvera \u00B7 Isha in 1h");
    EXPECT_EQ(reply.answers[1], std::wstring(kHostQueryMaxReplyLength, L'y'));

    // A handle from another process may name any window, or none.
    const HWND other = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(SendHostQueryReply(nullptr, other, L"text"));
    DestroyWindow(other);
    // The handle is now stale, and sending to it must fail just as for a null one.
    EXPECT_FALSE(SendHostQueryReply(nullptr, other, L"text"));
    EXPECT_FALSE(SendHostQueryReply(nullptr, nullptr, L"text"));
    EXPECT_EQ(reply.answers.size(), 2u);
}
