#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class BoxStore;
class Preferences;

// The application's two stores in a data folder, opened as start-up opens
// them: the box store with its adapters and the boxes every feature expects
// to find open, and the preferences file. A record that cannot be read is
// left out of its box and reported.
//
// A store whose file cannot be read at all (not a database, damaged, or of
// another shape) never keeps the application from starting: the file is
// moved aside and kept, a fresh store takes its place with whatever SQLite
// could still read of the old one, and the reset is logged and handed back
// for the user to be told. Both still throw when no store can be made at all
// (a folder that cannot be written, say).
namespace app_stores {

// A store that was replaced by a fresh one.
struct StoreReset {
    enum Store { Settings, SavedRecords };
    Store store;
    QString keptAs;    // the damaged file's path now
    int carriedOver;   // values or records taken into the fresh store
    // One line for the user.
    QString notice() const;
};

std::unique_ptr<BoxStore> openBoxStore(const QString &folder, QList<StoreReset> *resets = nullptr,
                                       const QDateTime &now = QDateTime::currentDateTime());
std::unique_ptr<Preferences> openPreferences(const QString &folder, QList<StoreReset> *resets = nullptr,
                                             const QDateTime &now = QDateTime::currentDateTime());

} // namespace app_stores
