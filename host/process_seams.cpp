/*
 * Reads a clock offset from the process environment and appends sound calls to a record file.
 * ClockOffsetFromEnvironment joins the reader and the parser, and bad input ends as zero; a record
 * that cannot be opened is dropped without a report.
 */
#include "process_seams.h"

#include <windows.h>

#include "text_conversion.h"
#include "win32_handles.h"

namespace {

// Windows' own limit on a variable's value, terminator included.
constexpr DWORD kMaxEnvironmentText = 32767;

} // namespace

std::optional<std::wstring> ReadEnvironmentText(const wchar_t *name)
{
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0 || needed > kMaxEnvironmentText)
        return std::nullopt;
    std::wstring value(needed, L'\0');
    // The first call counts the terminator and a successful second one does not: "abc" gives
    // needed 4 and length 3. An empty value gives 1 and 0, and so reads as not set.
    const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
    // Changed in between: taken as not set rather than read half.
    if (length == 0 || length >= needed)
        return std::nullopt;
    value.resize(length);
    return value;
}

int64_t ParseClockOffset(std::wstring_view text)
{
    const bool negative = !text.empty() && text.front() == L'-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return 0;
    int64_t magnitude = 0;
    for (const wchar_t digit : text) {
        if (digit < L'0' || digit > L'9')
            return 0;
        // "-250" loses its sign first, grows through 2, 25 and 250, and returns as -250.
        magnitude = magnitude * 10 + (digit - L'0');
        // Checked at every digit, so the product never overflows.
        if (magnitude > kMaxClockOffsetMs)
            return 0;
    }
    return negative ? -magnitude : magnitude;
}

int64_t ClockOffsetFromEnvironment()
{
    const std::optional<std::wstring> text = ReadEnvironmentText(kClockOffsetVariable);
    return text ? ParseClockOffset(*text) : 0;
}

void AppendSoundRecord(const std::wstring &file, const wchar_t *sound, int64_t nowMs)
{
    const std::string line =
        std::to_string(nowMs) + ' ' + (sound ? "play " + Utf16ToUtf8(sound) : std::string("stop")) + "\n";
    // OPEN_ALWAYS creates a missing file, append access adds at its end, and the sharing flags let
    // others read it meanwhile.
    const HANDLE opened = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return;
    const UniqueHandle handle(opened);
    DWORD written = 0;
    WriteFile(handle.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
