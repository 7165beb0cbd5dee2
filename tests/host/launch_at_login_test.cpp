// The sign-in switch, through the startup channel and directly, on a Run key
// of the test's own and executable paths no test folder has.

#include "launch_at_login.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "channel_replies.h"
#include "host_test_support.h"
#include "main_window.h"
#include "test_engine.h"

namespace {

using engine::EncodableMap;
using engine::EncodableValue;

// Fixed here rather than read from the running test, so the sizes below hold on whichever machine
// runs them: 36 characters, hence a 54-character command.
const std::wstring kExecutable = L"C:\\Program Files\\Miqvera\\Miqvera.exe";

// Spells the expected command out by hand, so the tests don't lean on the code they check. It adds
// 18 characters to the path: two quotes, a space and the 15-character flag.
std::wstring CommandFor(const std::wstring &path) { return L"\"" + path + L"\" --start-in-tray"; }

// A path of exactly `length` characters.
std::wstring PathOfLength(size_t length)
{
    const std::wstring folder = L"C:\\";
    const std::wstring name = L".exe";
    // The padding is what remains after 3 characters of folder and 4 of extension: 242 gives 235
    // letters. A length under 7 would wrap the unsigned subtraction and ask for a huge string.
    return folder + std::wstring(length - folder.size() - name.size(), L'p') + name;
}

ModulePathReader ReaderOf(const std::wstring &path)
{
    // Captures the path by value, because callers pass temporaries such as PathOfLength(242) and
    // the reader runs after they are gone.
    return [path](wchar_t *buffer, DWORD capacity) {
        return FakeDesktopEnvironment::CopyAsModuleName(path, buffer, capacity);
    };
}

// What a Run value holds before a step: nothing, text, or other bytes.
struct Stored {
    DWORD type = REG_NONE; // REG_NONE: no value
    std::vector<BYTE> bytes;
};

Stored Nothing() { return {}; }

Stored Text(const std::wstring &text)
{
    const auto *begin = reinterpret_cast<const BYTE *>(text.c_str());
    // The size is in bytes and counts the terminator: a 54-character command becomes 55 * 2 = 110
    // bytes.
    return {REG_SZ, std::vector<BYTE>(begin, begin + (text.size() + 1) * sizeof(wchar_t))};
}

// The main window on a test engine with the sign-in switch on a scratch key.
class StartupChannelTest : public testing::Test {
protected:
    void SetUp() override
    {
        MainWindowCreateArgs args;
        args.createViewController = TestEngineFactory(log, &engine);
        args.settingsKey = settings.path();
        args.environment = &desktop;
        // Reads the member through this at call time, so a test can assign executable after the
        // window exists and the next channel call sees the new path.
        args.launchAtLogin.readModulePath = [this](wchar_t *buffer, DWORD capacity) {
            return FakeDesktopEnvironment::CopyAsModuleName(executable, buffer, capacity);
        };
        // Points the switch at a scratch key, which keeps the tests from touching the account's
        // own sign-in programs.
        args.launchAtLogin.runKey = runKey.path();
        window = std::make_unique<MainWindow>(std::move(args));
        ASSERT_TRUE(window->Create(L"Miqvera startup under test", {10, 10}, {1080, 700}));
    }

    void Store(const Stored &stored)
    {
        // Deleting first clears what the previous row left, and the result is ignored since the
        // value may be absent. For Nothing() this is the whole step.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey.path().c_str(), kLaunchAtLoginValueName);
        if (stored.type == REG_NONE)
            return;
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, runKey.path().c_str(), kLaunchAtLoginValueName, stored.type,
                                  stored.bytes.data(), static_cast<DWORD>(stored.bytes.size())),
                  ERROR_SUCCESS);
    }

    // The value's text, or nothing when there is no REG_SZ value.
    std::optional<std::wstring> Read() const
    {
        wchar_t text[1024] = {};
        DWORD size = sizeof(text);
        if (RegGetValueW(HKEY_CURRENT_USER, runKey.path().c_str(), kLaunchAtLoginValueName, RRF_RT_REG_SZ, nullptr,
                         text, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring(text);
    }

    FakeDesktopEnvironment desktop;
    ScratchSettingsKey settings;
    ScratchSettingsKey runKey;
    std::wstring executable = kExecutable;
    std::shared_ptr<TestEngineLog> log = std::make_shared<TestEngineLog>();
    TestEngine *engine = nullptr;
    // Declared last so that it is destroyed first: the window was given a pointer to desktop and a
    // reader that uses executable.
    std::unique_ptr<MainWindow> window;
};

} // namespace

