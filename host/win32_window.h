#pragma once

#include <windows.h>

#include <string>

#include "window_geometry.h"

class DesktopEnvironment;

// The fixed class of the main window: a second instance finds the running
// one by this class and the title.
inline constexpr wchar_t kMainWindowClassName[] = L"MiqveraMainWindow";

// A top-level, per-monitor DPI aware window whose messages reach a virtual
// handler. It keeps one child (the engine's view) filling the client area.
class Win32Window {
public:
    explicit Win32Window(DesktopEnvironment &environment);
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the window, hidden, at a dip origin and size scaled by the DPI
    // of the monitor under the origin; true when it exists and OnCreate
    // succeeded.
    bool Create(const std::wstring &title, DipPoint origin, DipSize size);
    // OnDestroy, then the window goes; the class goes with the last object.
    void Destroy();

    RECT GetClientArea() const;
    HWND GetHandle() const { return m_window; }
    void SetChildContent(HWND content);
    void SetQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }
    // SW_SHOWNORMAL; returns whether the window was visible before.
    bool Show();

    // Dark or light title bar from Windows' app theme; unchanged when the
    // setting cannot be read.
    static void UpdateTitleBarTheme(HWND window, DesktopEnvironment &environment);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnCreate() { return true; }
    // Runs from Destroy and again from WM_DESTROY: a second run must find
    // nothing left to release.
    virtual void OnDestroy() {}

    DesktopEnvironment &environment() const { return m_environment; }

private:
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static bool EnsureClassRegistered();
    static void EnableNonClientScaling(HWND window);

    DesktopEnvironment &m_environment;
    bool m_quitOnClose = false;
    HWND m_window = nullptr;
    HWND m_childContent = nullptr;
};
