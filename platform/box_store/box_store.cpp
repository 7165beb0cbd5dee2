/*
 * Keeps named boxes of keyed values in memory, backed by one SQLite table with a row per entry.
 * openBox fills a box from its rows once; later reads come from the box's map, while put, remove
 * and clear change the database first and the map second, so a failed write leaves both as they
 * were. Values pass through box_codec with the store's adapters, so an adapter has to be
 * registered before a box holding its records is opened, or those rows are skipped. Boxes belong
 * to the store and refer back to it, so a Box reference must not outlive its store.
 */
#include "box_store/box_store.h"

#include "box_store/box_value_codec.h"
#include "paths/app_directories.h"
#include "sqlite/damaged_database.h"
#include "sqlite/sqlite_database.h"

#include <QDir>

#include <map>
#include <tuple>

namespace {

// Returned by reference so that setShared and the destructor can assign through it. The pointer
// owns nothing.
BoxStore *&sharedStore()
{
    static BoxStore *store = nullptr;
    return store;
}

// Runs a database call, reporting its failure as the store's own error.
template <typename Call>
decltype(auto) storeCall(Call &&call)
{
    try {
        return call();
    } catch (const SqliteError &error) {
        // The damage flag travels along, so a caller can tell a broken file from, say, a full
        // disk. Other exceptions, a BoxStoreError among them, pass through unchanged.
        throw BoxStoreError(error.what(), error.isDamage());
    }
}

// These numbers are stored in the kind column and are part of the primary key, so changing one
// would orphan existing rows.
enum KeyKind : qint64 { KeyInt = 0, KeyText = 1 };

// Fills two neighbouring parameters, the kind at kindIndex and the key right after it. With
// kindIndex 2, the key 7 binds 0 and 7, while the key "7" binds 1 and the text "7".
void bindKey(SqliteStatement &statement, int kindIndex, const BoxKey &key)
{
    if (key.isInt())
        statement.bindInt(kindIndex, KeyInt).bindInt(kindIndex + 1, key.toInt());
    else
        statement.bindInt(kindIndex, KeyText).bindText(kindIndex + 1, key.toString());
}

QString describeKey(const BoxKey &key)
{
    return key.isInt() ? key.toString() : QLatin1Char('"') + key.toString() + QLatin1Char('"');
}

QString describeColumnType(SqliteStatement::ColumnType type)
{
    switch (type) {
    case SqliteStatement::ColumnType::Integer:
        return QStringLiteral("an integer");
    case SqliteStatement::ColumnType::Float:
        return QStringLiteral("a real number");
    case SqliteStatement::ColumnType::Text:
        return QStringLiteral("a text");
    case SqliteStatement::ColumnType::Blob:
        return QStringLiteral("a blob");
    case SqliteStatement::ColumnType::Null:
        break;
    }
    return QStringLiteral("null");
}

// Why a row's key column does not hold a key of its kind; empty when it does.
QString keyProblem(qint64 kind, SqliteStatement::ColumnType stored)
{
    // The key column has no declared type, so SQLite would accept a mismatch. Kind 0 with the text
    // "5" gives "an integer key stored as a text".
    if (kind == KeyInt)
        return stored == SqliteStatement::ColumnType::Integer
                   ? QString()
                   : QStringLiteral("an integer key stored as %1").arg(describeColumnType(stored));
    if (kind == KeyText)
        return stored == SqliteStatement::ColumnType::Text
                   ? QString()
                   : QStringLiteral("a text key stored as %1").arg(describeColumnType(stored));
    return QStringLiteral("a key of unknown kind %1").arg(kind);
}

// A key column as messages show it, whatever it holds.
QString describeStoredKey(const SqliteStatement &query, int column)
{
    if (query.columnType(column) == SqliteStatement::ColumnType::Text)
        return describeKey(BoxKey(query.columnText(column)));
    return query.columnText(column);
}

} // namespace

// ---- Box -------------------------------------------------------------------

Box::Box(BoxStore &store, QString name) : m_store(store), m_name(std::move(name)) {}

QVariant Box::get(const BoxKey &key, const QVariant &defaultValue) const
{
    // The default stands in for a missing key, not for a stored null, which is returned as it is.
    // containsKey tells the two apart.
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? defaultValue : found->second;
}

bool Box::containsKey(const BoxKey &key) const { return m_entries.find(key) != m_entries.end(); }

void Box::put(const BoxKey &key, const QVariant &value)
{
    const QByteArray bytes = m_store.encode(value);
    // Memory holds what a reopened store would read back (an int comes back
    // as qint64, a QVariantHash as a map), so nothing behaves differently
    // after a restart. Decoding before the write also means an adapter whose
    // read does not match its write fails here, before anything is stored.
    QVariant stored = m_store.decode(bytes);
    // The database comes before the map: if this throws, the map still agrees with the row on
    // disk.
    m_store.writeEntry(m_name, key, bytes);
    m_entries.insert_or_assign(key, std::move(stored));
}