// Each row stores a value, makes one call on the startup channel and checks the reply, then the
// registry. The match is expected to be exact, letter case included; an unreadable value is an
// error rather than "off", and a refused call writes nothing.
TEST_F(StartupChannelTest, TheSwitchIsOnOnlyForThisExecutablesExactCommand)
{
    const std::wstring command = CommandFor(kExecutable);
    const std::wstring unchanged = L"(unchanged)";
    const struct {
        const char *name;
        Stored before;
        const char *method;
        EncodableValue arguments;
        ExpectedReply reply;
        // What the value holds after the call; "(unchanged)" for what was
        // stored, empty text for no value.
        std::wstring after;
    } cases[] = {
        {"no value", Nothing(), "isEnabled", EncodableValue(), Success(false), L""},
        {"the exact command", Text(command), "isEnabled", EncodableValue(), Success(true), unchanged},
        {"any argument is not read", Text(command), "isEnabled", EncodableValue(EncodableMap{{"x", 1}}),
         Success(true), unchanged},
        {"other letter case", Text(CommandFor(L"C:\\PROGRAM FILES\\Miqvera\\Miqvera.exe")), "isEnabled",
         EncodableValue(), Success(false), unchanged},
        {"no flag", Text(L"\"" + kExecutable + L"\""), "isEnabled", EncodableValue(), Success(false), unchanged},
        {"another copy", Text(CommandFor(L"D:\\Miqvera\\Miqvera.exe")), "isEnabled", EncodableValue(), Success(false),
         unchanged},
        {"not a string", {REG_DWORD, {1, 0, 0, 0}}, "isEnabled", EncodableValue(),
         Failure("startup_registry", "Could not read Windows sign-in setting (error 1630)"), unchanged},
        {"an odd size", {REG_SZ, {'a', 0, 'b'}}, "isEnabled", EncodableValue(),
         Failure("startup_registry", "Could not read Windows sign-in setting (error 13)"), unchanged},
        {"turning on rewrites another copy's value", Text(CommandFor(L"C:\\PROGRAM FILES\\Miqvera\\Miqvera.exe")),
         "setEnabled", EncodableValue(EncodableMap{{"enabled", true}}), Success(), command},
        {"turning on with no value", Nothing(), "setEnabled", EncodableValue(EncodableMap{{"enabled", true}}),
         Success(), command},
        {"turning off", Text(command), "setEnabled", EncodableValue(EncodableMap{{"enabled", false}}), Success(),
         L""},
        {"turning off with no value", Nothing(), "setEnabled", EncodableValue(EncodableMap{{"enabled", false}}),
         Success(), L""},
        {"no argument", Text(command), "setEnabled", EncodableValue(),
         Failure("bad_args", "Expected an enabled boolean"), unchanged},
        {"enabled as a number", Nothing(), "setEnabled", EncodableValue(EncodableMap{{"enabled", 1}}),
         Failure("bad_args", "Expected an enabled boolean"), L""},
        {"unknown method", Text(command), "toggle", EncodableValue(EncodableMap{{"enabled", true}}), NotImplemented(),
         unchanged},
    };
    for (const auto &c : cases) {
        Store(c.before);
        ExpectReply(engine->CallHost(kStartupChannel, c.method, c.arguments), c.reply, c.name);
        if (c.after == unchanged) {
            // Room for 64 characters, or 128 bytes. The longest row needs 110; a longer value
            // would make the read fail with ERROR_MORE_DATA.
            wchar_t bytes[64] = {};
            DWORD size = sizeof(bytes);
            DWORD type = REG_NONE;
            ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, runKey.path().c_str(), kLaunchAtLoginValueName,
                                   RRF_RT_ANY | RRF_NOEXPAND, &type, bytes, &size),
                      ERROR_SUCCESS)
                << c.name;
            EXPECT_EQ(type, c.before.type) << c.name;
        } else if (c.after.empty()) {
            EXPECT_EQ(Read(), std::nullopt) << c.name;
        } else {
            EXPECT_EQ(Read(), c.after) << c.name;
        }
    }
}

