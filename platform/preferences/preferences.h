#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>

class SqliteDatabase;

class PreferencesError : public std::runtime_error {
public:
    explicit PreferencesError(const std::string &message, bool damaged = false)
        : std::runtime_error(message), m_damaged(damaged)
    {
    }
    // The file is there but cannot be read as the store (not a database,
    // damaged, or of another shape), as opposed to a folder that cannot be
    // made or a file held by another process.
    bool damaged() const { return m_damaged; }

private:
    bool m_damaged;
};

// A key asked for as one type holds a value of another.
class PreferenceTypeError : public PreferencesError {
public:
    explicit PreferenceTypeError(const std::string &message) : PreferencesError(message) {}
};

// The string-keyed preferences store: typed values (bool, integer, double,
// text, list of texts) held in memory, so reads are cheap and writes visible
// at once, and written through to an SQLite file, so a value survives the
// process being killed right after the set returned.
//
// A getter answers nothing when the key is absent or holds another type
// (getChecked tells the two apart).
class Preferences {
public:
    // Throws PreferencesError when the file cannot be opened.
    explicit Preferences(const QString &databasePath);
    ~Preferences();
    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    // Like the getters, but a key that holds another type throws
    // PreferenceTypeError instead of answering nothing, for callers that
    // must not take a value of the wrong type for their default. T is one
    // of bool, qint64, double, QString, QStringList.
    template <typename T>
    std::optional<T> getChecked(const QString &key) const;
    // The raw value (bool, qint64, double, QString or QStringList), or an
    // invalid QVariant.
    QVariant get(const QString &key) const;
    bool containsKey(const QString &key) const;
    QStringList keys() const;

    // Each returns false (and keeps the old value) when the write failed.
    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, qint64 value);
    bool setDouble(const QString &key, double value);
    bool setString(const QString &key, const QString &value);
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key);
    bool clear();

    // Takes in what can still be read of a damaged store's file, for keys
    // this store does not hold; returns how many values were taken.
    int carryOver(const QString &damagedPath);

    // The process's store, set by start-up (and by tests). Null until then.
    static Preferences *shared();
    static void setShared(Preferences *preferences);

private:
    bool store(const QString &key, const QVariant &value);

    std::unique_ptr<SqliteDatabase> m_db;
    QHash<QString, QVariant> m_values;
};
