#include "text_conversion.h"

#include <windows.h>

std::wstring Utf8ToUtf16(const std::string &utf8)
{
    // Length -1: the text ends at its first zero byte, and the count returned
    // includes the terminator.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length) - 1);
    return wide;
}

std::string Utf16ToUtf8(const wchar_t *utf16)
{
    if (!utf16)
        return {};
    // WC_ERR_INVALID_CHARS makes an unpaired surrogate fail the conversion
    // instead of slipping through as U+FFFD.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(static_cast<size_t>(size) - 1, '\0');
    const int inputLength = static_cast<int>(wcslen(utf16));
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, inputLength, utf8.data(), size - 1, nullptr,
                            nullptr) == 0)
        return {};
    return utf8;
}

size_t WholeCharactersWithin(std::wstring_view text, size_t length)
{
    if (length >= text.size())
        return text.size();
    if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        return length - 1;
    return length;
}
