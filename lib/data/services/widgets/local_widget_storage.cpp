/*
 * Keeps typed key-value pairs and a log of redraw requests in one SQLite file. The coroutine
 * methods never suspend to wait: they run the synchronous work through rebuildingIfDamaged, which
 * swaps a damaged file for a fresh one and repeats the call. The constructor recovers the same way
 * while opening. The synchronous methods called directly have no such recovery and pass the error
 * on.
 */
#include "data/services/widgets/local_widget_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

#include <limits>

#include "sqlite/damaged_database.h"
#include "sqlite/sqlite_database.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// The stored type of a value; the native side reads it back as this type.
enum class StoredType : int { Bool = 0, Integer = 1, Text = 2 };

// Picks the stored type or throws WidgetValueRefused. An unsigned 64-bit value of
// 9223372036854775807 is still an Integer; one more leaves the switch and is refused, as a double
// is.
StoredType typeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return StoredType::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return StoredType::Integer;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Only what fits a signed 64-bit integer is an integer to the widgets.
        if (value.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return StoredType::Integer;
        break;
    case QMetaType::QString:
        return StoredType::Text;
    default:
        break;
    }
    const char *name = value.isValid() ? value.typeName() : "no value";
    throw WidgetValueRefused(std::string("widget storage keeps bool, integer and string values, not ") +
                             (name ? name : "this type"));
}

} // namespace

LocalWidgetStorage::LocalWidgetStorage(const QString &folder)
    : m_path(QDir(folder).filePath(QString::fromLatin1(kFileName)))
{
    try {
        openFile();
    } catch (const SqliteError &error) {
        if (!error.isDamage())
            throw;
        replaceDamagedFile(error);
    }
}

LocalWidgetStorage::~LocalWidgetStorage() = default;

void LocalWidgetStorage::openFile()
{
    m_db = std::make_unique<SqliteDatabase>(m_path);
    m_db->exec("CREATE TABLE IF NOT EXISTS widget_data (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
               "value NOT NULL)");
    m_db->exec("CREATE TABLE IF NOT EXISTS widget_redraws (id INTEGER PRIMARY KEY AUTOINCREMENT, "
               "provider TEXT NOT NULL, at_ms INTEGER NOT NULL)");
    // A damaged page would otherwise show only when a sync reads it, and fail
    // every sync after; the file is small, so it is checked whole.
    auto check = m_db->prepare("PRAGMA quick_check");
    // A sound file answers with the single row "ok". Anything else is raised as damage, so that
    // the callers replace the file instead of passing the error on.
    if (!check.next() || check.columnText(0) != QLatin1String("ok"))
        throw SqliteError::damage(QStringLiteral("%1 did not pass its check").arg(m_path).toStdString());
}

void LocalWidgetStorage::replaceDamagedFile(const SqliteError &damage)
{
    // Closes this object's connection before the file is moved; openFile makes a new one.
    m_db.reset();
    const QString kept = damaged_database::setAside(m_path, QDateTime::currentDateTime());
    const QString line = QStringLiteral("(Widget) The widget storage could not be read (%1); it was kept as %2 and is "
                                        "rebuilt from the application's data")
                             .arg(QString::fromUtf8(damage.what()), QFileInfo(kept).fileName());
    debugPrint(QStringLiteral("⚠️ ") + line);
    CrashReporter::log(line);
    // An error from the fresh file is not caught here, so one replacement is tried and no loop can
    // arise.
    openFile();
}

// The call may run twice, so a lambda given here must not move from what it captures. The second
// run stands outside the try block: damage found again goes to the caller.
template <typename Call>
decltype(auto) LocalWidgetStorage::rebuildingIfDamaged(Call &&call)
{
    try {
        return call();
    } catch (const SqliteError &error) {
        if (!error.isDamage())
            throw;
        replaceDamagedFile(error);
    }
    // The fresh file holds nothing: the sync this call belongs to writes
    // what the widgets show again.
    return call();
}

QCoro::Task<QVariant> LocalWidgetStorage::getWidgetData(QString key)
{
    co_return rebuildingIfDamaged([&] { return read(key); });
}

QCoro::Task<> LocalWidgetStorage::saveWidgetData(QString key, QVariant value)
{
    rebuildingIfDamaged([&] { write(key, value); });
    co_return;
}

QCoro::Task<> LocalWidgetStorage::clearWidgetData()
{
    rebuildingIfDamaged([&] { m_db->exec("DELETE FROM widget_data"); });
    co_return;
}

QCoro::Task<> LocalWidgetStorage::requestRedraw(QString providerName)
{
    rebuildingIfDamaged([&] { logRedraw(providerName, QDateTime::currentDateTimeUtc()); });
    co_return;
}

