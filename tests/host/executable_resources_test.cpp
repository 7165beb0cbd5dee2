// The host executable must carry its icon and its manifest (per-monitor DPI
// awareness, UTF-8 code page, common controls 6).

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::wstring besideThisTest(const wchar_t *name)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + name;
}

struct Module {
    HMODULE handle;
    explicit Module(const std::wstring &path)
        : handle(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Module()
    {
        if (handle)
            FreeLibrary(handle);
    }
};

} // namespace

TEST(HostExecutable, CarriesItsIconAndManifest)
{
    Module exe(besideThisTest(MIQVERA_EXE_NAME));
    ASSERT_NE(exe.handle, nullptr);

    EXPECT_NE(FindResourceW(exe.handle, MAKEINTRESOURCEW(101), RT_GROUP_ICON), nullptr);

    HRSRC manifest = FindResourceW(exe.handle, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    const auto *text = static_cast<const char *>(LockResource(LoadResource(exe.handle, manifest)));
    const std::string xml(text, SizeofResource(exe.handle, manifest));
    EXPECT_NE(xml.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(xml.find("<activeCodePage"), std::string::npos);
    EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos);
}
