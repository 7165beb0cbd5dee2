#pragma once

#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>

class BoxStore;
class Preferences;
class WidgetStorage;

// What the device keeps of a user, to be emptied once the account is gone.
struct DeviceStores {
    Preferences *preferences = nullptr;
    BoxStore *boxes = nullptr;
    // Writes the default bookmark categories back, so the library works
    // without a restart.
    std::function<QCoro::Task<>()> reseedBookmarks;
    std::function<void()> cancelNotifications;
    // The home-screen widgets' shared store: emptied, then every widget is
    // asked to redraw, so none goes on showing the account's data. Looked
    // up only then: a store that cannot be opened is skipped like the rest.
    std::function<std::shared_ptr<WidgetStorage>()> widgets;
    // Forgets the guest this device took part in the community as (the
    // backend's anonymous sign-in), so the device starts as a new guest.
    std::function<QCoro::Task<>()> forgetGuest;
};

// The boxes emptied, in this order.
QStringList wipedBoxes();

// Clears every preference (throws when the store refuses: nothing else is
// touched then), then every box of wipedBoxes() that is open, re-seeds the
// bookmarks, cancels the pending notifications, clears the widget store and
// has every widget redrawn, and forgets the guest. A failure after the
// preferences is printed and skipped.
QCoro::Task<> wipeDevice(DeviceStores stores);
