// The executable as the user meets it: started without an engine, and started
// a second time while a first instance runs. These tests take the real
// single-instance mutex and window title, so ctest runs them one at a time
// with everything else that does.

#include <gtest/gtest.h>

#include <string>

#include "app_links_plugin.h"
#include "host_startup.h"
#include "host_test_support.h"
#include "loopback_engine.h"
#include "main_window.h"
#include "test_engine.h"
#include "text_conversion.h"

namespace {

std::wstring ExecutablePath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + MIQVERA_EXE_NAME;
}

// Runs the host with a command line, serving this thread's windows while it
// runs (a second instance sends to them); its exit code.
DWORD RunHost(const std::wstring &arguments, const wchar_t *enginePort = nullptr, const wchar_t *secret = nullptr)
{
    std::wstring commandLine = L"\"" + ExecutablePath() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    SetEnvironmentVariableW(kEnginePortVariable, enginePort);
    SetEnvironmentVariableW(kEngineSecretVariable, secret);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableW(kEnginePortVariable, nullptr);
    SetEnvironmentVariableW(kEngineSecretVariable, nullptr);
    if (!started)
        return 0xFFFFFFFF;
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 60000, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1)
            break;
        PumpMessages();
    }
    PumpMessages(); // what it posted before it ended
    DWORD exitCode = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}

// A first instance inside the test: it holds the mutex and shows the main
// window under the title a second instance looks for.
class RunningInstance {
public:
    RunningInstance() : m_lock(kSingleInstanceMutexName)
    {
        MainWindowCreateArgs args;
        args.createViewController = TestEngineFactory(log, &engine);
        args.settingsKey = m_settings.path();
        args.environment = &m_desktop;
        window = std::make_unique<MainWindow>(std::move(args));
        created = window->Create(kMainWindowTitle, {10, 10}, {1080, 700});
    }

    std::shared_ptr<TestEngineLog> log = std::make_shared<TestEngineLog>();
    TestEngine *engine = nullptr;
    std::unique_ptr<MainWindow> window;
    bool created = false;

private:
    SingleInstanceLock m_lock;
    FakeDesktopEnvironment m_desktop;
    ScratchSettingsKey m_settings;
};

} // namespace

TEST(HostExecutable, ExitsWithOneWhenNoEngineCanBeStarted)
{
    // No runner: without a port, with a port nobody listens on, with a
    // malformed port.
    const wchar_t kSecret[] = L"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    const struct {
        const wchar_t *port;
        const wchar_t *secret;
    } cases[] = {
        {nullptr, kSecret},
        {L"1", kSecret},
        {L"http://127.0.0.1:80", kSecret},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RunHost(L"", c.port, c.secret), 1u)
            << (c.port ? Utf16ToUtf8(c.port) : "unset") << ", " << (c.secret ? Utf16ToUtf8(c.secret) : "unset");
    }
}

TEST(HostExecutable, ASecondStartHandsItsCommandLineOverAndExits)
{
    RunningInstance first;
    ASSERT_TRUE(first.created);
    ASSERT_FALSE(IsWindowVisible(first.window->GetHandle()));

    const std::wstring arguments = L"\"miqvera://login-callback?code=a b&state=\u0645\" --flag";
    EXPECT_EQ(RunHost(arguments), 0u);

    ASSERT_EQ(first.log->calls.size(), 1u);
    EXPECT_EQ(first.log->calls[0].channel, kAppLinksChannel);
    const std::wstring sent = L"\"" + ExecutablePath() + L"\" " + arguments;
    EXPECT_EQ(first.log->calls[0].arguments, engine::EncodableValue(Utf16ToUtf8(sent.c_str())))
        << "the command line arrives byte for byte";
    EXPECT_TRUE(IsWindowVisible(first.window->GetHandle())) << "and the window comes forward";
}

TEST(HostExecutable, ASecondStartForTheTrayExitsSilently)
{
    RunningInstance first;
    ASSERT_TRUE(first.created);
    EXPECT_EQ(RunHost(L"--start-in-tray miqvera://x"), 0u);
    EXPECT_TRUE(first.log->calls.empty());
    EXPECT_FALSE(IsWindowVisible(first.window->GetHandle()));
}
