/*
 * Runs the host's main window from creation to teardown: creating it starts the engine, makes the
 * tray icon and the widgets, and opens three method channels to the application. A call on a
 * channel passes through OpenChannel's adapter to that channel's handler, which checks the
 * arguments and answers through the result. The other way, widget events leave on the widget
 * channel, and close and preferences notices on the tray channel. Window messages are offered to
 * the tray icon first, then to the view controller and last to the base class, with this class's
 * own cases before and after the controller.
 */
#include "main_window.h"

#include <optional>

#include "azan_clip.h"
#include "desktop_environment.h"
#include "engine/display_map_keys.h"
#include "host_messages.h"
#include "host_palette.h"
#include "host_plugins.h"
#include "plugin_registrar.h"
#include "text_conversion.h"
#include "window_geometry.h"

namespace {

DesktopEnvironment &EnvironmentOf(const MainWindowCreateArgs &args)
{
    return args.environment ? *args.environment : SystemDesktopEnvironment();
}

constexpr char kBadArgs[] = "bad_args";
constexpr char kStartupRegistry[] = "startup_registry";

// The argument's entries when it is a map, else none.
const engine::EncodableMap &EntriesOf(const engine::EncodableValue &arguments)
{
    // Static, because a reference to it is returned; the other result points into the argument, so
    // the call must outlive it.
    static const engine::EncodableMap none;
    const auto *map = arguments.getIf<engine::EncodableMap>();
    return map ? *map : none;
}

// Null both when the key is missing and when its value has another type, so callers report the two
// alike. The pointer reaches into the map and is valid only as long as the map is.
template <typename T>
const T *FindEntry(const engine::EncodableMap &map, const std::string &key)
{
    const engine::EncodableValue *value = engine::findInMap(map, key);
    return value ? value->getIf<T>() : nullptr;
}

// The display map as the host keeps it, its texts bounded; absent when an
// entry is not text to text, so a wrong shape changes nothing.
std::optional<DisplayMap> ConvertDisplayMap(const engine::EncodableMap &entries, DisplayTextBound &bound)
{
    DisplayMap converted;
    for (const auto &[key, value] : entries) {
        const auto *keyText = key.getIf<std::string>();
        const auto *valueText = value.getIf<std::string>();
        if (!keyText || !valueText)
            return std::nullopt;
        std::wstring wideKey = Utf8ToUtf16(*keyText);
        std::wstring wideValue = bound.Apply(wideKey, Utf8ToUtf16(*valueText));
        // The key is moved only here, after Apply has read it. Should two keys convert to the same
        // wide text, the later entry wins.
        converted.insert_or_assign(std::move(wideKey), std::move(wideValue));
    }
    return converted;
}

// With "Could not read" and error 5 the text is "Could not read Windows sign-in setting (error
// 5)".
std::string RegistryErrorMessage(const char *what, LONG error)
{
    return std::string(what) + " Windows sign-in setting (error " + std::to_string(error) + ")";
}

} // namespace

// The base is initialised before the members, so it reads the environment from args while args is
// still whole; m_args takes the contents afterwards.
MainWindow::MainWindow(MainWindowCreateArgs args) : Win32Window(EnvironmentOf(args)), m_args(std::move(args)) {}

MainWindow::~MainWindow()
{
    // Here, not in the base destructor: there OnDestroy no longer reaches this
    // class, and the members would go last-declared first, the engine before
    // the channels whose handlers it holds.
    Destroy();
}

// False when the base, the engine or its view fails, before any tray icon, widget or channel is
// made.
bool MainWindow::OnCreate()
{
    if (!Win32Window::OnCreate())
        return false;
    const RECT client = GetClientArea();
    // An earlier controller goes before a new one is made. Without a factory the pointer stays
    // null, and the check below ends the creation.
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
    // The widgets must exist before the loop below gives each its event callback.
    CreateWidgets();

    m_widgetChannel = OpenChannel(running.messenger(), kWidgetChannel, &MainWindow::HandleWidgetCall);
    for (const auto &[id, made] : m_widgets) {
        made->SetEventCallback([this](const std::string &widgetId, const std::string &event, const std::string &key,
                                      const WidgetEventValue &value) { SendWidgetEvent(widgetId, event, key, value); });
    }
    m_trayChannel = OpenChannel(running.messenger(), kTrayChannel, &MainWindow::HandleTrayCall);
    m_startupChannel = OpenChannel(running.messenger(), kStartupChannel, &MainWindow::HandleStartupCall);

    SetChildContent(m_viewController->GetView()->GetNativeWindow());
    RestoreWindowRect();
    ApplyTheme();
    // Set before the redraw is requested, so the frame that it causes finds the callback; showing
    // the window is left to OnFirstFrame.
    running.SetNextFrameCallback([this] { OnFirstFrame(); });
    m_viewController->GetView()->ForceRedraw();
    return true;
}

