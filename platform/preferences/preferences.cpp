/*
 * Keeps typed values in an in-memory hash backed by one SQLite table. Construction makes the
 * folder, opens the file and loads the readable rows; after that, reads are answered from the hash
 * alone. The setters meet in store(), which, like remove() and clear(), changes the table first
 * and the hash only when that worked, so a failed write leaves both as they were. SQLite errors
 * leave the constructor as PreferencesError, while later writes log them and return false.
 */
#include "preferences/preferences.h"

#include "paths/app_directories.h"
#include "sqlite/damaged_database.h"
#include "sqlite/sqlite_database.h"

#include <QDebug>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// The type column; stored in the database, so the numbers never change.
enum StoredType : qint64 {
    StoredBool = 1,
    StoredInt = 2,
    StoredDouble = 3,
    StoredString = 4,
    StoredStringList = 5,
};

// Hands out the pointer by reference, so shared(), setShared() and the destructor work on the same
// static. It starts null and owns nothing.
Preferences *&sharedPreferences()
{
    static Preferences *preferences = nullptr;
    return preferences;
}

// A list of texts as a blob: for each text, its UTF-8 byte length (4 bytes,
// little-endian) and the bytes. Nothing inside a text can be mistaken for a
// separator, and the empty list is the empty blob.
QByteArray encodeStringList(const QStringList &list)
{
    // The list {"ab", ""} becomes 2,0,0,0,'a','b',0,0,0,0: ten bytes, the last four being the
    // empty text.
    QByteArray bytes;
    for (const QString &text : list) {
        const QByteArray utf8 = text.toUtf8();
        char size[4];
        qToLittleEndian(quint32(utf8.size()), size);
        bytes.append(size, 4);
        bytes.append(utf8);
    }
    return bytes;
}

// Undoes encodeStringList. A cut-off length or text gives nullopt rather than a shortened list; an
// empty blob skips the loop and is a valid empty list.
std::optional<QStringList> decodeStringList(const QByteArray &bytes)
{
    QStringList list;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 4)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos);
        pos += 4;
        // The length comes from the file, so it is checked against what is left before the text is
        // read: with 6 bytes left, a length of 7 ends the decoding.
        if (size > quint64(bytes.size() - pos))
            return std::nullopt;
        list.append(QString::fromUtf8(bytes.constData() + pos, qsizetype(size)));
        pos += qsizetype(size);
    }
    return list;
}

// Equal and of the same type; doubles by their bits, so 0.0 replaces -0.0
// and a NaN matches itself.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // QVariant's own == treats numbers of different types as equal when their values are, so
    // writing the double 1.0 over the integer 1 would look like no change and getDouble() would
    // still find nothing.
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType().id() == QMetaType::Double)
        return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    return a == b;
}

// The value of a row (its type in column 1, its value in column 2), or an
// invalid QVariant when the row does not hold one of the five types.
QVariant storedPreference(const SqliteStatement &row)
{
    switch (row.columnInt(1)) {
    case StoredBool:
        return QVariant(row.columnInt(2) != 0);
    case StoredInt:
        return QVariant(row.columnInt(2));
    case StoredDouble:
        // SQLite stores a NaN as NULL.
        return row.columnType(2) == SqliteStatement::ColumnType::Null ? QVariant(std::numeric_limits<double>::quiet_NaN())
                                                                       : QVariant(row.columnDouble(2));
    case StoredString:
        return QVariant(row.columnText(2));
    case StoredStringList:
        // An empty list is still a decoded result here; only a malformed blob falls through to the
        // invalid QVariant.
        if (auto list = decodeStringList(row.columnBlob(2)))
            return QVariant(*list);
        break;
    default:
        break;
    }
    return {};
}

// Looks for exactly T and converts nothing: an integer 3 asked for as a double is nullopt. That
// check is also what makes the cast of constData() valid.
template <typename T>
std::optional<T> typed(const QHash<QString, QVariant> &values, const QString &key)
{
    const auto found = values.constFind(key);
    if (found == values.cend() || found->metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return *static_cast<const T *>(found->constData());
}

} // namespace

