#include "data/app_stores.h"

#include <QFileInfo>

#include "box_store/box_store.h"
#include "domain/models/box_adapters.h"
#include "preferences/preferences.h"
#include "sqlite/damaged_database.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// The boxes every feature expects to find open.
const char *const kBoxes[] = {"prayer_data",      "achievements",              "activity_tracker", "prayer_history",
                              "achievement_notifications", "bookmarks",         "iqamah_data"};

void logStoreLine(const QString &marker, const QString &line)
{
    debugPrint(marker + line);
    CrashReporter::log(line);
}

// A record that could not be read is left in the file and out of memory; the
// rest of its box opens. The user loses sight of that one record, so it is
// told in the log and the crash breadcrumbs.
void reportSkippedEntries(const Box &box)
{
    for (const SkippedBoxEntry &entry : box.skippedEntries())
        logStoreLine(QStringLiteral("⚠️ "), QStringLiteral("box \"%1\", key %2 could not be read and was left out: %3")
                                              .arg(box.name(), entry.key, entry.reason));
}

std::unique_ptr<BoxStore> openBoxesAsStartUpExpects(const QString &folder)
{
    auto store = std::make_unique<BoxStore>(folder);
    registerBoxAdapters(*store);
    for (const char *name : kBoxes)
        reportSkippedEntries(store->openBox(QString::fromUtf8(name)));
    return store;
}

// Moves the damaged file aside and says so; the caller makes the fresh one.
QString keepDamagedStore(const QString &path, const QString &what, const QDateTime &now)
{
    const QString kept = damaged_database::setAside(path, now);
    logStoreLine(QStringLiteral("⚠️ "), QStringLiteral("%1 could not be read; %2 was kept as %3 at %4 and a fresh one made")
                                          .arg(what, QFileInfo(path).fileName(), QFileInfo(kept).fileName(),
                                               now.toString(Qt::ISODate)));
    return kept;
}

void reportCarriedOver(const QString &what, int carried)
{
    logStoreLine(QStringLiteral("⚠️ "), QStringLiteral("%1: %2 carried over from the damaged file").arg(what).arg(carried));
}

} // namespace

namespace app_stores {

QString StoreReset::notice() const
{
    if (store == Settings)
        return carriedOver > 0 ? QStringLiteral("Some of your settings could not be read and were reset.")
                               : QStringLiteral("Your settings could not be read and were reset.");
    return carriedOver > 0 ? QStringLiteral("Some of your saved records could not be read and were reset.")
                           : QStringLiteral("Your saved records could not be read and were reset.");
}

std::unique_ptr<BoxStore> openBoxStore(const QString &folder, QList<StoreReset> *resets, const QDateTime &now)
{
    const QString what = QStringLiteral("The saved records");
    try {
        return openBoxesAsStartUpExpects(folder);
    } catch (const BoxStoreError &error) {
        if (!error.damaged())
            throw;
        logStoreLine(QStringLiteral("❌ "), what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    const QString kept = keepDamagedStore(folder + QStringLiteral("/boxes.sqlite"), what, now);
    // The records go in as they were stored, before any box reads them, so
    // the boxes open with them and skip what no adapter can read.
    int carried = 0;
    {
        BoxStore fresh(folder);
        carried = fresh.carryOver(kept);
    }
    reportCarriedOver(what, carried);
    if (resets)
        resets->append({StoreReset::SavedRecords, kept, carried});
    return openBoxesAsStartUpExpects(folder);
}

std::unique_ptr<Preferences> openPreferences(const QString &folder, QList<StoreReset> *resets, const QDateTime &now)
{
    const QString path = folder + QStringLiteral("/preferences.sqlite");
    const QString what = QStringLiteral("The settings");
    try {
        return std::make_unique<Preferences>(path);
    } catch (const PreferencesError &error) {
        if (!error.damaged())
            throw;
        logStoreLine(QStringLiteral("❌ "), what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    const QString kept = keepDamagedStore(path, what, now);
    auto fresh = std::make_unique<Preferences>(path);
    const int carried = fresh->carryOver(kept);
    reportCarriedOver(what, carried);
    if (resets)
        resets->append({StoreReset::Settings, kept, carried});
    return fresh;
}

} // namespace app_stores