std::unique_ptr<engine::MethodChannel> MainWindow::OpenChannel(engine::BinaryMessenger &messenger, const char *name,
                                                               CallHandler handler)
{
    auto channel = std::make_unique<engine::MethodChannel>(messenger, name);
    // The lambda holds a bare pointer to this window, so the channel must not outlive it;
    // OnDestroy closes all three. The result moves on to the handler, which has to answer on every
    // path.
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
    // The widget channel is already null here, so SendWidgetEvent drops an event that a widget
    // raises while it is being destroyed. Clearing and resetting do nothing on members never
    // filled, so a window whose OnCreate stopped early is taken down the same way.
    m_widgets.clear();
    m_startupChannel.reset();
    m_trayChannel.reset();
    m_trayIcon.reset();
    m_viewController.reset();
    Win32Window::OnDestroy();
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Messages also arrive before OnCreate has made the icon and after OnDestroy has released it,
    // hence the null check.
    if (m_trayIcon && m_trayIcon->HandleMessage(message, wparam, lparam))
        return 0;
    // Cases that return keep the message from the engine and the base; those that break let it
    // travel on to both.
    switch (message) {
    case kQuitMessage:
        // Destroys directly: OnClose would only hide the window while the tray icon is there.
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
        // Windows sends this once, when the user's drag ends, so the rectangle is not written at
        // every step of a move.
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
        // A result from the controller is final: the cases below and the base see only the
        // messages it leaves.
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
        // Only made widgets are stored, so the loops over m_widgets call through the pointers
        // unchecked.
        if (made)
            m_widgets.insert_or_assign(std::string(id), std::move(made));
        else
            m_widgets.erase(std::string(id));
    }
}

DesktopWidget *MainWindow::widget(std::string_view id) const
{
    // The map's std::less<> allows a lookup by string_view without building a string.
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
    // There is no frame to colour before the window is created or after it is destroyed.
    if (!window)
        return;
    // m_themeMode stays empty until display data brings a theme mode.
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
    // The wish to start hidden counts only if the icon was really added; otherwise no icon would
    // be there to bring the window back.
    if (m_args.startInTray && TrayIconAdded())
        return;
    Show();
}

void MainWindow::OnShowMainWindow()
{
    // SW_RESTORE also brings back a minimised window, which SW_SHOW would leave minimised.
    ShowWindow(GetHandle(), SW_RESTORE);
    SetForegroundWindow(GetHandle());
}

// True when the window was only hidden and WM_CLOSE is used up; false lets the message go on, as
// without an icon closing quits. The rectangle is saved in both cases.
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
    // Worked out for the window's current DPI each time Windows asks; the other limits keep the
    // values Windows filled in.
    info.ptMinTrackSize = MinimumTrackSize(environment().WindowDpi(GetHandle()));
}

