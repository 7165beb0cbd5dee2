#include "data/app_stores.h"

#include "box_store/box_store.h"
#include "domain/models/box_adapters.h"
#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// The boxes every feature expects to find open.
const char *const kBoxes[] = {"prayer_data",      "achievements",              "activity_tracker", "prayer_history",
                              "achievement_notifications", "bookmarks",         "iqamah_data"};

// A record that could not be read is left in the file and out of memory; the
// rest of its box opens. The user loses sight of that one record, so it is
// told in the log and the crash breadcrumbs.
void reportSkippedEntries(const Box &box)
{
    for (const SkippedBoxEntry &entry : box.skippedEntries()) {
        const QString line = QStringLiteral("box \"%1\", key %2 could not be read and was left out: %3")
                                 .arg(box.name(), entry.key, entry.reason);
        debugPrint(QStringLiteral("⚠️ ") + line);
        CrashReporter::log(line);
    }
}

} // namespace

namespace app_stores {

std::unique_ptr<BoxStore> openBoxStore(const QString &folder)
{
    auto store = std::make_unique<BoxStore>(folder);
    registerBoxAdapters(*store);
    for (const char *name : kBoxes)
        reportSkippedEntries(store->openBox(QString::fromUtf8(name)));
    return store;
}

std::unique_ptr<Preferences> openPreferences(const QString &folder)
{
    return std::make_unique<Preferences>(folder + QStringLiteral("/preferences.sqlite"));
}

} // namespace app_stores
