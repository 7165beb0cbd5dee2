/*
 * Checks the clock offset read from an environment variable and the sound record appended to a
 * file. Each offset case sets the variable through a scoped object that restores the old value, so
 * no case leaks into the next. The record test works in a temporary folder named after the process
 * id and compares the file's exact bytes.
 */
#include "process_seams.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Sets or clears a variable for one test and puts the old value back.
class ScopedVariable {
public:
    // The old value is read in the initialiser list, before the body overwrites it. A null value
    // deletes the variable. Only the name's pointer is kept, so the name must outlive this object.
    ScopedVariable(const wchar_t *name, const wchar_t *value) : m_name(name), m_old(ReadEnvironmentText(name))
    {
        SetEnvironmentVariableW(name, value);
    }
    // Without an old value this passes null, which deletes the variable instead of leaving it
    // empty.
    ~ScopedVariable() { SetEnvironmentVariableW(m_name, m_old ? m_old->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const wchar_t *m_name;
    std::optional<std::wstring> m_old;
};

// Binary mode keeps line ends as they are, so a "\r\n" in the record would fail the comparison.
std::string ReadBytes(const std::wstring &path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace

TEST(ProcessSeams, TheClockOffsetIsTakenOnlyWhenWellFormedAndWithinAHundredYears)
{
    const std::wstring longText(40000, L'1');
    const struct {
        const wchar_t *value; // null: not set
        int64_t offset;
    } cases[] = {
        {nullptr, 0},
        {L"", 0},
        {L"-", 0},
        {L"abc", 0},
        {L"12x", 0},
        {L" 5", 0},
        {L"5 ", 0},
        {L"+5", 0},
        {L"1.5", 0},
        {L"0x10", 0},
        {L"--5", 0},
        {L"99999999999999999999999", 0},
        {L"3155760000001", 0},
        {L"-3155760000001", 0},
        {longText.c_str(), 0},
        {L"0", 0},
        {L"86400000", 86400000},
        {L"-3600000", -3600000},
        {L"0007", 7},
        {L"3155760000000", 3155760000000},
        {L"-3155760000000", -3155760000000},
    };
    // The limit is 100 * 365.25 days of 86,400,000 ms = 3,155,760,000,000. It is still accepted
    // with either sign; one millisecond more gives 0.
    for (const auto &c : cases) {
        const ScopedVariable variable(kClockOffsetVariable, c.value);
        EXPECT_EQ(ClockOffsetFromEnvironment(), c.offset) << (c.value ? std::wstring(c.value).substr(0, 30) : L"(unset)");
    }
}

TEST(ProcessSeams, TheSoundRecordAppendsOneUtf8LinePerCall)
{
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"miqvera-sounds-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring record = folder + L"\\sounds.txt";
    DeleteFileW(record.c_str());
    {
        // The block closes the stream before the appends. Its line must survive, which shows that
        // the record is extended and not replaced.
        std::ofstream earlier(std::filesystem::path(record), std::ios::binary);
        earlier << "stop\n";
    }

    AppendSoundRecord(record, L"C:\\Programme\\Miqvera\\data\\s\u00F6und\\azan_short.wav", 1750532400000);
    // A null path is recorded as a stop.
    AppendSoundRecord(record, nullptr, 1750532412000);
    EXPECT_EQ(ReadBytes(record), "stop\n1750532400000 play C:\\Programme\\Miqvera\\data\\s\xC3\xB6und\\azan_short.wav\n"
                                 "1750532412000 stop\n");

    // A record that cannot be written is passed over without a trace.
    const std::wstring missing = folder + L"\\no such folder\\sounds.txt";
    AppendSoundRecord(missing, nullptr, 0);
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);

    DeleteFileW(record.c_str());
    RemoveDirectoryW(folder.c_str());
}
