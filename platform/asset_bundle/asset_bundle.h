#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The application's asset folder, holding the paths as the application names
// them ("assets/fonts/...", ".env"). The host reads files from the same
// folder. Reads of small files are cached; a path that leaves the folder is
// refused.
class AssetBundle {
public:
    // Larger files are read afresh each time and never kept: whoever reads
    // a large asset (a font, a list) turns it into what it needs, and a
    // copy here would stay for the whole process beside that.
    static constexpr qsizetype kMaxCachedBytes = 64 * 1024;

    explicit AssetBundle(QString root);

    QString root() const { return m_root; }
    // Absent when the file does not exist, cannot be read or lies outside.
    std::optional<QByteArray> loadBytes(const QString &path);
    std::optional<QString> loadString(const QString &path);
    // The absolute file path of an asset inside the folder, or empty.
    QString filePath(const QString &path) const;

    // "<executable folder>/data/app_assets", unless MIQVERA_ASSETS_DIR names another.
    static QString defaultRoot();
    // The process's bundle, set by start-up (and by tests). Null until then.
    static AssetBundle *shared();
    static void setShared(AssetBundle *bundle);

private:
    QString m_root;
    QHash<QString, QByteArray> m_cache;
};
