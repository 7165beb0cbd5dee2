// Entry point of the Windows host: single instance, the main window with the
// engine, and the message loop.

#include <windows.h>

#include <shobjidl.h>

#include <memory>

#include "desktop_widget_factory.h"
#include "host_startup.h"
#include "loopback_engine.h"
#include "main_window.h"
#include "tray_icon.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();
    // Failures of both are ignored: the host runs without them.
    const ComApartment com;
    SetCurrentProcessExplicitAppUserModelID(kAppUserModelId);

    EngineProject project = MakeEngineProject(kEngineProjectFolder);
    std::vector<std::string> arguments = ReadCommandLineArguments();
    const bool startInTray = TakeStartInTrayFlag(arguments);

    const SingleInstanceLock instance(kSingleInstanceMutexName);
    if (instance.anotherInstanceRuns()) {
        HandOverToRunningInstance(GetCommandLineW(), startInTray);
        return 0;
    }

    project.entry_point_arguments = std::move(arguments);
    MainWindowCreateArgs windowArgs;
    windowArgs.project = std::move(project);
    windowArgs.startInTray = startInTray;
    windowArgs.createViewController = LoopbackViewControllerFactory();
    windowArgs.createTrayIcon = [](HWND mainWindow) {
        TrayIconCreateArgs trayArgs;
        trayArgs.mainWindow = mainWindow;
        return std::make_unique<TrayIcon>(std::move(trayArgs));
    };
    windowArgs.createWidget = [](std::string_view id, HWND mainWindow) -> std::unique_ptr<DesktopWidget> {
        WidgetCreateArgs widgetArgs;
        widgetArgs.owner = mainWindow;
        return MakeDesktopWidget(id, std::move(widgetArgs));
    };
    auto window = std::make_unique<MainWindow>(std::move(windowArgs));
    if (!window->Create(kMainWindowTitle, kMainWindowOrigin, kMainWindowSize))
        return 1;
    window->SetQuitOnClose(true);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window->PreTranslateMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The quit message's code is not the process's: a normal end is 0.
    return 0;
}
