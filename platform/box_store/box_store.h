#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

#include "box_key.h"
#include "box_type_adapter.h"

class BoxStore;
class SqliteDatabase;

// A stored entry that could not be read when its box was opened: a record
// whose adapter is not registered, damaged bytes, a key of the wrong type.
// Its row stays in the file as it is (a later version, or a newly registered
// adapter, may read it); a put under the same key replaces it.
struct SkippedBoxEntry {
    QString key;    // as messages show it: 3, or "name" in quotes
    QString reason; // why it could not be read
};

// One named box: keys to values, held in memory and written through to the
// store's database. A put is visible to the next read at once; when put
// returns, the record is on disk (it survives the process being killed) and a
// record is never left half written.
class Box {
public:
    QString name() const { return m_name; }

    QVariant get(const BoxKey &key, const QVariant &defaultValue = {}) const;
    bool containsKey(const BoxKey &key) const;
    // Throws BoxStoreError when the value cannot be encoded or written; the
    // box then keeps its previous value.
    void put(const BoxKey &key, const QVariant &value);
    void remove(const BoxKey &key);
    void clear();

    // Keys in sorted order (integers first), and the values in that order.
    std::vector<BoxKey> keys() const;
    QVariantList values() const;
    // The entries in key order, read in place: a scan that passes over most
    // values copies none of them.
    const std::map<BoxKey, QVariant> &entries() const { return m_entries; }
    int length() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // The entries left out of memory when the box was opened.
    const std::vector<SkippedBoxEntry> &skippedEntries() const { return m_skipped; }

private:
    friend class BoxStore;
    Box(BoxStore &store, QString name);

    BoxStore &m_store;
    QString m_name;
    std::map<BoxKey, QVariant> m_entries;
    std::vector<SkippedBoxEntry> m_skipped;
};

// The box store: boxes kept in one SQLite database inside a folder; values
// encoded field by field, records through adapters registered by type id.
class BoxStore {
public:
    // Opens (or creates) the store in the folder. Throws BoxStoreError when
    // the folder or its database cannot be opened.
    explicit BoxStore(const QString &folder);
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    // Throws BoxStoreError when the type id or the value type is taken.
    void registerAdapter(std::unique_ptr<BoxTypeAdapter> adapter);
    bool isAdapterRegistered(int typeId) const;

    // Opens the box, reading all its records; the same box on every call.
    // An entry that cannot be read is left out (see Box::skippedEntries), so
    // one damaged record never costs the others. Throws BoxStoreError when
    // the database itself cannot be read.
    Box &openBox(const QString &name);
    bool isBoxOpen(const QString &name) const;
    // An open box; throws BoxStoreError when it is not open.
    Box &box(const QString &name);

    // Takes in the records that can still be read of a damaged store's file,
    // as they are stored, into boxes not yet open; a record already held is
    // kept. Returns how many were taken. Throws BoxStoreError when this
    // store cannot be written.
    int carryOver(const QString &damagedPath);

    // The process's store, set by start-up (and by tests). Null until then.
    static BoxStore *shared();
    static void setShared(BoxStore *store);

private:
    friend class Box;
    QByteArray encode(const QVariant &value) const;
    QVariant decode(const QByteArray &bytes) const;
    void writeEntry(const QString &box, const BoxKey &key, const QByteArray &bytes);
    void deleteEntry(const QString &box, const BoxKey &key);
    void deleteBox(const QString &box);

    std::unique_ptr<SqliteDatabase> m_db;
    std::map<int, std::unique_ptr<BoxTypeAdapter>> m_adapters;
    // The same adapters by the QMetaType id of their value type, for encoding.
    std::map<int, const BoxTypeAdapter *> m_adaptersByValueType;
    std::map<QString, std::unique_ptr<Box>> m_boxes;
};
