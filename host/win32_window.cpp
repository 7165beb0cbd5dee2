#include "win32_window.h"

#include "desktop_environment.h"
#include "win32_handles.h"

namespace {

// The one window class is shared by every Win32Window object and goes with the
// last of them.
struct WindowClassState {
    int liveObjects = 0;
    bool registered = false;
};
WindowClassState windowClass;

constexpr int kAppIconResource = 101;

} // namespace

Win32Window::Win32Window(DesktopEnvironment &environment) : m_environment(environment) { ++windowClass.liveObjects; }

Win32Window::~Win32Window()
{
    --windowClass.liveObjects;
    Destroy();
}

bool Win32Window::EnsureClassRegistered()
{
    if (windowClass.registered)
        return true;
    WNDCLASSW description{};
    description.style = CS_HREDRAW | CS_VREDRAW;
    description.lpfnWndProc = WndProc;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hIcon = LoadIconW(description.hInstance, MAKEINTRESOURCEW(kAppIconResource));
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.lpszClassName = kMainWindowClassName;
    // Remembered only on success, so a failed registration is tried again by
    // the next Create instead of failing every later one.
    windowClass.registered = RegisterClassW(&description) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return windowClass.registered;
}

bool Win32Window::Create(const std::wstring &title, DipPoint origin, DipSize size)
{
    Destroy();
    EnsureClassRegistered();

    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    const RECT frame = ScaledWindowRect(origin, size, m_environment.MonitorDpi(monitor));
    const HWND window = CreateWindowExW(0, kMainWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, frame.left,
                                        frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    UpdateTitleBarTheme(window, m_environment);
    return OnCreate();
}

void Win32Window::Destroy()
{
    OnDestroy();
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    // Fails while a window of the class still exists (this runs inside
    // DestroyWindow too); the flag stays until it succeeds.
    if (windowClass.liveObjects == 0 && windowClass.registered &&
        UnregisterClassW(kMainWindowClassName, GetModuleHandleW(nullptr)))
        windowClass.registered = false;
}

RECT Win32Window::GetClientArea() const
{
    RECT client{};
    GetClientRect(m_window, &client);
    return client;
}

void Win32Window::SetChildContent(HWND content)
{
    m_childContent = content;
    SetParent(content, m_window);
    const RECT client = GetClientArea();
    MoveWindow(content, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    SetFocus(content);
}

bool Win32Window::Show() { return ShowWindow(m_window, SW_SHOWNORMAL) != 0; }

void Win32Window::UpdateTitleBarTheme(HWND window, DesktopEnvironment &environment)
{
    const auto appsUseLightTheme = environment.AppsUseLightTheme();
    if (!appsUseLightTheme)
        return;
    environment.SetWindowAttribute(window, kDwmUseImmersiveDarkMode, *appsUseLightTheme == 0 ? TRUE : FALSE);
}

void Win32Window::EnableNonClientScaling(HWND window)
{
    // Looked up at run time: systems before Windows 10 1607 do not have it.
    UniqueModule user32(LoadLibraryA("User32.dll"));
    if (!user32)
        return;
    using EnableFunction = BOOL(WINAPI *)(HWND);
    const auto enable = reinterpret_cast<EnableFunction>(
        reinterpret_cast<void *>(GetProcAddress(user32.get(), "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
}

LRESULT CALLBACK Win32Window::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        auto *self = static_cast<Win32Window *>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        EnableNonClientScaling(window);
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        // The last message of the window: nothing may reach the object after
        // it, which can be gone before the system stops sending.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (self)
        return self->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        m_window = nullptr;
        Destroy();
        if (m_quitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (m_childContent) {
            const RECT client = GetClientArea();
            MoveWindow(m_childContent, client.left, client.top, client.right - client.left,
                       client.bottom - client.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (m_childContent)
            SetFocus(m_childContent);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        UpdateTitleBarTheme(window, m_environment);
        return 0;
    }
    // The message's own window: after WM_DESTROY the handle field is already
    // cleared, and the default handling must still reach the window.
    return DefWindowProcW(window, message, wparam, lparam);
}
