#pragma once

#include <QString>

#include <memory>
#include <optional>

class SqliteDatabase;

// One du'a as the pack stores it; an absent text is stored as NULL.
struct DuaPackRow {
    qint64 id = 0;
    QString category;
    int position = 0;
    std::optional<QString> title;
    std::optional<QString> arabic;
    std::optional<QString> transliteration;
    std::optional<QString> translation;
    std::optional<QString> reference;
    std::optional<QString> hadithArabic;
    std::optional<QString> virtue;
    std::optional<QString> explanation;
};

// Writes a du'a pack: a new SQLite file laid out by the schema file, filled
// row by row, then stamped with its version in user_version and switched to
// rollback-journal mode, as content packs are shipped (they are opened
// read-only). Every method throws SqliteError (or std::runtime_error for an
// unreadable schema file); a pack that was not finished is not a pack.
class DuaPackWriter {
public:
    // Replaces any file at the path.
    DuaPackWriter(const QString &path, const QString &schemaPath);
    ~DuaPackWriter();
    DuaPackWriter(const DuaPackWriter &) = delete;
    DuaPackWriter &operator=(const DuaPackWriter &) = delete;

    void setMeta(const QString &key, const QString &value);
    // kind: "dua" or "feeling".
    void addCategory(const QString &name, const QString &kind, int position);
    void addDua(const DuaPackRow &row);
    // Commits, stamps the version and closes the file.
    void finish(int version);

private:
    std::unique_ptr<SqliteDatabase> m_db;
};
