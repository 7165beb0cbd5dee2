#pragma once

#include <windows.h>

// The notification-area icon as the main window uses it. The main window
// works without one: no icon counts as one that was not added, so closing
// the window quits the program.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;

    // Sees every message of the main window first; true when it took it.
    virtual bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // The message loop's keyboard filter; true when the message is consumed.
    virtual bool PreTranslateMessage(const MSG &message) = 0;
    // The last add of the icon succeeded.
    virtual bool added() const = 0;
};
