#pragma once

#include <QTemporaryDir>

#include "paths/app_directories.h"

// The documents folder swapped for a fresh temporary one while the object
// lives, so caches and downloads never touch the user's own.
class TemporaryDocuments {
public:
    TemporaryDocuments() : m_previous(AppDirectories::documents())
    {
        AppDirectories::setDocuments(m_folder.filePath(QStringLiteral("documents")));
    }
    ~TemporaryDocuments() { AppDirectories::setDocuments(m_previous); }
    TemporaryDocuments(const TemporaryDocuments &) = delete;
    TemporaryDocuments &operator=(const TemporaryDocuments &) = delete;

    // A path beside the documents folder, for the test's own files.
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};
