// The host executable carries its icon, its manifest (no elevation,
// per-monitor DPI awareness, UTF-8 code page, common controls 6) and the
// version block the application reads its version from.

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A null module handle means the running program, so the name is looked up in the folder of this
// test's own executable, whatever the current directory is.
std::wstring BesideThisTest(const wchar_t *name)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // The cut keeps the separator, so the name can be appended as it is. Without a separator npos
    // + 1 wraps to 0 and the folder becomes empty.
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + name;
}

// Maps a file for reading its resources without running its code, and owns the handle until the
// destructor. A failed load leaves the handle null, which the test checks before it asks for a
// resource.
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

    // Gives a copy of the bytes, so the result stays valid after the module is freed. A resource
    // that is not found gives an empty string.
    std::string Resource(LPCWSTR name, LPCWSTR type) const
    {
        HRSRC resource = FindResourceW(handle, name, type);
        if (!resource)
            return {};
        const auto *bytes = static_cast<const char *>(LockResource(LoadResource(handle, resource)));
        return std::string(bytes, SizeofResource(handle, resource));
    }
};

#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
// With 2-byte packing an entry takes 14 bytes. Natural alignment would pad it to 16, and the
// entries after the first would be read from the wrong place.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitsPerPixel;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

} // namespace

TEST(HostExecutable, CarriesItsIconAndManifest)
{
    Module exe(BesideThisTest(MIQVERA_EXE_NAME));
    ASSERT_NE(exe.handle, nullptr);

    const std::string group = exe.Resource(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(IconGroupHeader));
    const auto *header = reinterpret_cast<const IconGroupHeader *>(group.data());
    // The exact size, 6 + 7 * 14 = 104 bytes for seven images, also keeps the loop below within
    // the data.
    ASSERT_EQ(group.size(), sizeof(IconGroupHeader) + header->count * sizeof(IconGroupEntry));
    std::set<int> sizes;
    for (WORD i = 0; i < header->count; ++i) {
        const auto &entry =
            reinterpret_cast<const IconGroupEntry *>(group.data() + sizeof(IconGroupHeader))[i];
        EXPECT_EQ(entry.bitsPerPixel, 32);
        // A byte cannot hold 256, so an icon entry stores that width as 0.
        sizes.insert(entry.width == 0 ? 256 : entry.width);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));

    const std::string manifest = exe.Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    for (const char *part : {"level=\"asInvoker\"", "PerMonitorV2", "<activeCodePage",
             "Microsoft.Windows.Common-Controls", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST(HostExecutable, CarriesTheApplicationVersion)
{
    const std::wstring path = BesideThisTest(MIQVERA_EXE_NAME);
    DWORD ignored = 0;
    // The size is 0 when the file has no version information, which leaves the block empty and
    // ends the test at the next check.
    std::vector<char> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));

    const struct {
        const wchar_t *field;
        const wchar_t *value;
    } fields[] = {
        {L"ProductName", L"Miqvera"},      {L"FileDescription", L"Miqvera"},        {L"InternalName", L"Miqvera"},
        {L"CompanyName", L"Yarrowbyte"},   {L"OriginalFilename", L"Miqvera.exe"},   {L"FileVersion", L"1.0.0+1"},
        {L"ProductVersion", L"1.0.0+1"},
    };
    for (const auto &f : fields) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + f.field;
        wchar_t *value = nullptr;
        UINT length = 0;
        // The value pointer leads into the block and is not a copy, so the block has to outlive
        // it.
        ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void **>(&value), &length))
            << query.size();
        EXPECT_EQ(std::wstring(value), f.value);
    }
}
