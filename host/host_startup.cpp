#include "host_startup.h"

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

#include "app_links_plugin.h"
#include "host_messages.h"
#include "text_conversion.h"
#include "win32_window.h"

ComApartment::ComApartment()
    // S_FALSE (already initialised the same way) also takes a reference that
    // must be given back; RPC_E_CHANGED_MODE and real failures take none.
    : m_initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ComApartment::~ComApartment()
{
    if (m_initialized)
        CoUninitialize();
}

void OpenDebugConsole()
{
    if (!AllocConsole())
        return;
    FILE *stream = nullptr;
    if (_wfreopen_s(&stream, L"CONOUT$", L"w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (_wfreopen_s(&stream, L"CONOUT$", L"w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    // The engines here keep no output streams of their own to resynchronise.
}

std::vector<std::string> ReadCommandLineArguments(const wchar_t *commandLine)
{
    int count = 0;
    const UniqueLocalMemory<LPWSTR> arguments(CommandLineToArgvW(commandLine, &count));
    if (!arguments)
        return {};
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i)
        result.push_back(Utf16ToUtf8(arguments.get()[i]));
    return result;
}

std::vector<std::string> ReadCommandLineArguments() { return ReadCommandLineArguments(GetCommandLineW()); }

bool TakeStartInTrayFlag(std::vector<std::string> &arguments)
{
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        if (*it == kStartInTrayFlag) {
            arguments.erase(it);
            return true;
        }
    }
    return false;
}

EngineProject MakeEngineProject(std::wstring_view folder)
{
    const std::wstring base(folder);
    return EngineProject{
        .asset_folder = base + L"\\" + kAssetBundleFolder,
        .icu_data_file = base + L"\\icudtl.dat",
        .application_library = base + L"\\app.so",
        .entry_point = {},
        .entry_point_arguments = {},
    };
}

SingleInstanceLock::SingleInstanceLock(const wchar_t *name) : m_mutex(CreateMutexW(nullptr, FALSE, name))
{
    m_anotherInstanceRuns = m_mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

void HandOverToRunningInstance(std::wstring_view commandLine, bool startInTray)
{
    // Started for the tray (the sign-in launch) while already running: the
    // running instance stays as it is.
    if (startInTray)
        return;
    // Hidden windows are found too, so a window waiting in the tray comes back.
    const HWND running = FindWindowW(kMainWindowClassName, kMainWindowTitle);
    if (!running)
        return;
    ForwardCommandLine(running, commandLine);
    // Windows lets only the foreground process raise another window; this
    // process was just started by the user, so it passes that right on, or
    // the running window would only flash in the taskbar.
    DWORD runningProcess = 0;
    GetWindowThreadProcessId(running, &runningProcess);
    AllowSetForegroundWindow(runningProcess);
    PostMessageW(running, kShowMainWindowMessage, 0, 0);
}
