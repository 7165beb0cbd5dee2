#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

struct EngineViewCreateArgs {
    int width = 0;
    int height = 0;
    // Shown in place of the application's drawing, which happens elsewhere.
    std::wstring placeholderText;
    // Receives the view's messages from WM_APP on (an engine's socket events);
    // returns whether it handled one.
    std::function<bool(UINT message, WPARAM wparam, LPARAM lparam)> onPrivateMessage;
};

// The engine's view: a child window that fills the main window's client area
// and shows a plain placeholder.
class EngineViewWindow {
public:
    // Null when the window could not be created.
    static std::unique_ptr<EngineViewWindow> Create(EngineViewCreateArgs args);
    ~EngineViewWindow();
    EngineViewWindow(const EngineViewWindow &) = delete;
    EngineViewWindow &operator=(const EngineViewWindow &) = delete;

    HWND handle() const { return m_window; }

private:
    explicit EngineViewWindow(EngineViewCreateArgs args) : m_args(std::move(args)) {}

    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void OnPaint();

    EngineViewCreateArgs m_args;
    HWND m_window = nullptr;
};
