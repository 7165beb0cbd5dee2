#pragma once

#include <string>
#include <string_view>

// UTF-8 from the method channels to the UTF-16 that Win32 takes. Malformed
// sequences become U+FFFD, and a zero byte ends the text.
std::wstring Utf8ToUtf16(const std::string &utf8);

// The length of the start of a text at most `length` long that ends on a
// whole character: one less where `length` would split a surrogate pair.
size_t WholeCharactersWithin(std::wstring_view text, size_t length);

// UTF-16 up to its terminator to UTF-8. Text that is not valid UTF-16 (an
// unpaired surrogate) gives the empty string, as does a null pointer.
std::string Utf16ToUtf8(const wchar_t *utf16);