Preferences::Preferences(const QString &databasePath)
{
    const QString folder = QFileInfo(databasePath).absolutePath();
    // SQLite opens an empty path as a temporary database that vanishes on closing, so it is
    // refused here. This error keeps damaged() false, because no file has been opened yet.
    if (databasePath.isEmpty() || !AppDirectories::makePrivateFolder(folder))
        throw PreferencesError(
            QStringLiteral("cannot create the folder of the preferences file %1").arg(databasePath).toStdString());
    try {
        m_db = std::make_unique<SqliteDatabase>(databasePath);
        // The value column has no declared type, so SQLite keeps each value as it was bound (the
        // text "12" stays text), and it may be NULL, as a stored NaN is. An existing table of this
        // name with other columns is left alone; the SELECT below then fails, which counts as
        // damage.
        m_db->exec("CREATE TABLE IF NOT EXISTS preferences ("
                   " key TEXT PRIMARY KEY NOT NULL,"
                   " type INTEGER NOT NULL,"
                   " value"
                   ") WITHOUT ROWID");
        auto rows = m_db->prepare("SELECT key, type, value FROM preferences");
        while (rows.next()) {
            const QString key = rows.columnText(0);
            QVariant value = storedPreference(rows);
            // A damaged row costs that one preference (it reads as absent and
            // the next set replaces it), never the whole store.
            if (!value.isValid()) {
                qWarning().noquote() << "⚠️ Preferences: ignoring the unreadable stored value of" << key;
                continue;
            }
            m_values.insert(key, std::move(value));
        }
    } catch (const SqliteError &error) {
        throw PreferencesError(error.what(), error.isDamage());
    }
}

// Gathers the rows from both key orders before writing any. A row met in both directions lands on
// the same hash key, so it counts once.
int Preferences::carryOver(const QString &damagedPath)
{
    QHash<QString, QVariant> found;
    damaged_database::readRemains(damagedPath, "SELECT key, type, value FROM preferences ORDER BY key",
                                  "SELECT key, type, value FROM preferences ORDER BY key DESC",
                                  [&found](const SqliteStatement &row) {
                                      QVariant value = storedPreference(row);
                                      if (value.isValid())
                                          found.insert(row.columnText(0), std::move(value));
                                  });
    int carried = 0;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        // This store's own value wins over the damaged file's, and a failed write is not counted:
        // of 5 rows found, with 2 keys already held and 1 write failing, 2 are carried.
        if (!m_values.contains(it.key()) && store(it.key(), it.value()))
            ++carried;
    }
    return carried;
}

Preferences::~Preferences()
{
    // Without this, shared() would hand out a pointer to a destroyed store. A different store that
    // has been made shared since stays in place.
    if (sharedPreferences() == this)
        sharedPreferences() = nullptr;
}

std::optional<bool> Preferences::getBool(const QString &key) const { return typed<bool>(m_values, key); }

std::optional<qint64> Preferences::getInt(const QString &key) const { return typed<qint64>(m_values, key); }

std::optional<double> Preferences::getDouble(const QString &key) const { return typed<double>(m_values, key); }

std::optional<QString> Preferences::getString(const QString &key) const { return typed<QString>(m_values, key); }

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    return typed<QStringList>(m_values, key);
}

// Separates the two cases typed() merges: an absent key gives nullopt, a key of another type
// throws. The message names the key and both types, but not the value.
template <typename T>
std::optional<T> Preferences::getChecked(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        return std::nullopt;
    if (found->metaType() != QMetaType::fromType<T>())
        throw PreferenceTypeError(QStringLiteral("the preference %1 holds a %2, not a %3")
                                      .arg(key, QString::fromLatin1(found->metaType().name()),
                                           QString::fromLatin1(QMetaType::fromType<T>().name()))
                                      .toStdString());
    return *static_cast<const T *>(found->constData());
}

