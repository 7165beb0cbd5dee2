#pragma once

#include <QStringList>

#include <QCoroTask>

#include <functional>

class BoxStore;
class Preferences;

// What the device keeps of a user, to be emptied once the account is gone.
struct DeviceStores {
    Preferences *preferences = nullptr;
    BoxStore *boxes = nullptr;
    // Writes the default bookmark categories back, so the library works
    // without a restart.
    std::function<QCoro::Task<>()> reseedBookmarks;
    std::function<void()> cancelNotifications;
    // Empties the home-screen widgets' shared store and has them redrawn.
    std::function<QCoro::Task<>()> clearWidgets;
};

// The boxes emptied, in this order.
QStringList wipedBoxes();

// Clears every preference (throws when the store refuses: nothing else is
// touched then), then every box of wipedBoxes() that is open, re-seeds the
// bookmarks, cancels the pending notifications and clears the widgets. A
// failure after the preferences is printed and skipped.
QCoro::Task<> wipeDevice(DeviceStores stores);
