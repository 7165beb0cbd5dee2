#include "host_palette.h"

#include <gtest/gtest.h>

TEST(IsDarkMode, ExplicitModesDecideElseWindowsAppSetting)
{
    const std::optional<DWORD> lightApps = 1;
    const std::optional<DWORD> darkApps = 0;
    const std::optional<DWORD> unreadable;
    const struct {
        const wchar_t *mode;
        std::optional<DWORD> system;
        bool dark;
    } cases[] = {
        {L"dark", lightApps, true},    {L"light", darkApps, false},  {L"system", darkApps, true},
        {L"system", lightApps, false}, {L"", darkApps, true},        {L"", unreadable, false},
        {L"Dark", lightApps, false},   {L"DARK", darkApps, true},    {L"system", unreadable, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsDarkMode(c.mode, c.system), c.dark) << c.mode;
}