// The template's body is in this file, so other files can link only to the types instantiated
// here; a further stored type needs its own line.
template std::optional<bool> Preferences::getChecked<bool>(const QString &) const;
template std::optional<qint64> Preferences::getChecked<qint64>(const QString &) const;
template std::optional<double> Preferences::getChecked<double>(const QString &) const;
template std::optional<QString> Preferences::getChecked<QString>(const QString &) const;
template std::optional<QStringList> Preferences::getChecked<QStringList>(const QString &) const;

QVariant Preferences::get(const QString &key) const { return m_values.value(key); }

bool Preferences::containsKey(const QString &key) const { return m_values.contains(key); }

QStringList Preferences::keys() const
{
    QStringList keys = m_values.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool Preferences::setBool(const QString &key, bool value) { return store(key, QVariant(value)); }

bool Preferences::setInt(const QString &key, qint64 value) { return store(key, QVariant(value)); }

bool Preferences::setDouble(const QString &key, double value) { return store(key, QVariant(value)); }

bool Preferences::setString(const QString &key, const QString &value) { return store(key, QVariant(value)); }

bool Preferences::setStringList(const QString &key, const QStringList &value) { return store(key, QVariant(value)); }

bool Preferences::store(const QString &key, const QVariant &value)
{
    // Caches are often written again with what they already hold; that costs
    // no write.
    if (const auto found = m_values.constFind(key); found != m_values.cend() && sameValue(*found, value))
        return true;
    try {
        // The key may be in the table though the hash lacks it (an unreadable row skipped at
        // loading), and a plain INSERT would then fail. Type and value are replaced together,
        // since the type decides how the value is read back.
        auto statement = m_db->prepare("INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
                                       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        statement.bindText(1, key);
        switch (value.metaType().id()) {
        case QMetaType::Bool:
            statement.bindInt(2, StoredBool).bindInt(3, value.toBool() ? 1 : 0);
            break;
        case QMetaType::LongLong:
            statement.bindInt(2, StoredInt).bindInt(3, value.toLongLong());
            break;
        case QMetaType::Double:
            statement.bindInt(2, StoredDouble).bindDouble(3, value.toDouble());
            break;
        case QMetaType::QString:
            statement.bindInt(2, StoredString).bindText(3, value.toString());
            break;
        case QMetaType::QStringList:
            statement.bindInt(2, StoredStringList).bindBlob(3, encodeStringList(value.toStringList()));
            break;
        default:
            // The setters only pass the five types above.
            Q_ASSERT(false);
            return false;
        }
        statement.run();
    } catch (const SqliteError &error) {
        // The key only: values may be tokens.
        qWarning().noquote() << "❌ Preferences: cannot store" << key << ":" << error.what();
        return false;
    }
    m_values.insert(key, value);
    return true;
}

bool Preferences::remove(const QString &key)
{
    try {
        // Runs even when the hash lacks the key, which also deletes a row that loading skipped as
        // unreadable. Removing an absent key succeeds.
        auto statement = m_db->prepare("DELETE FROM preferences WHERE key = ?1");
        statement.bindText(1, key);
        statement.run();
    } catch (const SqliteError &error) {
        qWarning().noquote() << "❌ Preferences: cannot remove" << key << ":" << error.what();
        return false;
    }
    m_values.remove(key);
    return true;
}

bool Preferences::clear()
{
    try {
        // A single statement, so either every row goes or none does.
        m_db->prepare("DELETE FROM preferences").run();
    } catch (const SqliteError &error) {
        qWarning().noquote() << "❌ Preferences: cannot clear:" << error.what();
        return false;
    }
    m_values.clear();
    return true;
}

Preferences *Preferences::shared() { return sharedPreferences(); }

void Preferences::setShared(Preferences *preferences) { sharedPreferences() = preferences; }
