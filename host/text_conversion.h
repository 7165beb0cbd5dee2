#pragma once

#include <string>

// UTF-8 from the method channels to the UTF-16 that Win32 takes. Malformed
// sequences become U+FFFD, and a zero byte ends the text.
std::wstring Utf8ToUtf16(const std::string &utf8);