QCoro::Task<bool> LocalWidgetStorage::saveWidgetDataUnlessNewer(QList<std::pair<QString, QVariant>> values,
                                                                QString stampKey, qint64 stamp)
{
    co_return rebuildingIfDamaged([&] { return writeUnlessNewer(values, stampKey, stamp); });
}

bool LocalWidgetStorage::writeUnlessNewer(const QList<std::pair<QString, QVariant>> &values, const QString &stampKey,
                                          qint64 stamp)
{
    // Taking the write lock first: a writer in another process waits here
    // rather than reading a stamp that is about to change.
    m_db->exec("BEGIN IMMEDIATE");
    try {
        // With 200 held, a stamp of 100 is turned away, while 200 or 300 is written: an equal
        // stamp is not newer. When no stamp can be read from the held value, the write goes ahead.
        if (const std::optional<qint64> held = stampOf(read(stampKey)); held && *held > stamp) {
            m_db->exec("ROLLBACK");
            return false;
        }
        // A refused value throws midway, and the rollback below takes back the pairs already
        // written.
        for (const auto &[key, value] : values)
            write(key, value);
        // Committed together with the values, so a later caller compares its stamp with the one
        // that belongs to them.
        write(stampKey, stamp);
        m_db->exec("COMMIT");
        return true;
    } catch (...) {
        try {
            m_db->exec("ROLLBACK");
        } catch (...) {
            // The transaction has already ended with the failure.
        }
        // Rethrows the first failure, not one from the rollback, so rebuildingIfDamaged can still
        // recognise damage.
        throw;
    }
}

// A missing key gives an invalid QVariant, which differs from a stored empty text.
QVariant LocalWidgetStorage::read(const QString &key) const
{
    SqliteStatement select = m_db->prepare("SELECT type, value FROM widget_data WHERE key = ?");
    select.bindText(1, key);
    if (!select.next())
        return {};
    switch (static_cast<StoredType>(select.columnInt(0))) {
    case StoredType::Bool:
        return QVariant(select.columnInt(1) != 0);
    // The width is not stored: values written as int and as qint64 come back as one and the same
    // type.
    case StoredType::Integer:
        return QVariant(select.columnInt(1));
    case StoredType::Text:
        return QVariant(select.columnText(1));
    }
    // Written by something else: not a value the widgets could read either.
    return {};
}

void LocalWidgetStorage::write(const QString &key, const QVariant &value)
{
    const StoredType type = typeOf(value);
    // The type is replaced along with the value; otherwise a key that changes from text to bool
    // would be read back under its old type.
    SqliteStatement upsert = m_db->prepare(
        "INSERT INTO widget_data (key, type, value) VALUES (?, ?, ?) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    upsert.bindText(1, key).bindInt(2, static_cast<int>(type));
    switch (type) {
    case StoredType::Bool:
        upsert.bindInt(3, value.toBool() ? 1 : 0);
        break;
    case StoredType::Integer:
        upsert.bindInt(3, value.toLongLong());
        break;
    case StoredType::Text:
        upsert.bindText(3, value.toString());
        break;
    }
    upsert.run();
}

void LocalWidgetStorage::logRedraw(const QString &provider, const QDateTime &at)
{
    SqliteStatement insert = m_db->prepare("INSERT INTO widget_redraws (provider, at_ms) VALUES (?, ?)");
    insert.bindText(1, provider).bindInt(2, at.toMSecsSinceEpoch());
    insert.run();
    // Trims by id rather than by time, so a clock set back cannot make a new row look old. With a
    // limit of 500 and no gaps, adding id 501 removes id 1.
    SqliteStatement trim = m_db->prepare(
        "DELETE FROM widget_redraws WHERE id NOT IN (SELECT id FROM widget_redraws ORDER BY id DESC LIMIT ?)");
    trim.bindInt(1, kRedrawLogLimit);
    trim.run();
}

QList<std::pair<QString, QVariant>> LocalWidgetStorage::entries() const
{
    QStringList keys;
    {
            // The keys are gathered in a scope of their own, so this statement is finished before
            // read prepares one for each key.
            SqliteStatement select = m_db->prepare("SELECT key FROM widget_data ORDER BY key");
        while (select.next())
            keys << select.columnText(0);
    }
    QList<std::pair<QString, QVariant>> result;
    for (const QString &key : keys) {
        const QVariant value = read(key);
        // Also skips a key that another process deleted after the list of keys was made.
        if (value.isValid())
            result.append({key, value});
    }
    return result;
}

QList<WidgetRedraw> LocalWidgetStorage::redraws() const
{
    QList<WidgetRedraw> result;
    // Ordering by id gives the order of arrival even where times are equal or run backwards.
    SqliteStatement select = m_db->prepare("SELECT provider, at_ms FROM widget_redraws ORDER BY id");
    while (select.next())
        result.append({select.columnText(0), QDateTime::fromMSecsSinceEpoch(select.columnInt(1), Qt::UTC)});
    return result;
}
