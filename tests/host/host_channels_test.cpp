// The tray and widget channels as the application drives them, through the
// main window's handlers, with recording widgets and tray icon.

#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "channel_replies.h"
#include "host_palette.h"
#include "host_test_support.h"
#include "main_window.h"
#include "test_engine.h"

namespace {

using engine::EncodableMap;
using engine::EncodableValue;

using Note = std::function<void(std::wstring)>;

// Each entry starts with a space, so the result can follow a word directly and an empty map adds
// nothing. Entries come in the map's own order, which the expected texts in the tests rely on.
std::wstring Describe(const DisplayMap &map)
{
    std::wstring text;
    for (const auto &[key, value] : map)
        text += L" " + key + L"=" + value;
    return text;
}

// Stands in for the tray icon: it claims to be added, leaves all messages to the window, and
// writes down the titles and maps it is given.
class RecordingTray final : public NotificationAreaIcon {
public:
    explicit RecordingTray(Note note) : m_note(std::move(note)) {}
    bool HandleMessage(UINT, WPARAM, LPARAM) override { return false; }
    bool PreTranslateMessage(const MSG &) override { return false; }
    bool added() const override { return true; }
    void SetTitle(std::wstring_view text) override { m_note(L"tray title " + std::wstring(text)); }
    void Update(const DisplayMap &map) override { m_note(L"tray update" + Describe(map)); }

private:
    Note m_note;
};

// Stands in for a desktop widget. Calls that change it become one line of text starting with its
// id, while visibility is also kept, so that a later isVisible call has a true answer.
class RecordingWidget final : public DesktopWidget {
public:
    // The wide id is built from m_id and not from the parameter, so m_id has to stay declared
    // before m_wideId. Copying char by char suits the plain ASCII ids used here.
    RecordingWidget(std::string_view id, Note note) : m_id(id), m_wideId(m_id.begin(), m_id.end()), m_note(std::move(note)) {}

    const std::string &id() const override { return m_id; }
    void SetEventCallback(WidgetEventCallback callback) override { m_callback = std::move(callback); }
    void SetVisible(bool visible) override
    {
        m_visible = visible;
        m_note(m_wideId + L" visible " + std::to_wstring(visible));
    }
    bool IsVisible() const override { return m_visible; }
    void SetAlwaysOnTop(bool onTop) override { m_note(m_wideId + L" on top " + std::to_wstring(onTop)); }
    void SetLocked(bool locked) override { m_note(m_wideId + L" locked " + std::to_wstring(locked)); }
    void SetStyle(WidgetStyle style) override
    {
        // The style is noted by name, so a test reads "glass" or "sky" and not the enumerator's
        // number.
        const std::string_view name = WidgetStyleName(style);
        m_note(m_wideId + L" style " + std::wstring(name.begin(), name.end()));
    }
    void ResetPosition() override { m_note(m_wideId + L" reset"); }
    void Update(const DisplayMap &map) override { m_note(m_wideId + L" update" + Describe(map)); }

