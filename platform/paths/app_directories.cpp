#include "paths/app_directories.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    if (QFileInfo(path).isDir())
        return true;
    // Only the folder itself is private; parents are shared places such as
    // the user's data folder and keep the usual mode.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    return QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
           || QFileInfo(path).isDir();
}
