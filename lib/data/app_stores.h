#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>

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
// for the user to be told. Both still throw when no store can be made at all;
// a data folder that cannot be written is first traded for a stand-in
// (below), so that happens only when the temporary folder fails as well.
namespace app_stores {

// A store that was replaced by a fresh one, or the data folder by a stand-in.
struct StoreReset {
    enum Store { Settings, SavedRecords, WholeFolder };
    Store store;
    QString keptAs;    // the damaged file's path now; for the folder, the folder the user's data stays in
    int carriedOver;   // values or records taken into the fresh store; files copied into the stand-in
    // One line for the user.
    QString notice() const;
};

// A private temporary folder that takes the place of a data folder the
// stores cannot be written in (a file where the folder should be, no rights,
// a read-only disk), holding a copy of the stores that can still be read
// there. The application then starts as usual rather than stopping at an
// error: what the user changes lasts until it closes, and the folder itself
// is never touched. The copy goes when this does.
class StandInDataFolder {
public:
    // A stand-in when the stores cannot be written in the folder; none when
    // they can, or when no temporary folder can be made either.
    static std::unique_ptr<StandInDataFolder> forUnwritable(const QString &folder);
    // A stand-in holding a copy of the folder's stores; none when no
    // temporary folder can be made.
    static std::unique_ptr<StandInDataFolder> copyOf(const QString &folder);
    // Whether the stores' files can be made and written in the folder.
    static bool storesWritableIn(const QString &folder);

    QString path() const { return m_folder.path(); }
    // The store files copied over from the unwritable folder.
    int copiedFiles() const { return m_copied; }

private:
    StandInDataFolder() = default;

    QTemporaryDir m_folder;
    int m_copied = 0;
};

std::unique_ptr<BoxStore> openBoxStore(const QString &folder, QList<StoreReset> *resets = nullptr,
                                       const QDateTime &now = QDateTime::currentDateTime());
std::unique_ptr<Preferences> openPreferences(const QString &folder, QList<StoreReset> *resets = nullptr,
                                             const QDateTime &now = QDateTime::currentDateTime());

} // namespace app_stores