// Error 206 is ERROR_FILENAME_EXCED_RANGE. The length matters only where the command is needed: to
// write it, or to compare it with a stored value. Reading with no value and turning off succeed
// without it.
TEST_F(StartupChannelTest, AnExecutablePathTooLongForTheCommandFailsWith206ButTurningOffWorks)
{
    // 243 + 18 = 261, one more than the command may hold.
    executable = PathOfLength(243);
    const EncodableValue on(EncodableMap{{"enabled", true}});
    const EncodableValue off(EncodableMap{{"enabled", false}});

    Store(Nothing());
    ExpectReply(engine->CallHost(kStartupChannel, "setEnabled", on),
                Failure("startup_registry", "Could not change Windows sign-in setting (error 206)"), "on");
    EXPECT_EQ(Read(), std::nullopt) << "nothing written";
    ExpectReply(engine->CallHost(kStartupChannel, "isEnabled"), Success(false), "read without a value");

    // Written directly, because the switch refuses to write anything while the executable's path
    // is too long.
    Store(Text(CommandFor(kExecutable)));
    ExpectReply(engine->CallHost(kStartupChannel, "isEnabled"),
                Failure("startup_registry", "Could not read Windows sign-in setting (error 206)"),
                "read with a value");
    ExpectReply(engine->CallHost(kStartupChannel, "setEnabled", off), Success(), "off");
    EXPECT_EQ(Read(), std::nullopt);

    // One character less fills the command's 260 exactly.
    executable = PathOfLength(242);
    ExpectReply(engine->CallHost(kStartupChannel, "setEnabled", on), Success(), "242 characters");
    ASSERT_EQ(Read(), CommandFor(executable));
    EXPECT_EQ(Read()->size(), kMaxLaunchCommandLength);
    ExpectReply(engine->CallHost(kStartupChannel, "isEnabled"), Success(true), "242 characters read");
}

// Calls the command builder with injected readers and no window. A failing row expects an empty
// command, and an error from the reader itself is passed on as it is.
TEST(LaunchAtLoginCommand, LongPathsAreReadWholeAndRefusedWhenTheCommandWouldNotFit)
{
    const struct {
        const char *name;
        ModulePathReader reader;
        LONG error;
        // Empty on failure. A path of 260 characters would need a command of 278, so it is refused
        // although the path itself was read whole.
        std::wstring command;
    } cases[] = {
        {"short", ReaderOf(kExecutable), ERROR_SUCCESS, CommandFor(kExecutable)},
        {"242 characters", ReaderOf(PathOfLength(242)), ERROR_SUCCESS, CommandFor(PathOfLength(242))},
        {"260 characters", ReaderOf(PathOfLength(260)), ERROR_FILENAME_EXCED_RANGE, L""},
        {"beyond the longest path", ReaderOf(PathOfLength(40000)), ERROR_FILENAME_EXCED_RANGE, L""},
        {"the read fails",
         [](wchar_t *, DWORD) -> DWORD {
             SetLastError(ERROR_ACCESS_DENIED);
             return 0;
         },
         ERROR_ACCESS_DENIED, L""},
    };
    for (const auto &c : cases) {
        const LaunchCommand made = LaunchAtLoginCommand({c.reader, L"Software\\unused"});
        EXPECT_EQ(made.error, c.error) << c.name;
        EXPECT_EQ(made.command, c.command) << c.name;
    }
}

// Uses the default arguments, so it reads the path of the running test program. It passes only
// while that path has at most 242 characters; at 243 the command would exceed 260 and the error
// would be 206.
TEST(LaunchAtLoginCommand, TheRealOneQuotesThisExecutable)
{
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    const LaunchCommand made = LaunchAtLoginCommand();
    EXPECT_EQ(made.error, ERROR_SUCCESS);
    EXPECT_EQ(made.command, CommandFor(path));
}
