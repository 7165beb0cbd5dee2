#pragma once

#include <windows.h>

#include <string_view>

#include "display_map.h"

// The notification-area icon as the main window uses it. The main window
// works without one: no icon counts as one that was not added, so closing
// the window quits the program.
class NotificationAreaIcon {
public:
    virtual ~NotificationAreaIcon() = default;

    // Sees every message of the main window first; true when it took it.
    virtual bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // The message loop's keyboard filter; true when the message is consumed.
    virtual bool PreTranslateMessage(const MSG &message) = 0;
    // The last add of the icon succeeded.
    virtual bool added() const = 0;
    // The tray channel's "title": the tooltip, and a fresh picture.
    virtual void SetTitle(std::wstring_view text) = 0;
    // The tray channel's "update": merged into the icon's display map.
    virtual void Update(const DisplayMap &map) = 0;
};
