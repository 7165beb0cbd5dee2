#include "data/app_stores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "box_store/box_store.h"
#include "domain/models/box_adapters.h"
#include "paths/app_directories.h"
#include "preferences/preferences.h"
#include "sqlite/damaged_database.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// The boxes every feature expects to find open.
const char *const kBoxes[] = {"prayer_data",      "achievements",              "activity_tracker", "prayer_history",
                              "achievement_notifications", "bookmarks",         "iqamah_data"};

// The stores' files in a data folder, with the write-ahead logs that hold
// their newest rows (the shared-memory files are made again from those).
const char *const kStoreFiles[] = {"preferences.sqlite", "preferences.sqlite-wal", "boxes.sqlite", "boxes.sqlite-wal"};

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
    if (store == WholeFolder)
        return QStringLiteral("Miqvera cannot save to %1, so changes made now last only until it closes.")
            .arg(QDir::toNativeSeparators(keptAs));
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

bool StandInDataFolder::storesWritableIn(const QString &folder)
{
    if (!AppDirectories::makePrivateFolder(folder))
        return false;
    // A file made and gone again: the folder's rights, a full or read-only
    // disk, all say no here as they would to SQLite's own files.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    if (!probe.open())
        return false;
    for (const char *name : kStoreFiles) {
        const QFileInfo file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (file.exists() && !file.isWritable())
            return false;
    }
    return true;
}

std::unique_ptr<StandInDataFolder> StandInDataFolder::forUnwritable(const QString &folder)
{
    return storesWritableIn(folder) ? nullptr : copyOf(folder);
}

std::unique_ptr<StandInDataFolder> StandInDataFolder::copyOf(const QString &folder)
{
    std::unique_ptr<StandInDataFolder> standIn(new StandInDataFolder);
    if (!standIn->m_folder.isValid()) {
        logStoreLine(QStringLiteral("❌ "), QStringLiteral("No temporary folder could be made for a copy of %1: %2")
                                              .arg(folder, standIn->m_folder.errorString()));
        return nullptr;
    }
    for (const char *name : kStoreFiles) {
        const QString from = QDir(folder).filePath(QString::fromLatin1(name));
        const QString to = standIn->path() + QLatin1Char('/') + QString::fromLatin1(name);
        // The copy takes the original's rights, which may be read-only.
        if (QFileInfo(from).isFile() && QFile::copy(from, to)
            && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            ++standIn->m_copied;
    }
    logStoreLine(QStringLiteral("⚠️ "), QStringLiteral("The data folder %1 cannot be written; this run keeps its data in %2 "
                                                      "(%3 store files copied), and nothing is saved to the folder")
                                          .arg(folder, standIn->path())
                                          .arg(standIn->m_copied));
    return standIn;
}

} // namespace app_stores
