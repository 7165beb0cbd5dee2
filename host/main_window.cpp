#include "main_window.h"

#include <optional>

#include "desktop_environment.h"
#include "host_messages.h"
#include "host_palette.h"
#include "host_plugins.h"
#include "plugin_registrar.h"
#include "window_geometry.h"

namespace {

DesktopEnvironment &EnvironmentOf(const MainWindowCreateArgs &args)
{
    return args.environment ? *args.environment : SystemDesktopEnvironment();
}

} // namespace

MainWindow::MainWindow(MainWindowCreateArgs args) : Win32Window(EnvironmentOf(args)), m_args(std::move(args)) {}

MainWindow::~MainWindow()
{
    // Here, not in the base destructor: there OnDestroy no longer reaches this
    // class, and the members would go last-declared first, the engine before
    // the channels whose handlers it holds.
    Destroy();
}

bool MainWindow::OnCreate()
{
    if (!Win32Window::OnCreate())
        return false;
    const RECT client = GetClientArea();
    m_viewController.reset();
    if (m_args.createViewController)
        m_viewController = m_args.createViewController(client.right - client.left, client.bottom - client.top,
                                                       m_args.project);
    if (!m_viewController || !m_viewController->GetEngine() || !m_viewController->GetView())
        return false;
    Engine &running = *m_viewController->GetEngine();

    RegisterHostPlugins(running.registrar());
    if (m_args.createTrayIcon)
        m_trayIcon = m_args.createTrayIcon(GetHandle());
    CreateWidgets();

    m_widgetChannel = OpenChannel(running.messenger(), kWidgetChannel, &MainWindow::HandleWidgetCall);
    m_trayChannel = OpenChannel(running.messenger(), kTrayChannel, &MainWindow::HandleTrayCall);
    m_startupChannel = OpenChannel(running.messenger(), kStartupChannel, &MainWindow::HandleStartupCall);

    SetChildContent(m_viewController->GetView()->GetNativeWindow());
    RestoreWindowRect();
    ApplyTheme();
    running.SetNextFrameCallback([this] { OnFirstFrame(); });
    m_viewController->GetView()->ForceRedraw();
    return true;
}

std::unique_ptr<engine::MethodChannel> MainWindow::OpenChannel(engine::BinaryMessenger &messenger, const char *name,
                                                               CallHandler handler)
{
    auto channel = std::make_unique<engine::MethodChannel>(messenger, name);
    channel->setMethodCallHandler([this, handler](const engine::MethodCall &call, engine::MethodResult result) {
        (this->*handler)(call, std::move(result));
    });
    return channel;
}

void MainWindow::OnDestroy()
{
    // Channels before the engine, so no handler or event can run against a
    // stopped engine.
    m_widgetChannel.reset();
    m_widgets.clear();
    m_startupChannel.reset();
    m_trayChannel.reset();
    m_trayIcon.reset();
    m_viewController.reset();
    Win32Window::OnDestroy();
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_trayIcon && m_trayIcon->HandleMessage(message, wparam, lparam))
        return 0;
    switch (message) {
    case kQuitMessage:
        Destroy();
        return 0;
    case kShowMainWindowMessage:
        OnShowMainWindow();
        return 0;
    case kOpenPreferencesMessage:
        InvokeOnTrayChannel("openPreferences");
        return 0;
    case kApplyThemeMessage:
        ApplyTheme();
        return 0;
    case WM_EXITSIZEMOVE:
        SaveWindowRect(window, m_args.settingsKey);
        break;
    case WM_CLOSE:
        if (OnClose())
            return 0;
        break;
    case WM_SETTINGCHANGE:
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        // Posted, so the application's theme mode is applied after the base
        // has set the frame from the system setting.
        PostMessageW(window, kApplyThemeMessage, 0, 0);
        break;
    }
    if (m_viewController) {
        if (const auto result = m_viewController->HandleTopLevelWindowProc(window, message, wparam, lparam))
            return *result;
    }
    switch (message) {
    case WM_FONTCHANGE:
        if (m_viewController && m_viewController->GetEngine())
            m_viewController->GetEngine()->ReloadSystemFonts();
        break;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO *>(lparam));
        return 0;
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void MainWindow::CreateWidgets()
{
    if (!m_args.createWidget)
        return;
    // None is shown: that is the application's decision.
    for (const std::string_view id : kDesktopWidgetIds) {
        std::unique_ptr<DesktopWidget> made = m_args.createWidget(id, GetHandle());
        if (made)
            m_widgets.insert_or_assign(std::string(id), std::move(made));
        else
            m_widgets.erase(std::string(id));
    }
}

