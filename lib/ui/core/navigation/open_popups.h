#pragma once

class QObject;
class QWindow;

// The menus and dialogs of Qt Quick Controls (popups) are drawn in the
// window's overlay, above the navigator's pages, dialogs and sheets, so the
// system back acts on them first. A popup that does not hold the keyboard
// never sees the Back key, and none is handed it on this platform, so the
// navigator closes them itself.
namespace OpenPopups {

// The open popup the system back acts on: the one holding the keyboard,
// else the one drawn highest (the last of equals); null when none is open.
QObject *top(const QWindow *window);

// Closes it as Escape would, that is only when its close policy lets Escape
// close it (a dialog is rejected).
void dismiss(QObject *popup);

} // namespace OpenPopups