void MainWindow::RestoreWindowRect()
{
    const std::optional<RECT> saved = ReadSavedWindowRect(m_args.settingsKey);
    if (!saved)
        return;
    const auto workAreaOf = [](const RECT &titleStrip) -> std::optional<RECT> {
        // DEFAULTTONULL gives no monitor for a strip that touches none, such as one saved on a
        // screen since unplugged; the nearest-monitor flag would hide that.
        const HMONITOR monitor = MonitorFromRect(&titleStrip, MONITOR_DEFAULTTONULL);
        MONITORINFO info{};
        // GetMonitorInfoW fails unless the size is set first.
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
    // SetWindowPos takes a width and height, not edges: left 100 and right 1380 give 1280.
    // SWP_NOZORDER makes it ignore the null window argument.
    SetWindowPos(GetHandle(), nullptr, restored->left, restored->top, restored->right - restored->left,
                 restored->bottom - restored->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::InvokeOnTrayChannel(const char *method)
{
    if (m_trayChannel)
        m_trayChannel->invokeMethod(method);
}

void MainWindow::HandleTrayCall(const engine::MethodCall &call, engine::MethodResult result)
{
    // Checked before the method name, so even "stopAzan" needs a map, though an empty one will do,
    // and an unknown method without a map gets bad_args.
    const auto *entries = call.arguments.getIf<engine::EncodableMap>();
    if (!entries) {
        result.error(kBadArgs, "Expected a string map");
        return;
    }
    const std::optional<DisplayMap> converted = ConvertDisplayMap(*entries, m_displayTextBound);
    if (!converted) {
        result.error(kBadArgs, "Expected string values");
        return;
    }

    if (call.method == "update") {
        UpdateDisplayData(*converted);
        result.success();
    } else if (call.method == "title") {
        if (m_trayIcon)
            m_trayIcon->SetTitle(DisplayValue(*converted, "text"));
        result.success();
    } else if (call.method == "open") {
        Show();
        SetForegroundWindow(GetHandle());
        result.success();
    } else if (call.method == "playAzan") {
        // The optional carries the failure; empty means success.
        if (const std::optional<ChannelError> failed = PlayAzanClip(environment()))
            result.error(failed->code, failed->message);
        else
            result.success();
    } else if (call.method == "stopAzan") {
        StopAzanClip(environment());
        result.success();
    } else {
        result.notImplemented();
    }
}

void MainWindow::UpdateDisplayData(const DisplayMap &map)
{
    if (m_trayIcon)
        m_trayIcon->Update(map);
    for (const auto &[id, made] : m_widgets)
        made->Update(map);
    const auto themeMode = map.find(display_map::kAppThemeMode);
    // Data without a theme mode leaves the last one in force.
    if (themeMode != map.end()) {
        m_themeMode = themeMode->second;
        ApplyTheme();
    }
}

void MainWindow::HandleWidgetCall(const engine::MethodCall &call, engine::MethodResult result)
{
    const engine::EncodableMap &entries = EntriesOf(call.arguments);
    const auto *idText = FindEntry<std::string>(entries, "id");
    // A missing or non-text id means the next-prayer widget; a text id that matches no widget is
    // an error.
    const std::string id = idText ? *idText : std::string(kNextPrayerWidgetId);
    DesktopWidget *target = widget(id);
    if (!target) {
        result.error(kBadArgs, "Unknown widget " + id);
        return;
    }

    if (call.method == "isVisible") {
        result.success(target->IsVisible());
        return;
    }
    if (call.method == "resetPosition") {
        target->ResetPosition();
        result.success();
        return;
    }
    if (call.method == "setStyle") {
        const auto *style = FindEntry<std::string>(entries, "style");
        if (!style) {
            result.error(kBadArgs, "Expected a style string");
            return;
        }
        target->SetStyle(ParseWidgetStyle(*style));
        result.success();
        return;
    }
    // The remaining methods share this argument, so an unknown method is reported as not
    // implemented only when it carries the boolean.
    const bool *enabled = FindEntry<bool>(entries, "enabled");
    if (!enabled) {
        result.error(kBadArgs, "Expected an enabled boolean");
        return;
    }
    if (call.method == "setVisible")
        target->SetVisible(*enabled);
    else if (call.method == "setAlwaysOnTop")
        target->SetAlwaysOnTop(*enabled);
    else if (call.method == "setLocked")
        target->SetLocked(*enabled);
    else {
        result.notImplemented();
        return;
    }
    result.success();
}

void MainWindow::HandleStartupCall(const engine::MethodCall &call, engine::MethodResult result)
{
    if (call.method == "isEnabled") {
        const LaunchAtLoginState state = IsLaunchAtLoginEnabled(m_args.launchAtLogin);
        // The enabled flag is passed on only when the read succeeded.
        if (state.error != ERROR_SUCCESS)
            result.error(kStartupRegistry, RegistryErrorMessage("Could not read", state.error));
        else
            result.success(state.enabled);
        return;
    }
    if (call.method == "setEnabled") {
        const bool *enabled = FindEntry<bool>(EntriesOf(call.arguments), "enabled");
        if (!enabled) {
            result.error(kBadArgs, "Expected an enabled boolean");
            return;
        }
        const LONG error = SetLaunchAtLogin(*enabled, m_args.launchAtLogin);
        if (error != ERROR_SUCCESS)
            result.error(kStartupRegistry, RegistryErrorMessage("Could not change", error));
        else
            result.success();
        return;
    }
    result.notImplemented();
}

void MainWindow::SendWidgetEvent(const std::string &id, const std::string &event, const std::string &key,
                                 const WidgetEventValue &value)
{
    if (!m_widgetChannel)
        return;
    engine::EncodableMap arguments{{engine::EncodableValue(std::string("id")), engine::EncodableValue(id)}};
    // Only a change carries a key and value; any other event sends just the id. The visit wraps
    // the value in the type it is held in.
    if (event == kWidgetEventChanged) {
        arguments.insert_or_assign(engine::EncodableValue(std::string("key")), engine::EncodableValue(key));
        std::visit([&](const auto &v) { arguments.insert_or_assign(engine::EncodableValue(std::string("value")),
                                                                   engine::EncodableValue(v)); },
                   value);
    }
    m_widgetChannel->invokeMethod(event, arguments);
}