// The row is deleted by its key, whether or not the map holds it, so an entry skipped at opening
// because its value could not be decoded goes too. A key that does not exist is no error.
void Box::remove(const BoxKey &key)
{
    m_store.deleteEntry(m_name, key);
    m_entries.erase(key);
}

// Deletes every row of the box, including those skipped at opening.
void Box::clear()
{
    m_store.deleteBox(m_name);
    m_entries.clear();
}

std::vector<BoxKey> Box::keys() const
{
    std::vector<BoxKey> keys;
    keys.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}

QVariantList Box::values() const
{
    QVariantList values;
    values.reserve(qsizetype(m_entries.size()));
    for (const auto &entry : m_entries)
        values.append(entry.second);
    return values;
}

// ---- BoxStore --------------------------------------------------------------

BoxStore::BoxStore(const QString &folder)
{
    if (!AppDirectories::makePrivateFolder(folder))
        throw BoxStoreError(QStringLiteral("cannot create the box store folder %1").arg(folder).toStdString());
    storeCall([&] {
        // Runs at each start; IF NOT EXISTS leaves a table from an earlier run alone. With WITHOUT
        // ROWID the rows are stored in primary key order, so the entries of one box lie together
        // for openBox.
        m_db = std::make_unique<SqliteDatabase>(QDir(folder).filePath(QStringLiteral("boxes.sqlite")));
        // Keys live in one column that keeps each value's own type (no
        // declared type, so no affinity): an integer key 1 and a text key "1"
        // stay distinct, and the kind makes that explicit.
        m_db->exec("CREATE TABLE IF NOT EXISTS entries ("
                   " box TEXT NOT NULL,"
                   " kind INTEGER NOT NULL,"
                   " key NOT NULL,"
                   " value BLOB NOT NULL,"
                   " PRIMARY KEY (box, kind, key)"
                   ") WITHOUT ROWID");
    });
}

BoxStore::~BoxStore()
{
    // Unset just when this store is the shared one, so destroying another store does not disturb
    // it and shared() does not return a dangling pointer.
    if (sharedStore() == this)
        sharedStore() = nullptr;
}

// Every check comes before the first insertion, so a refused adapter leaves both maps unchanged.
void BoxStore::registerAdapter(std::unique_ptr<BoxTypeAdapter> adapter)
{
    if (!adapter)
        throw BoxStoreError("a null box adapter cannot be registered");
    const int typeId = adapter->typeId();
    const QMetaType valueType = adapter->valueType();
    // The type id shares the value's one tag byte with the built-in tags.
    if (typeId < 0 || typeId > box_codec::kMaxTypeId)
        throw BoxStoreError(
            QStringLiteral("box adapter type id %1 is outside 0..%2").arg(typeId).arg(box_codec::kMaxTypeId).toStdString());
    if (!valueType.isValid())
        throw BoxStoreError(
            QStringLiteral("box adapter type id %1 has no valid value type").arg(typeId).toStdString());
    if (m_adapters.count(typeId))
        throw BoxStoreError(QStringLiteral("box adapter type id %1 is already registered").arg(typeId).toStdString());
    if (m_adaptersByValueType.count(valueType.id()))
        throw BoxStoreError(QStringLiteral("a box adapter for the type %1 is already registered")
                                .arg(QString::fromLatin1(valueType.name()))
                                .toStdString());
    // The raw pointer has to be taken before the move below empties adapter. m_adapters owns the
    // object, and this map merely points to it.
    m_adaptersByValueType.emplace(valueType.id(), adapter.get());
    m_adapters.emplace(typeId, std::move(adapter));
}

bool BoxStore::isAdapterRegistered(int typeId) const { return m_adapters.count(typeId) != 0; }

Box &BoxStore::openBox(const QString &name)
{
    // A box that is already open is returned without reading its rows again, so an adapter
    // registered after the first opening does not bring back skipped entries in this store.
    if (const auto found = m_boxes.find(name); found != m_boxes.end())
        return *found->second;

    // Box's constructor is private to its friend BoxStore, so make_unique could not call it.
    std::unique_ptr<Box> box(new Box(*this, name));
    storeCall([&] {
        auto query = m_db->prepare("SELECT kind, key, value FROM entries WHERE box = ?1");
        query.bindText(1, name);
        while (query.next()) {
            const qint64 kind = query.columnInt(0);
            // The stored type is checked before the key is read, because a column read as another
            // type would be converted silently into a wrong key.
            const QString problem = keyProblem(kind, query.columnType(1));
            if (!problem.isEmpty()) {
                box->m_skipped.push_back({describeStoredKey(query, 1), problem});
                continue;
            }
            const BoxKey key = kind == KeyInt ? BoxKey(query.columnInt(1)) : BoxKey(query.columnText(1));
            try {
                box->m_entries.emplace(key, decode(query.columnBlob(2)));
            } catch (const std::exception &error) {
                // Adapters may throw their own errors too. The row stays as it
                // is: a read never deletes the user's data.
                box->m_skipped.push_back({describeKey(key), QString::fromStdString(error.what())});
            }
        }
    });
    // The reference is taken before the move leaves box null. The box joins m_boxes after a
    // complete read, so a failed query leaves it unopened and a later call starts afresh. Because
    // the map holds pointers, the reference stays valid as more boxes open.
    Box &opened = *box;
    m_boxes.emplace(name, std::move(box));
    return opened;
}

