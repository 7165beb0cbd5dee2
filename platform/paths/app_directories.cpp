#include "paths/app_directories.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString &documentsFolder()
{
    static QString folder;
    return folder;
}

QString &applicationSupportFolder()
{
    static QString folder;
    return folder;
}

// A folder with the sticky bit (the temporary folder, say) is shared by
// design: named as a data folder, it is used as it is, never closed to the
// others who keep their files there.
bool isSharedFolder(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_ISVTX);
}
} // namespace

QString AppDirectories::documents()
{
    const QString &folder = documentsFolder();
    return folder.isEmpty() ? defaultDocuments() : folder;
}

void AppDirectories::setDocuments(const QString &folder) { documentsFolder() = folder; }

QString AppDirectories::defaultDocuments()
{
    const QString overridden = qEnvironmentVariable("MIQVERA_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AppDirectories::applicationSupport()
{
    const QString &folder = applicationSupportFolder();
    return folder.isEmpty() ? defaultDocuments() : folder;
}

void AppDirectories::setApplicationSupport(const QString &folder) { applicationSupportFolder() = folder; }

bool AppDirectories::makePrivateFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).absolutePath();
    constexpr QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileInfo existing(path);
    if (existing.isDir()) {
        // One made by an earlier version, or by hand, may be open to others:
        // it is closed now. Only a folder of this user's own can be, and one
        // that is not is used as it is.
        if (!existing.isSymLink() && existing.ownerId() == ::getuid() && !isSharedFolder(path)
            && (existing.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser
                                           | QFileDevice::ExeUser)))
            QFile::setPermissions(path, ownerOnly);
        return true;
    }
    // Only the folder itself is private; parents are shared places such as
    // the user's data folder and keep the usual mode.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    return QDir().mkdir(path, ownerOnly) || QFileInfo(path).isDir();
}
