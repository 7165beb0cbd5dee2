/*
 * Empties the device's stores one after another, with the preferences as the gate: if they are
 * missing or refuse, the wipe throws before it tries anything else. Each later stage has its own
 * try block, so a failure is printed through reportSkipped() and the next stage still runs. A
 * callback or store left unset is passed over without a message.
 */
#include "ui/features/account/view_models/device_wipe.h"

#include <stdexcept>

#include "box_store/box_store.h"
#include "data/services/widgets/widget_storage.h"
#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// Call it from inside a catch block: it describes the exception in flight, and
// std::current_exception() is null anywhere else.
void reportSkipped(const QString &what)
{
    debugPrint(QStringLiteral("⚠️ Account deletion could not clear %1: %2")
                   .arg(what, describeException(std::current_exception())));
}

} // namespace

QStringList wipedBoxes()
{
    return {QStringLiteral("prayer_data"),    QStringLiteral("achievements"),
            QStringLiteral("activity_tracker"), QStringLiteral("prayer_history"),
            QStringLiteral("achievement_notifications"), QStringLiteral("iqamah_data"),
            QStringLiteral("bookmarks")};
}

QCoro::Task<> wipeDevice(DeviceStores stores)
{
    if (!stores.preferences)
        throw std::runtime_error("the preferences store is not initialised");
    if (!stores.preferences->clear())
        throw std::runtime_error("the preferences could not be cleared");
    for (const QString &name : wipedBoxes()) {
        // The try sits inside the loop, so a failing box costs only itself: if "achievements"
        // throws, "activity_tracker" is still cleared.
        try {
            if (stores.boxes && stores.boxes->isBoxOpen(name))
                stores.boxes->box(name).clear();
        } catch (...) {
            reportSkipped(QStringLiteral("the box ") + name);
        }
    }
    // Has to follow the loop, which empties "bookmarks": defaults written any earlier would be
    // cleared again.
    if (stores.reseedBookmarks) {
        try {
            QCoro::Task<> seeding = stores.reseedBookmarks();
            co_await seeding;
        } catch (...) {
            reportSkipped(QStringLiteral("the bookmark defaults"));
        }
    }
    if (stores.cancelNotifications) {
        try {
            stores.cancelNotifications();
        } catch (...) {
            reportSkipped(QStringLiteral("the pending notifications"));
        }
    }
    if (stores.widgets) {
        try {
            const std::shared_ptr<WidgetStorage> widgets = stores.widgets();
            QCoro::Task<> clearing = widgets->clearWidgetData();
            co_await clearing;
            // The redraws wait for the clearing to finish, so that a widget drawing itself again
            // finds the emptied store.
            for (const QString &provider : WidgetStorage::providerNames()) {
                QCoro::Task<> redraw = widgets->requestRedraw(provider);
                co_await redraw;
            }
        } catch (...) {
            reportSkipped(QStringLiteral("the widgets"));
        }
    }
    if (stores.forgetGuest) {
        try {
            QCoro::Task<> forgetting = stores.forgetGuest();
            co_await forgetting;
        } catch (...) {
            reportSkipped(QStringLiteral("the community guest"));
        }
    }
}
