#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <bit>

#include "sqlite/sqlite_database.h"

// Builds a stored entry byte by byte in the box store's value encoding, to put
// records into a store that the application's own writers would never write.
class StoredBytes {
public:
    StoredBytes &byte(int value)
    {
        m_bytes.append(char(quint8(value)));
        return *this;
    }
    StoredBytes &float64(double value)
    {
        char raw[8];
        qToLittleEndian(std::bit_cast<quint64>(value), raw);
        m_bytes.append(raw, 8);
        return *this;
    }
    StoredBytes &text(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        char raw[4];
        qToLittleEndian(quint32(utf8.size()), raw);
        m_bytes.append(raw, 4).append(utf8);
        return *this;
    }
    // Tagged values.
    StoredBytes &null() { return byte(0); }
    StoredBytes &integer(qint64 value) { return byte(1).float64(double(value)); }
    StoredBytes &boolean(bool value) { return byte(3).byte(value ? 1 : 0); }
    StoredBytes &string(const QString &value) { return byte(4).text(value); }
    StoredBytes &record(int typeId) { return byte(32 + typeId); }

    QByteArray bytes() const { return m_bytes; }
    QByteArray cut(int dropped) const { return m_bytes.left(m_bytes.size() - dropped); }

private:
    QByteArray m_bytes;
};

// Puts raw bytes under a text key of a box in the store's database file.
inline void putStoredEntry(const QString &folder, const QString &box, const QString &key, const QByteArray &bytes)
{
    SqliteDatabase db(folder + QStringLiteral("/boxes.sqlite"));
    db.exec("CREATE TABLE IF NOT EXISTS entries (box TEXT NOT NULL, kind INTEGER NOT NULL, key NOT NULL,"
            " value BLOB NOT NULL, PRIMARY KEY (box, kind, key)) WITHOUT ROWID");
    auto insert = db.prepare("INSERT OR REPLACE INTO entries (box, kind, key, value) VALUES (?1, 1, ?2, ?3)");
    insert.bindText(1, box).bindText(2, key).bindBlob(3, bytes);
    insert.run();
}
