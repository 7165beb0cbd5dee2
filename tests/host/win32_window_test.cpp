/*
 * Creates windows through a probe subclass of Win32Window and reads the results back from Windows.
 * A FakeDesktopEnvironment supplies the dpi and the app theme setting and records the frame
 * attributes that are set. The tests declare it before the window, so it outlives the window,
 * which still consults it after creation. Messages go out with SendMessageW, which returns only
 * once they are handled, so results can be read at once.
 */
#include "win32_window.h"

#include <gtest/gtest.h>

#include "host_test_support.h"

namespace {

class ProbeWindow final : public Win32Window {
public:
    using Win32Window::Win32Window;
    int destroys = 0;

protected:
    void OnDestroy() override { ++destroys; }
};

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

} // namespace

TEST(Win32Window, CreatesHiddenAtTheScaledPlaceWithTheSystemFrameTheme)
{
    FakeDesktopEnvironment desktop;
    // 144 dpi is 1.5 times 96: the origin 10 becomes 15 and the size 400 x 300 becomes 600 x 450.
    // Both settings must be in place before Create, which applies them.
    desktop.dpi = 144;
    desktop.appsUseLightTheme = 0;
    ProbeWindow window(desktop);
    // Small enough that Wine does not clip it to the 1280 x 800 test screen.
    ASSERT_TRUE(window.Create(L"probe", {10, 10}, {400, 300}));
    const RECT rect = WindowRectOf(window.GetHandle());
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.top, 15);
    EXPECT_EQ(rect.right - rect.left, 600);
    EXPECT_EQ(rect.bottom - rect.top, 450);
    EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
    EXPECT_EQ(desktop.LastAttribute(kDwmUseImmersiveDarkMode), DWORD{TRUE});
}

TEST(Win32Window, DestroyingTheWindowEndsTheLoopOnlyWithQuitOnClose)
{
    for (const bool quitOnClose : {true, false}) {
        FakeDesktopEnvironment desktop;
        ProbeWindow window(desktop);
        ASSERT_TRUE(window.Create(L"probe", {10, 10}, {400, 300}));
        window.SetQuitOnClose(quitOnClose);
        // Only the rise from here counts, so an OnDestroy call made earlier, such as during
        // Create, cannot satisfy the check.
        const int destroysBefore = window.destroys;
        DestroyWindow(window.GetHandle());
        EXPECT_EQ(window.GetHandle(), nullptr);
        EXPECT_GT(window.destroys, destroysBefore);
        // PumpMessages is expected to return false when it meets the quit message. The quitting
        // pass runs first, so a quit message left behind would fail the second pass.
        EXPECT_EQ(PumpMessages(), !quitOnClose) << "quit on close " << quitOnClose;
    }
}

TEST(Win32Window, TheClassLivesAsLongAsItsObjects)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    FakeDesktopEnvironment desktop;
    {
        auto first = std::make_unique<ProbeWindow>(desktop);
        ProbeWindow second(desktop);
        ASSERT_TRUE(first->Create(L"probe", {10, 10}, {400, 300}));
        // The second object has no window yet, but its existence alone must keep the class
        // registered.
        first.reset();
        EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), kMainWindowClassName, &info));
        ASSERT_TRUE(second.Create(L"probe", {10, 10}, {400, 300}));
    }
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), kMainWindowClassName, &info));
}

TEST(Win32Window, FollowsTheSuggestedRectangleOfADpiChange)
{
    FakeDesktopEnvironment desktop;
    ProbeWindow window(desktop);
    ASSERT_TRUE(window.Create(L"probe", {10, 10}, {400, 300}));
    // This is 400 x 300 at 150 %, but placed at 30, 40 instead of the scaled 15, 15, so only the
    // passed rectangle can give the expected edges.
    RECT suggested{30, 40, 630, 490};
    SendMessageW(window.GetHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    const RECT rect = WindowRectOf(window.GetHandle());
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right, 630);
    EXPECT_EQ(rect.bottom, 490);
}

TEST(Win32Window, TheChildContentFillsTheClientArea)
{
    FakeDesktopEnvironment desktop;
    ProbeWindow window(desktop);
    ASSERT_TRUE(window.Create(L"probe", {10, 10}, {400, 300}));
    // A WS_CHILD window needs some parent, so it starts under the message-only one;
    // SetChildContent must move it and enlarge it from 10 x 10.
    const HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    window.SetChildContent(child);
    EXPECT_EQ(GetParent(child), window.GetHandle());
    // Width 0 means no resize: that pass checks the fit made by SetChildContent itself, the next
    // one the fit after a resize.
    for (const int width : {0, 500}) {
        if (width > 0)
            SetWindowPos(window.GetHandle(), nullptr, 0, 0, width, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const RECT client = window.GetClientArea();
        RECT childRect{};
        GetClientRect(child, &childRect);
        EXPECT_EQ(childRect.right, client.right - client.left);
        EXPECT_EQ(childRect.bottom, client.bottom - client.top);
    }
}

TEST(Win32Window, AColourisationChangeFollowsTheSystemAppTheme)
{
    const struct {
        std::optional<DWORD> appsUseLightTheme;
        std::optional<DWORD> darkAttribute;
    } cases[] = {{0, TRUE}, {1, FALSE}, {std::nullopt, std::nullopt}};
    for (const auto &c : cases) {
        FakeDesktopEnvironment desktop;
        // Without a setting Create records no dark attribute, as the last case confirms, so a
        // value found later comes from the message.
        desktop.appsUseLightTheme = std::nullopt;
        ProbeWindow window(desktop);
        ASSERT_TRUE(window.Create(L"probe", {10, 10}, {400, 300}));
        desktop.appsUseLightTheme = c.appsUseLightTheme;
        SendMessageW(window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        EXPECT_EQ(desktop.LastAttribute(kDwmUseImmersiveDarkMode), c.darkAttribute);
    }
}
