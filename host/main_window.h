#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "desktop_widget.h"
#include "engine/method_channel.h"
#include "engine_interface.h"
#include "launch_at_login.h"
#include "notification_area_icon.h"
#include "win32_window.h"
#include "window_rect_store.h"

inline constexpr char kTrayChannel[] = "com.yarrowbyte.miqvera/windows_tray";
inline constexpr char kWidgetChannel[] = "com.yarrowbyte.miqvera/windows_floating_widget";
inline constexpr char kStartupChannel[] = "com.yarrowbyte.miqvera/windows_startup";

struct MainWindowCreateArgs {
    EngineProject project;
    // Keep the window hidden after the first frame when the tray icon is
    // added.
    bool startInTray = false;
    ViewControllerFactory createViewController;
    // Makes the notification-area icon for the window; when empty there is
    // none, and closing the window quits.
    std::function<std::unique_ptr<NotificationAreaIcon>(HWND mainWindow)> createTrayIcon;
    // Makes the floating widget of an id (kDesktopWidgetIds) beside the
    // window; when empty, or for an id it returns null for, there is none.
    std::function<std::unique_ptr<DesktopWidget>(std::string_view id, HWND mainWindow)> createWidget;
    // The key of HKEY_CURRENT_USER that holds WindowRect.
    std::wstring settingsKey = kHostSettingsKey;
    // Null: the real desktop.
    DesktopEnvironment *environment = nullptr;
    // The sign-in switch of the startup channel.
    LaunchAtLoginPlace launchAtLogin;
};

// The host's application window: starts the engine, opens the channels,
// decides what closing means and keeps its rectangle and frame theme.
class MainWindow : public Win32Window {
public:
    explicit MainWindow(MainWindowCreateArgs args);
    ~MainWindow() override;

    // The frame's dark mode and colours from the application's theme mode.
    void ApplyTheme();
    // True when the message was consumed and must not be dispatched.
    bool PreTranslateMessage(const MSG &message);
    // The floating widget of an id; null when there is none.
    DesktopWidget *widget(std::string_view id) const;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnCreate() override;
    void OnDestroy() override;

private:
    using CallHandler = void (MainWindow::*)(const engine::MethodCall &, engine::MethodResult);

    std::unique_ptr<engine::MethodChannel> OpenChannel(engine::BinaryMessenger &messenger, const char *name,
                                                       CallHandler handler);
    void HandleTrayCall(const engine::MethodCall &call, engine::MethodResult result);
    void HandleWidgetCall(const engine::MethodCall &call, engine::MethodResult result);
    void HandleStartupCall(const engine::MethodCall &call, engine::MethodResult result);
    // A widget's event, passed on to the application on the widget channel.
    void SendWidgetEvent(const std::string &id, const std::string &event, const std::string &key,
                         const WidgetEventValue &value);
    void UpdateDisplayData(const DisplayMap &map);

    void CreateWidgets();
    bool TrayIconAdded() const;
    void OnFirstFrame();
    void OnShowMainWindow();
    bool OnClose();
    void OnGetMinMaxInfo(MINMAXINFO &info);
    void RestoreWindowRect();
    void InvokeOnTrayChannel(const char *method);

    MainWindowCreateArgs m_args;
    std::wstring m_themeMode;
    std::unique_ptr<NotificationAreaIcon> m_trayIcon;
    std::map<std::string, std::unique_ptr<DesktopWidget>, std::less<>> m_widgets;
    std::unique_ptr<engine::MethodChannel> m_widgetChannel;
    std::unique_ptr<engine::MethodChannel> m_trayChannel;
    DisplayTextBound m_displayTextBound;
    std::unique_ptr<engine::MethodChannel> m_startupChannel;
    std::unique_ptr<ViewController> m_viewController;
};
