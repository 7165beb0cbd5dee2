/*
 * Fills a new SQLite file within one transaction. The constructor clears the path, applies the
 * schema and begins the transaction; the insert methods add to it, and finish commits, stamps and
 * closes. They share m_db, which finish releases, so no other method may be called after it.
 */
#include "dua_pack_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <string>

#include "sqlite/sqlite_database.h"

namespace {

void bindOptional(SqliteStatement &statement, int index, const std::optional<QString> &text)
{
    if (text)
        statement.bindText(index, *text);
    else
        statement.bindNull(index);
}

} // namespace

DuaPackWriter::DuaPackWriter(const QString &path, const QString &schemaPath)
{
    // Read before anything is deleted, so an unreadable schema leaves the existing pack in place.
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the pack schema " + schemaPath.toStdString());
    const QByteArray sql = schema.readAll();

    QDir().mkpath(QFileInfo(path).absolutePath());
    // The side files go too, since SQLite could take a leftover journal or WAL for part of the new
    // database.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    m_db = std::make_unique<SqliteDatabase>(path);
    m_db->exec("PRAGMA foreign_keys = ON");
    m_db->exec(sql.constData());
    m_db->exec("BEGIN");
}

// Defined here because unique_ptr needs the complete SqliteDatabase, which the header only
// declares.
DuaPackWriter::~DuaPackWriter() = default;

void DuaPackWriter::setMeta(const QString &key, const QString &value)
{
    m_db->prepare("INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)").bindText(1, key).bindText(2, value).run();
}

void DuaPackWriter::addCategory(const QString &name, const QString &kind, int position)
{
    m_db->prepare("INSERT INTO categories (name, kind, position) VALUES (?1, ?2, ?3)")
        .bindText(1, name)
        .bindText(2, kind)
        .bindInt(3, position)
        .run();
}

void DuaPackWriter::addDua(const DuaPackRow &row)
{
    auto statement = m_db->prepare(
        "INSERT INTO duas (id, category, position, title, arabic, transliteration, translation, reference, "
        "hadith_arabic, virtue, explanation) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    statement.bindInt(1, row.id).bindText(2, row.category).bindInt(3, row.position);
    bindOptional(statement, 4, row.title);
    bindOptional(statement, 5, row.arabic);
    bindOptional(statement, 6, row.transliteration);
    bindOptional(statement, 7, row.translation);
    bindOptional(statement, 8, row.reference);
    bindOptional(statement, 9, row.hadithArabic);
    bindOptional(statement, 10, row.virtue);
    bindOptional(statement, 11, row.explanation);
    statement.run();
}

void DuaPackWriter::finish(int version)
{
    // The journal mode cannot be changed inside a transaction, so the commit comes first.
    m_db->exec("COMMIT");
    m_db->exec(("PRAGMA user_version = " + std::to_string(version)).c_str());
    m_db->exec("PRAGMA journal_mode = DELETE");
    m_db.reset();
}
