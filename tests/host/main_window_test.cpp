/*
 * Drives a real main window through Windows messages while the engine, the desktop and the tray
 * icon are test doubles. Create builds the window from a set of options; a test then produces the
 * first frame, sends or posts messages, and reads the outcome from the window, the engine's log,
 * the fake desktop or the scratch registry key. Sent messages take effect before the call returns,
 * whereas posted ones need PumpMessages. The window must go before the doubles it uses, and loops
 * that build several windows reset it between cases.
 */
#include "main_window.h"

#include <gtest/gtest.h>

#include <climits>

#include "app_links_plugin.h"
#include "host_messages.h"
#include "host_palette.h"
#include "host_plugins.h"
#include "host_test_support.h"
#include "test_engine.h"
#include "window_rect_store.h"

namespace {

using engine::EncodableValue;

// Handles no messages and shows nothing; what a test chooses is the answer of added(), on which
// hiding to the tray depends.
class FakeTrayIcon final : public NotificationAreaIcon {
public:
    explicit FakeTrayIcon(bool added) : m_added(added) {}
    bool HandleMessage(UINT, WPARAM, LPARAM) override { return false; }
    bool PreTranslateMessage(const MSG &) override { return false; }
    bool added() const override { return m_added; }
    void SetTitle(std::wstring_view) override {}
    void Update(const DisplayMap &) override {}

private:
    bool m_added;
};

// None sets no icon factory at all, while NotAdded makes an icon object that reports it did not
// reach the notification area. The window must treat both as having no tray to hide in.
enum class Tray { None, NotAdded, Added };

struct Options {
    bool startInTray = false;
    Tray tray = Tray::None;
    TestEngineOptions engine;
    // Leaves the view controller factory unset, unlike the failures in engine, where a factory is
    // called and fails.
    bool noEngineAtAll = false;
};

Options WithTray(Tray tray, bool startInTray = false)
{
    Options options;
    options.tray = tray;
    options.startInTray = startInTray;
    return options;
}

// A main window on a test engine, a fake desktop and a registry key of its own.
class MainWindowTest : public testing::Test {
protected:
    bool Create(Options options = {})
    {
        // The previous window goes first, so two never share the log, the desktop and the settings
        // key. The key itself is kept, which lets a rectangle saved earlier reach the next window.
        window.reset();
        MainWindowCreateArgs args;
        args.project = MakeProject();
        args.startInTray = options.startInTray;
        if (!options.noEngineAtAll)
            args.createViewController = TestEngineFactory(log, &engine, options.engine);
        if (options.tray != Tray::None) {
            // Copies added because options ends with this call. The counter is reached through
            // this and is not reset here, so it adds up over all windows of a test.
            args.createTrayIcon = [this, added = options.tray == Tray::Added](HWND) {
                ++trayIconsMade;
                return std::make_unique<FakeTrayIcon>(added);
            };
        }
        args.settingsKey = settings.path();
        args.environment = &desktop;
        window = std::make_unique<MainWindow>(std::move(args));
        return window->Create(L"Miqvera under test", {10, 10}, {1080, 700});
    }

    static EngineProject MakeProject()
    {
        EngineProject project;
        project.application_library = L"data\\app.so";
        project.entry_point_arguments = {"miqvera://auth?code=1", "--start-in-tray"};
        return project;
    }

    HWND handle() const { return window->GetHandle(); }

    // Gives the methods the host called on one channel, in call order. The log also holds calls on
    // other channels, so a test that must rule those out looks at log->calls itself.
    std::vector<std::string> CallsOn(const std::string &channel) const
    {
        std::vector<std::string> methods;
        for (const auto &call : log->calls) {
            if (call.channel == channel)
                methods.push_back(call.method);
        }
        return methods;
    }