    // Plays the user's action on a widget by calling the callback the window has set, so the
    // window must exist and have set it first.
    void Raise(const std::string &event, const std::string &key, const WidgetEventValue &value)
    {
        m_callback(m_id, event, key, value);
    }

private:
    std::string m_id;
    std::wstring m_wideId;
    Note m_note;
    WidgetEventCallback m_callback;
    bool m_visible = false;
};

// The main window on a test engine with a recording tray icon and five
// recording widgets; every call they take is noted in order, with the
// number of frame attributes set by then.
class HostChannelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        MainWindowCreateArgs args;
        // The factory gets the address of the engine pointer, which is null until the window
        // creates its view controller. Tests may use the engine only after SetUp.
        args.createViewController = TestEngineFactory(log, &engine);
        // Each note goes into two lists of equal length: its text, and how many frame attributes
        // had been set at that moment. Comparing the counts shows what came before the frame
        // change.
        const Note note = [this](std::wstring text) {
            noted.push_back(std::move(text));
            attributesWhenNoted.push_back(desktop.attributes.size());
        };
        args.createTrayIcon = [note](HWND) { return std::make_unique<RecordingTray>(note); };
        // The window owns the widget; the map keeps a plain pointer for the tests, valid as long
        // as the window keeps the widget.
        args.createWidget = [this, note](std::string_view id, HWND) -> std::unique_ptr<DesktopWidget> {
            auto made = std::make_unique<RecordingWidget>(id, note);
            widgets.emplace(std::string(id), made.get());
            return made;
        };
        // Settings go to a scratch key, so a test neither reads nor changes the user's own.
        args.settingsKey = settings.path();
        args.environment = &desktop;
        window = std::make_unique<MainWindow>(std::move(args));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null engine or a missing window.
        ASSERT_TRUE(window->Create(L"Miqvera channels under test", {10, 10}, {1080, 700}));
    }

    // Clears what has been recorded, not the state: frame attributes and the widgets' visibility
    // carry on. Tests call it before a step to drop the notes of window creation and earlier
    // cases.
    void Forget()
    {
        noted.clear();
        attributesWhenNoted.clear();
        desktop.sounds.clear();
    }

    // The window gets pointers to this object and to others below. It is declared last and so
    // destroyed first, while everything it uses is still there.
    FakeDesktopEnvironment desktop;
    ScratchSettingsKey settings;
    std::shared_ptr<TestEngineLog> log = std::make_shared<TestEngineLog>();
    TestEngine *engine = nullptr;
    std::map<std::string, RecordingWidget *> widgets;
    std::vector<std::wstring> noted;
    std::vector<size_t> attributesWhenNoted;
    std::unique_ptr<MainWindow> window;
};

// One update gives six notes: the tray icon first, then the five widgets in alphabetical order of
// their ids, all with the same entries.
std::vector<std::wstring> UpdatedEverywhere(const std::wstring &entries)
{
    std::vector<std::wstring> expected{L"tray update" + entries};
    for (const wchar_t *id : {L"hijri", L"next_prayer", L"pill", L"ring", L"wall_text"})
        expected.push_back(std::wstring(id) + L" update" + entries);
    return expected;
}

} // namespace

TEST_F(HostChannelsTest, TrayCallsAreCheckedWholeBeforeAnyMethodRuns)
{
    // The map is checked as a whole first: a wrong value after a good one still leaves no note.
    // The check also comes before the method is looked up, so an unknown method with a null
    // argument reports the argument. In the malformed text the byte C3 lacks its continuation and
    // becomes U+FFFD, while 28 stays as "(". The 5000 letters are cut to one below the limit, and
    // the ellipsis fills the last place.
    const struct {
        const char *name;
        const char *method;
        EncodableValue arguments;
        ExpectedReply reply;
        // The complete list in order; an empty one means that neither the tray icon nor a widget
        // was touched.
        std::vector<std::wstring> noted;
    } cases[] = {
        {"null argument", "open", EncodableValue(), Failure("bad_args", "Expected a string map"), {}},
        {"a list", "update", EncodableValue(engine::EncodableList{"a"}), Failure("bad_args", "Expected a string map"),
         {}},
        {"a number value", "update", EncodableValue(EncodableMap{{"a", 1}, {"next_prayer_name", "Asr"}}),
         Failure("bad_args", "Expected string values"), {}},
        {"a number value after text", "update", EncodableValue(EncodableMap{{"next_prayer_name", "Asr"}, {"z", true}}),
         Failure("bad_args", "Expected string values"), {}},
        {"a number key", "title", EncodableValue(EncodableMap{{7, "x"}}), Failure("bad_args", "Expected string values"),
         {}},
        {"malformed UTF-8", "update", EncodableValue(EncodableMap{{"next_prayer_name", "\xC3\x28" "Asr"}}), Success(),
         UpdatedEverywhere(L" next_prayer_name=\uFFFD(Asr")},
        {"text past a zero byte", "update", EncodableValue(EncodableMap{{"hijri_date", std::string("5 Ramadan\0x", 11)}}),
         Success(), UpdatedEverywhere(L" hijri_date=5 Ramadan")},
        {"a text past the bound", "update", EncodableValue(EncodableMap{{"next_prayer_name", std::string(5000, 'x')}}),
         Success(), UpdatedEverywhere(L" next_prayer_name=" + std::wstring(kMaxDisplayTextLength - 1, L'x') + L"\u2026")},
        {"title without text", "title", EncodableValue(EncodableMap{}), Success(), {L"tray title "}},
        {"title", "title", EncodableValue(EncodableMap{{"text", "Asr \xC2\xB7 12m"}}), Success(),
         {L"tray title Asr \u00B7 12m"}},
        {"unknown method", "flash", EncodableValue(EncodableMap{}), NotImplemented(), {}},
        {"unknown method, bad argument", "flash", EncodableValue(), Failure("bad_args", "Expected a string map"), {}},
    };
    for (const auto &c : cases) {
        Forget();
        ExpectReply(engine->CallHost(kTrayChannel, c.method, c.arguments), c.reply, c.name);
        EXPECT_EQ(noted, c.noted) << c.name;
    }
}

