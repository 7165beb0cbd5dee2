/*
 * Carries an answer to the tool as one WM_COPYDATA: SendHostQueryReply packs the text,
 * ReadHostQueryReply checks and unpacks it. Both use the same tag and length limit, so a text the
 * sender cuts still passes the reader's size check.
 */
#include "host_query.h"

#include <algorithm>

namespace {

// A guard against a reply window that hangs, not a measure.
constexpr UINT kReplyTimeoutMs = 1000;

bool IsReplyWindow(HWND window)
{
    if (!window || !IsWindow(window))
        return false;
    // Holds 22 characters, one more than the expected name, so a longer class name that merely
    // starts with it is not truncated into a match.
    wchar_t className[std::size(kHostQueryReplyClassName) + 1] = {};
    const int length = GetClassNameW(window, className, static_cast<int>(std::size(className)));
    return length > 0 && std::wstring_view(className, static_cast<size_t>(length)) == kHostQueryReplyClassName;
}

} // namespace

bool SendHostQueryReply(HWND from, HWND replyWindow, std::wstring_view text)
{
    if (!IsReplyWindow(replyWindow))
        return false;
    const std::wstring_view sent = text.substr(0, kHostQueryMaxReplyLength);
    COPYDATASTRUCT data{};
    data.dwData = kHostQueryReplyTag;
    data.cbData = static_cast<DWORD>(sent.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t *>(sent.data());
    DWORD_PTR result = 0;
    // Nonzero means the window took the message in time; its own verdict, in result, is not looked
    // at.
    return SendMessageTimeoutW(replyWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                               reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK, kReplyTimeoutMs,
                               &result) != 0;
}

std::optional<std::wstring> ReadHostQueryReply(const COPYDATASTRUCT &data)
{
    // Checked before the data is read: 3 bytes would split a unit, and a null pointer passes only
    // with zero bytes, which gives an empty text.
    if (data.dwData != kHostQueryReplyTag || data.cbData % sizeof(wchar_t) != 0 ||
        data.cbData > kHostQueryMaxReplyLength * sizeof(wchar_t) || (data.cbData > 0 && !data.lpData))
        return std::nullopt;
    const auto *units = static_cast<const wchar_t *>(data.lpData);
    std::wstring text(units, units + data.cbData / sizeof(wchar_t));
    // A terminator inside ends the text, as it would on screen.
    text.resize(std::min(text.size(), text.find(L'\0')));
    return text;
}