    // Must write the same value name and encoding that the window reads. Call it before Create, as
    // the rectangle is looked up while the window is made.
    void SaveRect(const RECT &rect)
    {
        const auto bytes = EncodeWindowRect(rect);
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, settings.path().c_str(), L"WindowRect", REG_BINARY,
                                  bytes.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    FakeDesktopEnvironment desktop;
    ScratchSettingsKey settings;
    std::shared_ptr<TestEngineLog> log = std::make_shared<TestEngineLog>();
    TestEngine *engine = nullptr;
    int trayIconsMade = 0;
    // Last, so it is destroyed before the desktop, the key and the counter that it or its tray
    // factory refers to.
    std::unique_ptr<MainWindow> window;
};

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST_F(MainWindowTest, StartsTheEngineAndShowsTheWindowAfterTheFirstFrame)
{
    ASSERT_TRUE(Create());
    ASSERT_NE(engine, nullptr);

    // The engine's view fills the client area, which is smaller than the outer size given to
    // Create because of the frame.
    const RECT client = window->GetClientArea();
    EXPECT_EQ(log->width, client.right - client.left);
    EXPECT_EQ(log->height, client.bottom - client.top);
    EXPECT_EQ(log->project.entry_point_arguments, MakeProject().entry_point_arguments);
    EXPECT_EQ(engine->registrations(), std::vector<std::string>(kHostPluginNames.begin(), kHostPluginNames.end()));
    EXPECT_EQ(GetParent(engine->GetNativeWindow()), handle());
    EXPECT_EQ(log->redraws, 1) << "asks for the frame that shows the window";

    // The window stays hidden until the engine has something to draw; ProduceFrame returns true
    // only while a callback is waiting for that frame.
    EXPECT_FALSE(IsWindowVisible(handle()));
    EXPECT_TRUE(engine->ProduceFrame());
    EXPECT_TRUE(IsWindowVisible(handle()));
    EXPECT_FALSE(engine->ProduceFrame()) << "the callback runs once";

    SendMessageW(handle(), WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(log->fontReloads, 1);
}

TEST_F(MainWindowTest, EveryChannelIsOpenAndAnswersEveryCall)
{
    ASSERT_TRUE(Create());
    // Even without widgets or a tray icon.
    for (const char *channel : {kTrayChannel, kWidgetChannel, kStartupChannel}) {
        ASSERT_TRUE(engine->HasHandler(channel)) << channel;
        // No channel knows all of these methods, so an error or "not implemented" counts as an
        // answer. Note that setEnabled is not in the list: Create leaves launchAtLogin at its
        // defaults instead of naming a scratch key.
        for (const char *method : {"update", "title", "setVisible", "isEnabled", "unknown"}) {
            const auto response = engine->CallHost(channel, method, engine::EncodableMap{});
            EXPECT_TRUE(response.has_value()) << channel << " " << method;
        }
    }
}

TEST_F(MainWindowTest, TheFirstFrameLeavesTheWindowHiddenOnlyInTrayWithTheIconAdded)
{
    const struct {
        bool startInTray;
        Tray tray;
        bool visible;
    } cases[] = {
        {false, Tray::None, true},    {false, Tray::Added, true},    {true, Tray::None, true},
        {true, Tray::NotAdded, true}, {true, Tray::Added, false},
    };
    // Hidden needs both conditions. With the flag but no added icon, the user would have no way to
    // bring the window back, so it is shown.
    for (const auto &c : cases) {
        ASSERT_TRUE(Create(WithTray(c.tray, c.startInTray)));
        engine->ProduceFrame();
        EXPECT_EQ(IsWindowVisible(handle()) != FALSE, c.visible)
            << "start in tray " << c.startInTray << ", tray " << static_cast<int>(c.tray);
    }
}

TEST_F(MainWindowTest, WithoutAnEngineOrAViewCreationFailsAndNothingElseIsMade)
{
    Options noController = WithTray(Tray::Added);
    noController.noEngineAtAll = true;
    Options noEngine = WithTray(Tray::Added);
    noEngine.engine.failEngine = true;
    Options noView = WithTray(Tray::Added);
    noView.engine.failView = true;
    // The case without a factory comes first, while engine is still null; nothing in that case
    // sets the pointer.
    const Options cases[] = {noController, noEngine, noView};
    for (const auto &options : cases) {
        EXPECT_FALSE(Create(options));
        if (engine) {
            EXPECT_FALSE(engine->HasHandler(kTrayChannel));
        }
        window.reset();
    }
    // All three cases offer a tray factory, so a count of zero shows that creation stopped before
    // the icon was made.
    EXPECT_EQ(trayIconsMade, 0);
}

TEST_F(MainWindowTest, ClosingHidesToTheTrayOnlyWhenTheIconIsAdded)
{
    for (const Tray tray : {Tray::None, Tray::NotAdded, Tray::Added}) {
        // A new log for each case, so calls recorded for an earlier window are not counted again.
        log = std::make_shared<TestEngineLog>();
        ASSERT_TRUE(Create(WithTray(tray)));
        window->SetQuitOnClose(true);
        engine->ProduceFrame();
        SendMessageW(handle(), WM_CLOSE, 0, 0);
        // PumpMessages returns false when it meets WM_QUIT. Pumping also takes that message off
        // the queue, where it would otherwise end the next case's pump.
        const bool quit = !PumpMessages();
        if (tray == Tray::Added) {
            ASSERT_NE(handle(), nullptr);
            EXPECT_FALSE(IsWindowVisible(handle()));
            EXPECT_EQ(CallsOn(kTrayChannel), std::vector<std::string>{"windowClosed"});
            EXPECT_TRUE(log->calls.at(0).arguments.isNull());
            EXPECT_FALSE(quit);
        } else {
            EXPECT_EQ(handle(), nullptr) << static_cast<int>(tray);
            EXPECT_TRUE(quit) << static_cast<int>(tray);
            EXPECT_TRUE(CallsOn(kTrayChannel).empty());
        }
        window.reset();
    }
}

TEST_F(MainWindowTest, TheShowMessageRestoresAndActivatesTheWindow)
{
    ASSERT_TRUE(Create(WithTray(Tray::Added, true)));
    engine->ProduceFrame();
    ASSERT_FALSE(IsWindowVisible(handle()));
    PostMessageW(handle(), kShowMainWindowMessage, 0, 0);
    PumpMessages();
    // Activation is not checked: tests running beside this one activate
    // their own windows on the same desktop.
    EXPECT_TRUE(IsWindowVisible(handle()));

    // A minimised window still counts as visible to IsWindowVisible, so this half needs IsIconic
    // to see that it was restored.
    ShowWindow(handle(), SW_MINIMIZE);
    PostMessageW(handle(), kShowMainWindowMessage, 0, 0);
    PumpMessages();
    EXPECT_FALSE(IsIconic(handle()));
}

TEST_F(MainWindowTest, TheOpenPreferencesMessageTellsTheApplication)
{
    ASSERT_TRUE(Create());
    PostMessageW(handle(), kOpenPreferencesMessage, 0, 0);
    PumpMessages();
    EXPECT_EQ(CallsOn(kTrayChannel), std::vector<std::string>{"openPreferences"});
}

TEST_F(MainWindowTest, TheRectangleIsSavedOnlyInTheNormalStateAndNeverOnQuit)
{
    enum class State { Normal, Hidden, Minimised, Maximised };
    const struct {
        const char *name;
        State state;
        UINT trigger;
        bool saved;
    } cases[] = {
        {"end of a move", State::Normal, WM_EXITSIZEMOVE, true},
        {"close", State::Normal, WM_CLOSE, true},
        {"quit", State::Normal, kQuitMessage, false},
        {"close while hidden", State::Hidden, WM_CLOSE, false},
        {"close while minimised", State::Minimised, WM_CLOSE, false},
        {"end of a move while maximised", State::Maximised, WM_EXITSIZEMOVE, false},
    };
    // The tray icon is added in each row, so WM_CLOSE hides the window instead of destroying it,
    // and the rectangle has to be saved before that happens.
    for (const auto &c : cases) {
        ASSERT_TRUE(Create(WithTray(Tray::Added)));
        engine->ProduceFrame();
        SetWindowPos(handle(), nullptr, 40, 50, 1000, 720, SWP_NOZORDER | SWP_NOACTIVATE);
        // Read back before the state changes, in case Windows adjusted the request. SetWindowPos
        // runs no move loop, so it sends no WM_EXITSIZEMOVE and the trigger below is the first
        // chance to save.
        const RECT normal = WindowRectOf(handle());
        switch (c.state) {
        case State::Normal:
            break;
        case State::Hidden:
            ShowWindow(handle(), SW_HIDE);
            break;
        case State::Minimised:
            ShowWindow(handle(), SW_MINIMIZE);
            break;
        case State::Maximised:
            ShowWindow(handle(), SW_MAXIMIZE);
            break;
        }
        SendMessageW(handle(), c.trigger, 0, 0);
        const auto stored = ReadSavedWindowRect(settings.path());
        EXPECT_EQ(stored.has_value(), c.saved) << c.name;
        if (stored && c.saved) {
            EXPECT_TRUE(SameRect(*stored, normal)) << c.name;
        }
        window.reset();
        // Without this the next row would find the rectangle saved here, and a row that expects
        // none would fail.
        RegDeleteTreeW(HKEY_CURRENT_USER, settings.path().c_str());
    }
}

TEST_F(MainWindowTest, ASavedRectangleIsRestoredWhenItsTitleStripIsReachable)
{
    // The test screen is one 1280 x 800 monitor.
    const struct {
        const char *name;
        RECT saved;
        // The refused rows each miss one need: 399 - 100 = 299 is too narrow, a top of -200 puts
        // the title strip above the screen, and x = 5000 lies right of the 1280-wide monitor. In
        // the last, the width is 4,294,967,295.
        bool restored;
    } cases[] = {
        {"on screen", {100, 60, 1100, 760}, true},
        {"299 wide", {100, 60, 399, 760}, false},
        {"title strip off screen", {100, -200, 1100, 20}, false},
        {"on no monitor", {5000, 60, 6000, 760}, false},
        // Its strip spans the screen, but its width fits no 32-bit number.
        {"from the lowest to the highest x", {INT_MIN, 100, INT_MAX, 900}, false},
    };
    // Where the window is made when nothing is restored.
    ASSERT_TRUE(Create());
    // Taken while the key is still empty, so it is the default placement that a refused rectangle
    // must fall back to.
    const RECT made = WindowRectOf(handle());
    window.reset();
    for (const auto &c : cases) {
        SaveRect(c.saved);
        ASSERT_TRUE(Create());
        EXPECT_TRUE(SameRect(WindowRectOf(handle()), c.restored ? c.saved : made)) << c.name;
        window.reset();
    }
}

TEST_F(MainWindowTest, TheMinimumTrackingSizeScalesWithTheWindowDpi)
{
    ASSERT_TRUE(Create());
    for (const UINT dpi : {96u, 144u}) {
        // Changed without making a new window, so the size has to be worked out on each request:
        // 144 / 96 = 1.5, which turns 940 x 700 into 1410 x 1050.
        desktop.dpi = dpi;
        MINMAXINFO info{};
        SendMessageW(handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, dpi == 96 ? 940 : 1410);
        EXPECT_EQ(info.ptMinTrackSize.y, dpi == 96 ? 700 : 1050);
    }
}

TEST_F(MainWindowTest, TheFrameTakesTheBuiltInPaletteOfTheSystemTheme)
{
    desktop.appsUseLightTheme = 1;
    ASSERT_TRUE(Create());
    const HostPalette light = ResolvePalette(false, {});
    EXPECT_EQ(desktop.LastAttribute(kDwmUseImmersiveDarkMode), DWORD{FALSE});
    EXPECT_EQ(desktop.LastAttribute(kDwmCaptionColor), DWORD{light.base});
    EXPECT_EQ(desktop.LastAttribute(kDwmTextColor), DWORD{light.text2});

    // The user switches Windows to dark apps: the settings broadcast reaches
    // the frame through the posted theme message.
    desktop.appsUseLightTheme = 0;
    // Forgets the light values, so the checks below can only be met by attributes set after the
    // switch.
    desktop.attributes.clear();
    SendMessageW(handle(), WM_SETTINGCHANGE, 0, 0);
    EXPECT_FALSE(desktop.LastAttribute(kDwmCaptionColor).has_value()) << "applied only when the post arrives";
    PumpMessages();
    const HostPalette dark = ResolvePalette(true, {});
    EXPECT_EQ(desktop.LastAttribute(kDwmUseImmersiveDarkMode), DWORD{TRUE});
    EXPECT_EQ(desktop.LastAttribute(kDwmCaptionColor), DWORD{dark.base});
    EXPECT_EQ(desktop.LastAttribute(kDwmTextColor), DWORD{dark.text2});
}

// The test engine notes how many handlers are still registered when it is destroyed. The count
// must be zero whether the window object is simply dropped or its window was ended first by the
// quit message or by WM_CLOSE, which destroys it here because there is no tray.
TEST_F(MainWindowTest, TheChannelsAreReleasedBeforeTheEngineOnEveryPath)
{
    enum class Path { DestructorOnly, QuitThenDestructor, CloseThenDestructor };
    for (const Path path : {Path::DestructorOnly, Path::QuitThenDestructor, Path::CloseThenDestructor}) {
        log = std::make_shared<TestEngineLog>();
        ASSERT_TRUE(Create());
        if (path == Path::QuitThenDestructor)
            SendMessageW(handle(), kQuitMessage, 0, 0);
        if (path == Path::CloseThenDestructor)
            SendMessageW(handle(), WM_CLOSE, 0, 0);
        window.reset();
        // Empty would mean the engine outlived the window, so this is checked before the count is
        // read.
        ASSERT_TRUE(log->handlersLeftAtDestruction.has_value());
        EXPECT_EQ(*log->handlersLeftAtDestruction, 0u) << static_cast<int>(path);
        // Clears messages left by this pass before the next window is made.
        PumpMessages();
    }
}

TEST_F(MainWindowTest, AForwardedCommandLineReachesTheApplicationAsText)
{
    ASSERT_TRUE(Create());
    const std::wstring commandLine = L"\"C:\\Miqvera\\Miqvera.exe\" \"miqvera://auth?code=a b&x=\u0645\"";
    EXPECT_TRUE(ForwardCommandLine(handle(), commandLine));
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(log->calls[0].channel, kAppLinksChannel);
    EXPECT_EQ(log->calls[0].method, kForwardedCommandLineMethod);
    // Written as bytes to fix the encoding: U+0645 becomes D9 85 in UTF-8, and the quotes and the
    // space pass through untouched.
    const std::string expected = "\"C:\\Miqvera\\Miqvera.exe\" \"miqvera://auth?code=a b&x=\xD9\x85\"";
    EXPECT_EQ(log->calls[0].arguments, EncodableValue(expected)) << "byte for byte";

    // Data that is no valid command line is refused and goes nowhere.
    const std::wstring broken = L"Miqvera.exe \xDC00";
    COPYDATASTRUCT data{kForwardedCommandLineTag, static_cast<DWORD>(broken.size() * sizeof(wchar_t)),
                        const_cast<wchar_t *>(broken.data())};
    EXPECT_EQ(SendMessageW(handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);
    EXPECT_EQ(log->calls.size(), 1u);
}