TEST_F(HostChannelsTest, UpdateReachesTheTrayThenEachWidgetInIdOrderThenTheFrame)
{
    // The system is set to light and applied first, so the dark frame checked below can come only
    // from the application's own mode.
    desktop.appsUseLightTheme = 1;
    window->ApplyTheme();
    Forget();
    const size_t attributesBefore = desktop.attributes.size();

    const EncodableMap map{{"app_theme_mode", "dark"}, {"next_prayer_name", "Asr"}};
    ExpectReply(engine->CallHost(kTrayChannel, "update", map), Success(), "update");

    EXPECT_EQ(noted, UpdatedEverywhere(L" app_theme_mode=dark next_prayer_name=Asr"));
    // All six notes carry the count from before the call, so no attribute was set until the last
    // widget had its update.
    EXPECT_EQ(attributesWhenNoted, std::vector<size_t>(6, attributesBefore)) << "the frame changes last";
    // The expected caption colour comes from the palette function itself, so changing the palette
    // does not break this test.
    const HostPalette dark = ResolvePalette(true, {});
    EXPECT_EQ(desktop.LastAttribute(kDwmUseImmersiveDarkMode), DWORD{TRUE}) << "dark under a light system";
    EXPECT_EQ(desktop.LastAttribute(kDwmCaptionColor), DWORD{dark.base});

    // A map without the mode keeps the one the application chose.
    desktop.attributes.clear();
    // The attributes were just cleared, so an empty list after this call shows that an update
    // without a mode leaves the frame alone.
    ExpectReply(engine->CallHost(kTrayChannel, "update", EncodableMap{{"next_prayer_name", "Maghrib"}}), Success(),
                "update without the mode");
    EXPECT_TRUE(desktop.attributes.empty());
    // A system setting change makes the window apply its theme again. The system is still light,
    // so a dark frame here proves that the chosen mode was remembered.
    SendMessageW(window->GetHandle(), WM_SETTINGCHANGE, 0, 0);
    PumpMessages();
    EXPECT_EQ(desktop.LastAttribute(kDwmUseImmersiveDarkMode), DWORD{TRUE});
}

TEST_F(HostChannelsTest, OpenShowsTheWindow)
{
    // The window must start hidden, or the check after the call would prove nothing.
    ASSERT_FALSE(IsWindowVisible(window->GetHandle()));
    ExpectReply(engine->CallHost(kTrayChannel, "open", EncodableMap{}), Success(), "open");
    EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
    // A minimised window still counts as visible for Windows, so restoring it has to be checked
    // with IsIconic.
    ShowWindow(window->GetHandle(), SW_MINIMIZE);
    ExpectReply(engine->CallHost(kTrayChannel, "open", EncodableMap{}), Success(), "open when minimised");
    EXPECT_FALSE(IsIconic(window->GetHandle()));
}

