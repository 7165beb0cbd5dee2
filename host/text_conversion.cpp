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
