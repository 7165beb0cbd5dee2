#include "host_startup.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <thread>

#include "loopback_engine.h"

using Arguments = std::vector<std::string>;

TEST(ReadCommandLineArguments, DropsTheProgramAndConvertsEachArgument)
{
    const struct {
        const wchar_t *commandLine;
        Arguments expected;
    } cases[] = {
        {L"Miqvera.exe", {}},
        {L"\"C:\\Program Files\\Miqvera\\Miqvera.exe\" --start-in-tray", {"--start-in-tray"}},
        {L"Miqvera.exe \"miqvera://auth?code=1 2\" \u0645", {"miqvera://auth?code=1 2", "\xD9\x85"}},
        // Not valid UTF-16: stays in the list as an empty entry.
        {L"Miqvera.exe a\xD800" L"b c", {"", "c"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadCommandLineArguments(c.commandLine), c.expected) << c.commandLine;
}

TEST(TakeStartInTrayFlag, RemovesOnlyTheFirstExactMatch)
{
    const struct {
        Arguments arguments;
        bool found;
        Arguments remaining;
    } cases[] = {
        {{}, false, {}},
        {{"--start-in-tray"}, true, {}},
        {{"a", "--start-in-tray", "b"}, true, {"a", "b"}},
        {{"--start-in-tray", "x", "--start-in-tray"}, true, {"x", "--start-in-tray"}},
        {{"--Start-In-Tray", "--start-in-tray=1", " --start-in-tray", "-start-in-tray"},
         false,
         {"--Start-In-Tray", "--start-in-tray=1", " --start-in-tray", "-start-in-tray"}},
    };
    for (const auto &c : cases) {
        Arguments arguments = c.arguments;
        EXPECT_EQ(TakeStartInTrayFlag(arguments), c.found);
        EXPECT_EQ(arguments, c.remaining);
    }
}

TEST(MakeEngineProject, NamesTheFilesBelowTheDataFolder)
{
    const EngineProject project = MakeEngineProject(L"data");
    EXPECT_EQ(project.asset_folder, std::wstring(L"data\\") + kAssetBundleFolder);
    EXPECT_EQ(project.icu_data_file, L"data\\icudtl.dat");
    EXPECT_EQ(project.application_library, L"data\\app.so");
    EXPECT_TRUE(project.entry_point.empty());
    EXPECT_TRUE(project.entry_point_arguments.empty());
}

TEST(ParseEnginePort, AcceptsOnlyADecimalPort)
{
    const struct {
        const wchar_t *text;
        std::optional<uint16_t> expected;
    } cases[] = {
        {L"1", 1},       {L"8080", 8080}, {L"65535", 65535}, {L"", std::nullopt},  {L"0", std::nullopt},
        {L"65536", std::nullopt}, {L"99999", std::nullopt}, {L"-1", std::nullopt}, {L"80 ", std::nullopt},
        {L"0x50", std::nullopt},  {L"000080", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseEnginePort(c.text), c.expected) << c.text;
}

// COM is given back only when this object took it: a thread already in the
// other apartment keeps its own initialisation, which a stray CoUninitialize
// would end.
TEST(ComApartment, UninitialisesOnlyAfterItsOwnInitialisationSucceeded)
{
    // Each case on a fresh thread, so COM starts uninitialised.
    const auto onNewThread = [](auto body) { std::thread(body).join(); };

    onNewThread([] {
        {
            const ComApartment apartment;
            EXPECT_TRUE(apartment.initialized());
        }
        // Uninitialised again: the thread may now join the other apartment.
        const HRESULT next = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(next, S_OK);
        if (SUCCEEDED(next))
            CoUninitialize();
    });

    onNewThread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        {
            const ComApartment apartment; // RPC_E_CHANGED_MODE
            EXPECT_FALSE(apartment.initialized());
        }
        // The thread's own initialisation is still there: a further one is
        // only counted (S_FALSE), not new (S_OK).
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        CoUninitialize();
        CoUninitialize();
    });
}