TEST_F(HostChannelsTest, TheAzanClipIsPlayedFromBesideTheExecutable)
{
    const std::wstring folder = L"C:\\Program Files\\Miqvera";
    const std::wstring clip = folder + L"\\data\\app_assets\\assets\\sounds\\azan_short.wav";
    // Played asynchronously, so the channel call returns while the clip sounds, and without the
    // system's default sound when the file cannot be played.
    const DWORD flags = SND_FILENAME | SND_NODEFAULT | SND_ASYNC;
    // The longest path that fits the buffer with its terminator.
    const std::wstring longest = L"C:\\" + std::wstring(252, L'm') + L".exe";
    // 3 + 252 + 4 characters; the terminator makes it 260, which is MAX_PATH.
    ASSERT_EQ(longest.size(), 259u);
    // The clip's path is the executable's path up to its last separator, of either kind, plus a
    // fixed tail. The long name is a single file in the root, so its folder is "C:". One character
    // more no longer fits and is refused, and a bare file name has no folder to start from.
    const struct {
        const char *name;
        std::wstring executable;
        bool plays;
        ExpectedReply reply;
        // Empty when the call must fail before it asks for a sound. In the last case the sound is
        // asked for and refused, so the path is still recorded although the reply is a failure.
        std::wstring played;
    } cases[] = {
        {"plays", folder + L"\\Miqvera.exe", true, Success(), clip},
        {"forward slash", L"C:/Miqvera/Miqvera.exe", true, Success(),
         L"C:/Miqvera\\data\\app_assets\\assets\\sounds\\azan_short.wav"},
        {"259 characters", longest, true, Success(), L"C:\\data\\app_assets\\assets\\sounds\\azan_short.wav"},
        {"260 characters", longest + L"e", true,
         Failure("audio_path", "Could not locate the Miqvera executable"), {}},
        {"no folder", L"Miqvera.exe", true, Failure("audio_path", "Could not locate the Azan sound"), {}},
        {"the system cannot play it", folder + L"\\Miqvera.exe", false,
         Failure("audio_playback", "Windows could not play the Azan clip"), clip},
    };
    for (const auto &c : cases) {
        Forget();
        // The window already exists, so the new path takes effect only because the host asks the
        // environment on each call and does not keep an earlier answer.
        desktop.executablePath = c.executable;
        desktop.soundPlays = c.plays;
        ExpectReply(engine->CallHost(kTrayChannel, "playAzan", EncodableMap{}), c.reply, c.name);
        if (c.played.empty()) {
            EXPECT_TRUE(desktop.sounds.empty()) << c.name;
        } else {
            ASSERT_EQ(desktop.sounds.size(), 1u) << c.name;
            EXPECT_EQ(desktop.sounds[0].file, c.played) << c.name;
            EXPECT_EQ(desktop.sounds[0].flags, flags) << c.name;
        }
    }

    // Drops the sound recorded by the last case, so the one left is the stop request.
    Forget();
    ExpectReply(engine->CallHost(kTrayChannel, "stopAzan", EncodableMap{}), Success(), "stop");
    ASSERT_EQ(desktop.sounds.size(), 1u);
    EXPECT_EQ(desktop.sounds[0].file, L"") << "no sound stops the playing one";
    EXPECT_EQ(desktop.sounds[0].flags, 0u);
}