// Gathers the readable rows in memory first, then inserts them here. Values are copied as raw
// bytes without decoding, so no adapter is needed; one that cannot be decoded is skipped when its
// box opens.
int BoxStore::carryOver(const QString &damagedPath)
{
    struct Row {
        QString box;
        qint64 kind;
        QVariant key;
        QByteArray value;
    };
    // Keyed as the table is, so a row read from both ends counts once.
    std::map<std::tuple<QString, qint64, QString>, Row> found;
    // The two queries walk the rows in opposite orders, so damage in the middle need not hide what
    // lies behind it. If row 5 of 9 is unreadable, one can yield 1 to 4 and the other 9 to 6.
    damaged_database::readRemains(
        damagedPath, "SELECT box, kind, key, value FROM entries ORDER BY box, kind, key",
        "SELECT box, kind, key, value FROM entries ORDER BY box DESC, kind DESC, key DESC",
        [&found](const SqliteStatement &row) {
            const qint64 kind = row.columnInt(1);
            // Only what a later open could read back as a key: the rest
            // stays in the kept file.
            if (!keyProblem(kind, row.columnType(2)).isEmpty())
                return;
            Row entry{row.columnText(0), kind,
                      kind == KeyInt ? QVariant(row.columnInt(2)) : QVariant(row.columnText(2)), row.columnBlob(3)};
            // std::move is just a cast here: the tuple is built from entry before insert_or_assign
            // takes its contents. The kind in the tuple keeps the integer 1 apart from the text
            // "1".
            found.insert_or_assign({entry.box, kind, entry.key.toString()}, std::move(entry));
        });
    int carried = 0;
    storeCall([&] {
        for (const auto &[where, row] : found) {
            if (m_boxes.count(row.box))
                continue; // an open box would not see it
            auto statement = m_db->prepare("INSERT OR IGNORE INTO entries (box, kind, key, value) VALUES (?1, ?2, ?3, ?4)");
            statement.bindText(1, row.box).bindInt(2, row.kind).bindBlob(4, row.value);
            // The key is bound with its own type, as bindKey does. Binding an integer key as text
            // would make openBox skip the row.
            if (row.kind == KeyInt)
                statement.bindInt(3, row.key.toLongLong());
            else
                statement.bindText(3, row.key.toString());
            statement.run();
            ++carried;
        }
    });
    return carried;
}

bool BoxStore::isBoxOpen(const QString &name) const { return m_boxes.count(name) != 0; }

Box &BoxStore::box(const QString &name)
{
    const auto found = m_boxes.find(name);
    if (found == m_boxes.end())
        throw BoxStoreError(QStringLiteral("box \"%1\" is not open").arg(name).toStdString());
    return *found->second;
}

BoxStore *BoxStore::shared() { return sharedStore(); }

// The caller keeps ownership and has to keep the store alive while it is shared.
void BoxStore::setShared(BoxStore *store) { sharedStore() = store; }

// Encoding starts from the value's type and decoding from the stored type id, hence a separate map
// for each.
QByteArray BoxStore::encode(const QVariant &value) const { return box_codec::encode(value, m_adaptersByValueType); }

QVariant BoxStore::decode(const QByteArray &bytes) const { return box_codec::decode(bytes, m_adapters); }

void BoxStore::writeEntry(const QString &box, const BoxKey &key, const QByteArray &bytes)
{
    storeCall([&] {
        // A single upsert: an existing row gets the new value in place, and the row never holds
        // part of each.
        auto statement = m_db->prepare("INSERT INTO entries (box, kind, key, value) VALUES (?1, ?2, ?3, ?4)"
                                       " ON CONFLICT (box, kind, key) DO UPDATE SET value = excluded.value");
        statement.bindText(1, box).bindBlob(4, bytes);
        bindKey(statement, 2, key);
        statement.run();
    });
}

void BoxStore::deleteEntry(const QString &box, const BoxKey &key)
{
    storeCall([&] {
        // The three columns form the whole primary key, so at most one row goes.
        auto statement = m_db->prepare("DELETE FROM entries WHERE box = ?1 AND kind = ?2 AND key = ?3");
        statement.bindText(1, box);
        bindKey(statement, 2, key);
        statement.run();
    });
}

void BoxStore::deleteBox(const QString &box)
{
    storeCall([&] {
        auto statement = m_db->prepare("DELETE FROM entries WHERE box = ?1");
        statement.bindText(1, box);
        statement.run();
    });
}
