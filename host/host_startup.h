#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine_interface.h"
#include "win32_handles.h"
#include "window_geometry.h"

inline constexpr wchar_t kAppUserModelId[] = L"com.yarrowbyte.miqvera";
inline constexpr wchar_t kSingleInstanceMutexName[] = L"Local\\Yarrowbyte.Miqvera.Desktop";
inline constexpr std::string_view kStartInTrayFlag = "--start-in-tray";
inline constexpr wchar_t kMainWindowTitle[] = L"Miqvera";
inline constexpr DipPoint kMainWindowOrigin{10, 10};
inline constexpr DipSize kMainWindowSize{1080, 780};
inline constexpr wchar_t kEngineProjectFolder[] = L"data";

// Opens a console for a process started under a debugger.
void OpenDebugConsole();

// The arguments of a command line without the program name, as UTF-8; an
// argument that is not valid UTF-16 becomes an empty string.
std::vector<std::string> ReadCommandLineArguments(const wchar_t *commandLine);
// This process's arguments.
std::vector<std::string> ReadCommandLineArguments();

// Removes the first argument that is exactly "--start-in-tray" and tells
// whether there was one; later ones stay.
bool TakeStartInTrayFlag(std::vector<std::string> &arguments);

// The engine project below a folder relative to the executable.
EngineProject MakeEngineProject(std::wstring_view folder);

// COM for this thread, single-threaded apartment, for as long as the object
// lives. It is uninitialised only when this object's initialisation
// succeeded: a thread already in another apartment keeps its COM as it was.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

    bool initialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

// The per-session mutex that makes the first instance the only one.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const wchar_t *name);

    // Another process (or an earlier lock in this one) holds the name. When
    // the mutex could not be made at all, this process carries on as the
    // first instance.
    bool anotherInstanceRuns() const { return m_anotherInstanceRuns; }

private:
    UniqueHandle m_mutex;
    bool m_anotherInstanceRuns = false;
};

// A second instance's part: unless it was started for the tray, it hands its
// command line to the running main window and asks it to come forward.
// Nothing happens when no running window is found.
void HandOverToRunningInstance(std::wstring_view commandLine, bool startInTray);
