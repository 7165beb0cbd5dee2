#include "paths/app_directories.h"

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