TEST_F(HostChannelsTest, WidgetCallsChooseTheWidgetThenCheckTheirArgument)
{
    // The order of checks is widget, then argument, then method. A missing id, or one that is not
    // text, means next_prayer; an unknown text id is an error even when the method is unknown too.
    // A method that is not recognised is still asked for its enabled flag first, so "spin" fails
    // on the argument without it and is not implemented with it. The rows share one window:
    // next_prayer is visible near the end because the first two rows showed it, so their order
    // matters.
    const struct {
        const char *name;
        const char *method;
        EncodableValue arguments;
        ExpectedReply reply;
        std::vector<std::wstring> noted;
    } cases[] = {
        {"no id", "setVisible", EncodableValue(EncodableMap{{"enabled", true}}), Success(),
         {L"next_prayer visible 1"}},
        {"id not text", "setVisible", EncodableValue(EncodableMap{{"id", 4}, {"enabled", true}}), Success(),
         {L"next_prayer visible 1"}},
        {"unknown id", "setVisible", EncodableValue(EncodableMap{{"id", "x"}, {"enabled", true}}),
         Failure("bad_args", "Unknown widget x"), {}},
        {"unknown id, unknown method", "spin", EncodableValue(EncodableMap{{"id", "clock"}}),
         Failure("bad_args", "Unknown widget clock"), {}},
        {"null argument", "setLocked", EncodableValue(), Failure("bad_args", "Expected an enabled boolean"), {}},
        {"on top", "setAlwaysOnTop", EncodableValue(EncodableMap{{"id", "pill"}, {"enabled", true}}), Success(),
         {L"pill on top 1"}},
        {"lock", "setLocked", EncodableValue(EncodableMap{{"id", "ring"}, {"enabled", false}}), Success(),
         {L"ring locked 0"}},
        {"enabled as text", "setLocked", EncodableValue(EncodableMap{{"id", "ring"}, {"enabled", "true"}}),
         Failure("bad_args", "Expected an enabled boolean"), {}},
        {"no style", "setStyle", EncodableValue(EncodableMap{{"id", "hijri"}}),
         Failure("bad_args", "Expected a style string"), {}},
        {"style not text", "setStyle", EncodableValue(EncodableMap{{"id", "hijri"}, {"style", 2}}),
         Failure("bad_args", "Expected a style string"), {}},
        {"glass", "setStyle", EncodableValue(EncodableMap{{"id", "hijri"}, {"style", "glass"}}), Success(),
         {L"hijri style glass"}},
        {"an unknown style is sky", "setStyle", EncodableValue(EncodableMap{{"id", "pill"}, {"style", "neon"}}),
         Success(), {L"pill style sky"}},
        {"reset", "resetPosition", EncodableValue(EncodableMap{{"id", "wall_text"}}), Success(),
         {L"wall_text reset"}},
        {"is visible", "isVisible", EncodableValue(EncodableMap{{"id", "next_prayer"}}), Success(true), {}},
        {"is visible, hidden one", "isVisible", EncodableValue(EncodableMap{{"id", "ring"}}), Success(false), {}},
        {"unknown method without enabled", "spin", EncodableValue(EncodableMap{{"id", "ring"}}),
         Failure("bad_args", "Expected an enabled boolean"), {}},
        {"unknown method with enabled", "spin", EncodableValue(EncodableMap{{"id", "ring"}, {"enabled", true}}),
         NotImplemented(), {}},
    };
    // Each case starts with empty notes, but the widgets keep their state from the cases before.
    for (const auto &c : cases) {
        Forget();
        ExpectReply(engine->CallHost(kWidgetChannel, c.method, c.arguments), c.reply, c.name);
        EXPECT_EQ(noted, c.noted) << c.name;
    }
}

TEST_F(HostChannelsTest, WidgetEventsReachTheApplicationWithTheirValueKinds)
{
    // An event with an empty key reaches the application with the id alone; the false passed here
    // is not sent. With a key, both key and value are sent, and a boolean or a text keeps its
    // kind.
    widgets.at("pill")->Raise("hidden", "", false);
    widgets.at("ring")->Raise("changed", "alwaysOnTop", true);
    widgets.at("hijri")->Raise("changed", "locked", false);
    widgets.at("wall_text")->Raise("changed", "style", std::string("glass"));
    widgets.at("next_prayer")->Raise("openSettings", "", false);

    const struct {
        const char *method;
        EncodableMap arguments;
    } expected[] = {
        {"hidden", {{"id", "pill"}}},
        {"changed", {{"id", "ring"}, {"key", "alwaysOnTop"}, {"value", true}}},
        {"changed", {{"id", "hijri"}, {"key", "locked"}, {"value", false}}},
        {"changed", {{"id", "wall_text"}, {"key", "style"}, {"value", "glass"}}},
        {"openSettings", {{"id", "next_prayer"}}},
    };
    // The exact count shows that nothing else was sent, not even while the window was created, and
    // it keeps the indexing below within the list.
    ASSERT_EQ(log->calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Calls are compared by position, so events must arrive in the order in which they were
        // raised.
        EXPECT_EQ(log->calls[i].channel, kWidgetChannel);
        EXPECT_EQ(log->calls[i].method, expected[i].method) << i;
        EXPECT_EQ(log->calls[i].arguments, EncodableValue(expected[i].arguments)) << i;
    }
}
