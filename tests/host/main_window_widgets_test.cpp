/*
 * Builds a main window around a scripted engine and a widget factory that keeps notes, then checks
 * the creation order, lookup and release of the widgets. TestEngine sets the test's engine
 * variable in its constructor and nulls it in its destructor. A widget that reads this variable
 * while it is destroyed therefore shows which of the two went first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host_test_support.h"
#include "main_window.h"
#include "test_engine.h"

namespace {

// A widget that only notes whether the engine still ran when it went.
class RecordingWidget final : public DesktopWidget {
public:
    RecordingWidget(std::string_view id, TestEngine *const *engine, std::vector<std::string> *released)
        : m_id(id), m_engine(engine), m_released(released)
    {
    }
    ~RecordingWidget() override { m_released->push_back(m_id + (*m_engine ? " with the engine" : " too late")); }

    const std::string &id() const override { return m_id; }
    void SetEventCallback(WidgetEventCallback) override {}
    void SetVisible(bool) override {}
    bool IsVisible() const override { return false; }
    void SetAlwaysOnTop(bool) override {}
    void SetLocked(bool) override {}
    void SetStyle(WidgetStyle) override {}
    void ResetPosition() override {}
    void Update(const DisplayMap &) override {}

private:
    std::string m_id;
    // Points to the test's variable, not to the engine: a copied engine pointer would stay
    // non-null after the engine had died.
    TestEngine *const *m_engine;
    std::vector<std::string> *m_released;
};

} // namespace

TEST(MainWindowWidgets, TheFiveAreMadeInOrderAndGoBeforeTheEngine)
{
    FakeDesktopEnvironment desktop;
    ScratchSettingsKey settings;
    auto log = std::make_shared<TestEngineLog>();
    // Declared before the window, so that after an early return from an assertion the window goes
    // first and its engine and widgets still find these locals alive.
    TestEngine *engine = nullptr;
    std::vector<std::string> made;
    std::vector<std::string> released;
    HWND owner = nullptr;

    MainWindowCreateArgs args;
    args.createViewController = TestEngineFactory(log, &engine);
    args.createWidget = [&](std::string_view id, HWND mainWindow) -> std::unique_ptr<DesktopWidget> {
        made.emplace_back(id);
        owner = mainWindow;
        // One id without a widget: the window works without it.
        if (id == kHijriWidgetId)
            return nullptr;
        return std::make_unique<RecordingWidget>(id, &engine, &released);
    };
    args.settingsKey = settings.path();
    args.environment = &desktop;
    MainWindow window(std::move(args));
    ASSERT_TRUE(window.Create(L"Miqvera widgets under test", {10, 10}, {1080, 700}));

    EXPECT_EQ(made, (std::vector<std::string>{"next_prayer", "pill", "ring", "hijri", "wall_text"}));
    EXPECT_EQ(owner, window.GetHandle());
    ASSERT_NE(window.widget("ring"), nullptr);
    EXPECT_EQ(window.widget("ring")->id(), "ring");
    EXPECT_EQ(window.widget("hijri"), nullptr);
    EXPECT_EQ(window.widget("clock"), nullptr);

    window.Destroy();
    // Sorted because the order among the widgets does not matter here. Four entries for five ids,
    // since the factory returned null for one.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::string>{"next_prayer with the engine", "pill with the engine",
                                                   "ring with the engine", "wall_text with the engine"}));
    EXPECT_EQ(engine, nullptr);
}