DesktopWidget *MainWindow::widget(std::string_view id) const
{
    const auto found = m_widgets.find(id);
    return found == m_widgets.end() ? nullptr : found->second.get();
}

bool MainWindow::PreTranslateMessage(const MSG &message)
{
    return m_trayIcon && m_trayIcon->PreTranslateMessage(message);
}

void MainWindow::ApplyTheme()
{
    const HWND window = GetHandle();
    if (!window)
        return;
    const bool dark = IsDarkMode(m_themeMode, environment().AppsUseLightTheme());
    // The frame keeps the built-in colours whatever the colour theme.
    const HostPalette palette = ResolvePalette(dark, {});
    environment().SetWindowAttribute(window, kDwmUseImmersiveDarkMode, dark ? TRUE : FALSE);
    environment().SetWindowAttribute(window, kDwmCaptionColor, palette.base);
    environment().SetWindowAttribute(window, kDwmTextColor, palette.text2);
}

bool MainWindow::TrayIconAdded() const { return m_trayIcon && m_trayIcon->added(); }

void MainWindow::OnFirstFrame()
{
    if (m_args.startInTray && TrayIconAdded())
        return;
    Show();
}

void MainWindow::OnShowMainWindow()
{
    ShowWindow(GetHandle(), SW_RESTORE);
    SetForegroundWindow(GetHandle());
}

bool MainWindow::OnClose()
{
    SaveWindowRect(GetHandle(), m_args.settingsKey);
    if (!TrayIconAdded())
        return false;
    ShowWindow(GetHandle(), SW_HIDE);
    InvokeOnTrayChannel("windowClosed");
    return true;
}

void MainWindow::OnGetMinMaxInfo(MINMAXINFO &info)
{
    info.ptMinTrackSize = MinimumTrackSize(environment().WindowDpi(GetHandle()));
}

void MainWindow::RestoreWindowRect()
{
    const std::optional<RECT> saved = ReadSavedWindowRect(m_args.settingsKey);
    if (!saved)
        return;
    const auto workAreaOf = [](const RECT &titleStrip) -> std::optional<RECT> {
        const HMONITOR monitor = MonitorFromRect(&titleStrip, MONITOR_DEFAULTTONULL);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (!monitor || !GetMonitorInfoW(monitor, &info))
            return std::nullopt;
        return info.rcWork;
    };
    const SIZE virtualScreen{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const std::optional<RECT> restored =
        RestorableWindowRect(*saved, environment().WindowDpi(GetHandle()), virtualScreen, workAreaOf);
    if (!restored)
        return;
    SetWindowPos(GetHandle(), nullptr, restored->left, restored->top, restored->right - restored->left,
                 restored->bottom - restored->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::InvokeOnTrayChannel(const char *method)
{
    if (m_trayChannel)
        m_trayChannel->invokeMethod(method);
}

// The channels' methods come with the host's channel handlers; until then
// every call is answered as not implemented, so callers are never left
// waiting.
void MainWindow::HandleTrayCall(const engine::MethodCall &, engine::MethodResult result) { result.notImplemented(); }

void MainWindow::HandleWidgetCall(const engine::MethodCall &, engine::MethodResult result)
{
    result.notImplemented();
}

void MainWindow::HandleStartupCall(const engine::MethodCall &, engine::MethodResult result)
{
    result.notImplemented();
}
