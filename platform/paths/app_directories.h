#pragma once

#include <QString>

// The application's own folders. The documents folder holds what the
// application keeps for the user (the stores, the installed content packs):
// start-up sets it to its data folder; until then it is MIQVERA_DATA_DIR when
// that is set, else the platform's application-data folder.
class AppDirectories {
public:
    static QString documents();
    static void setDocuments(const QString &folder);

    // MIQVERA_DATA_DIR, else the platform's application-data folder.
    static QString defaultDocuments();

    // Files the application makes for its own use (the picked azan sound).
    // Start-up points it at the data folder, so nothing is written
    // elsewhere; until then it is the documents folder's default.
    static QString applicationSupport();
    static void setApplicationSupport(const QString &folder);

    // Makes the folder (and any missing parents) so that only this user can
    // enter it: the stores inside hold the user's data. A folder of this
    // user's that already exists is made so too. False when it cannot be
    // made.
    static bool makePrivateFolder(const QString &folder);
};
