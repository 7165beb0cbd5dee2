/*
 * Writes the toast branding value under the current user's registry key and reads it back in two
 * ways: through RegGetValueW for the exact type and size, and through the output of the reg tool.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "windows/registry_string.h"

namespace {

using namespace miqvera_windows;

// What `reg query` prints for the value, as a person would check it.
std::string regQuery()
{
    const std::wstring command = std::wstring(L"reg query \"HKCU\\") + kToastBrandingKey + L"\" /v " +
                                 kToastBrandingValueName + L" 2>&1";
    FILE *pipe = _wpopen(command.c_str(), L"rt");
    if (!pipe)
        return {};
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    _pclose(pipe);
    return output;
}

TEST(RegistryStringTest, CreatesTheMissingKeyAndWritesWhiteAsEighteenBytesOfText)
{
    // The result is ignored because the key may not exist; the probe below makes sure it is gone.
    RegDeleteTreeW(HKEY_CURRENT_USER, kToastBrandingKey);
    HKEY probe = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kToastBrandingKey, 0, KEY_READ, &probe), ERROR_FILE_NOT_FOUND);

    ASSERT_TRUE(setRegistryString());
    // Writing it again only overwrites the value.
    ASSERT_TRUE(setRegistryString());

    DWORD type = 0;
    wchar_t data[32] = {};
    DWORD size = sizeof data;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kToastBrandingKey, kToastBrandingValueName, RRF_RT_ANY, &type, data,
                           &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    // Eight letters and the terminating zero, two bytes each: 9 * 2 = 18.
    EXPECT_EQ(size, 18u);
    EXPECT_EQ(std::wstring(data), L"FFFFFFFF");

    const std::string shown = regQuery();
    EXPECT_NE(shown.find("IconBackgroundColor"), std::string::npos) << shown;
    EXPECT_NE(shown.find("REG_SZ"), std::string::npos) << shown;
    EXPECT_NE(shown.find("FFFFFFFF"), std::string::npos) << shown;
}

} // namespace
