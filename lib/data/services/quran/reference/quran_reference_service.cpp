/*
 * Serves the tajweed rules and the study topics from the bundled assets, checking their shape and
 * holding the results in members so later calls answer from memory. The rules are parsed straight
 * from JSON. The topics take a longer path: the shipped database is hashed and copied on a
 * background task, the copy is opened read-only, its two tables are joined into one list, and the
 * tree is built from that list. Failed reads leave the members unset and reach the caller as
 * exceptions, while the recording check turns them into false.
 */
#include "data/services/quran/reference/quran_reference_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include "asset_bundle/asset_bundle.h"
#include "background/background_task.h"
#include "data/services/quran/reference/quran_bundled_assets.h"
#include "paths/app_directories.h"
#include "sqlite/sqlite_database.h"
#include "utils/debug_print.h"

namespace quran_reference_detail {

// Only builds the exception; the caller throws it. The text is stored as UTF-8, which the log
// lines below decode with fromUtf8.
std::runtime_error fileError(const QString &message) { return std::runtime_error(message.toStdString()); }

// A type of its own lets a caller tell unusable content from a file that is missing or cannot be
// written, while catching std::runtime_error still covers both.
QuranReferenceFormatError formatError(const QString &message)
{
    return QuranReferenceFormatError(message.toStdString());
}

// Writes the bytes beside the final name, pushes them to the disk and only
// then gives the file its name: an interrupted copy leaves at most the
// temporary file, which the next attempt overwrites.
void writeCopy(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    // Truncate drops whatever an interrupted attempt left, so no tail of an older, longer file
    // survives behind the new bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fileError(QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString()));
    // A short write counts as a failure. The flush hands QFile's own buffer to the system and has
    // to come before the sync, which can only push what the system already holds.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw fileError(QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString()));
#ifdef Q_OS_WIN
    const bool synced = _commit(file.handle()) == 0;
#else
    const bool synced = ::fsync(file.handle()) == 0;
#endif
    // The sync result is tested only after closing, so the handle is released on both outcomes;
    // Windows also refuses to rename a file that is still open.
    file.close();
    if (!synced)
        throw fileError(QStringLiteral("cannot sync %1").arg(temporary));
    // QFile::rename does not replace an existing file: a name already taken fails here too, and
    // the temporary file is removed before the error goes out.
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        throw fileError(QStringLiteral("cannot rename %1 to %2").arg(temporary, path));
    }
}

// An absent member reads as an undefined value, so the one isString test covers missing, null and
// non-string members alike. An empty string passes. The index in the message counts from zero.
QString requiredString(const QJsonObject &element, const QString &member, qsizetype index)
{
    const QJsonValue value = element.value(member);
    if (!value.isString())
        throw formatError(QStringLiteral("tajweed rule %1: \"%2\" is missing or not a string").arg(index).arg(member));
    return value.toString();
}

} // namespace quran_reference_detail

using namespace quran_reference_detail;

QuranReferenceService::QuranReferenceService() : QuranReferenceService(Options{}) {}

QuranReferenceService::QuranReferenceService(Options options) : m_options(std::move(options)) {}

QuranReferenceService::~QuranReferenceService() = default;

bool QuranReferenceService::shipsTajweedRecording(const QString &fileName) const
{
    try {
        const QString path = assets()->filePath(QuranBundledAssets::tajweedAudio(fileName));
        // isFile also turns down a folder that carries the recording's name.
        return !path.isEmpty() && QFileInfo(path).isFile();
    } catch (const std::exception &) {
        // No asset folder, or a name that leaves it: nothing to play.
        return false;
    }
}

// Throws instead of returning null, so callers use the result without a test of their own.
AssetBundle *QuranReferenceService::assets() const
{
    AssetBundle *bundle = m_options.assets ? m_options.assets : AssetBundle::shared();
    if (!bundle)
        throw fileError(QStringLiteral("there is no asset folder"));
    return bundle;
}

QString QuranReferenceService::supportFolder() const
{
    const QString folder =
        m_options.supportFolder.isEmpty() ? AppDirectories::applicationSupport() : m_options.supportFolder;
    // With an empty folder, the appended "/quran_reference" would become a path at the root of the
    // file system.
    if (folder.isEmpty())
        throw fileError(QStringLiteral("there is no application support folder"));
    return folder;
}

// All or nothing: the first element that does not fit throws, and no partial list comes back. An
// empty "rules" array is valid and gives an empty list.
QList<TajweedRule> QuranReferenceService::parseTajweedRules(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw formatError(QStringLiteral("the tajweed rules are not JSON: ") + parseError.errorString());
    if (!document.isObject())
        throw formatError(QStringLiteral("the tajweed rules are not an object"));
    const QJsonValue rules = document.object().value(QStringLiteral("rules"));
    if (!rules.isArray())
        throw formatError(QStringLiteral("the tajweed rules have no \"rules\" array"));
    QList<TajweedRule> parsed;
    const QJsonArray array = rules.toArray();
    parsed.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject())
            throw formatError(QStringLiteral("tajweed rule %1 is not an object").arg(i));
        const QJsonObject element = array.at(i).toObject();
        // The values fill TajweedRule by position, so this order must match the order of its
        // fields. They are evaluated left to right, so the first bad member in this order is the
        // one reported.
        parsed.append(TajweedRule{requiredString(element, QStringLiteral("id"), i),
                                  requiredString(element, QStringLiteral("name"), i),
                                  requiredString(element, QStringLiteral("subtitle"), i),
                                  requiredString(element, QStringLiteral("description"), i),
                                  requiredString(element, QStringLiteral("exampleAyah"), i),
                                  requiredString(element, QStringLiteral("exampleReference"), i),
                                  requiredString(element, QStringLiteral("audioAsset"), i)});
    }
    return parsed;
}

// The body never awaits, so the read runs to its end without another call on the same thread
// slipping in between.
QCoro::Task<QList<TajweedRule>> QuranReferenceService::tajweedRules()
{
    // Tests whether a list is held, not whether it has entries: an empty rules file is not read
    // again.
    if (m_rules) {
        const QList<TajweedRule> held = *m_rules;
        co_return held;
    }
    try {
        const std::optional<QByteArray> json = assets()->loadBytes(QuranBundledAssets::tajweedRules());
        if (!json)
            throw fileError(QStringLiteral("the asset %1 is missing").arg(QuranBundledAssets::tajweedRules()));
        // Parsing finishes before the assignment, so a throw leaves m_rules unset and the next
        // call starts over.
        m_rules = parseTajweedRules(*json);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("❌ Tajweed rules: ") + QString::fromUtf8(error.what()));
        throw;
    }
    const QList<TajweedRule> loaded = *m_rules;
    co_return loaded;
}

QCoro::Task<std::shared_ptr<SqliteDatabase>> QuranReferenceService::_openTopicsDatabase()
{
    const QString asset = QuranBundledAssets::topicsDatabase();
    const std::optional<QByteArray> bytes = assets()->loadBytes(asset);
    if (!bytes)
        throw fileError(QStringLiteral("the asset %1 is missing").arg(asset));
    const QString folder = supportFolder() + QStringLiteral("/quran_reference");
    // Hashing and writing a database stall nothing on screen off the UI thread.
    auto copying = runInBackground([folder, content = *bytes]() {
        // The lambda works on its own folder and bytes and touches no member of the service, as it
        // runs away from the service's thread.
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        // mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(folder))
            throw fileError(QStringLiteral("cannot create the folder %1").arg(folder));
        const QString path = folder + QStringLiteral("/qurantopics-") + digest + QStringLiteral(".db");
        // The name comes from the content, and writeCopy gives it only after the sync, so finding
        // the file is enough to skip the copy.
        if (!QFileInfo::exists(path))
            writeCopy(path, content);
        return path;
    });
    const QString path = co_await copying;
    // Its own connection: whoever else opens the same file shares nothing with it.
    const auto database = std::make_shared<SqliteDatabase>(path, SqliteDatabase::OpenMode::ReadOnly);
    co_return database;
}

// Reads in two passes: the first builds the list and notes each topic's position by id, the second
// uses those positions to attach the verses.
QCoro::Task<QList<QuranTopic>> QuranReferenceService::loadTopics()
{
    QCoro::Task<std::shared_ptr<SqliteDatabase>> opening = _openTopicsDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;

    QList<QuranTopic> topics;
    QHash<qint64, qsizetype> indexById;
    // The order by id becomes the list's order, and through it the order of roots and children in
    // the tree.
    auto rows = database->prepare("SELECT id, name, parent_id FROM topics ORDER BY id");
    while (rows.next()) {
        // Tested before the row is read: 50000 topics pass, and the next row throws.
        if (topics.size() >= kMaxTopics)
            throw formatError(QStringLiteral("the topics database holds more than %1 topics").arg(kMaxTopics));
        // SQLite can store another type than the column declares, so each value is checked before
        // conversion. Only the parent may be null, which marks a top-level topic.
        if (rows.columnType(0) != SqliteStatement::ColumnType::Integer
            || rows.columnType(1) != SqliteStatement::ColumnType::Text
            || (rows.columnType(2) != SqliteStatement::ColumnType::Integer
                && rows.columnType(2) != SqliteStatement::ColumnType::Null))
            throw formatError(QStringLiteral("a topic row has a value of the wrong type"));
        QuranTopic topic;
        topic.id = rows.columnInt(0);
        topic.name = rows.columnText(1);
        if (rows.columnType(2) == SqliteStatement::ColumnType::Integer)
            topic.parentId = rows.columnInt(2);
        // Must come before the append, while the size still equals the position this topic will
        // take: 0 for the first, 1 for the second.
        indexById.insert(topic.id, topics.size());
        topics.append(std::move(topic));
    }
    qsizetype verseCount = 0;
    auto verses = database->prepare("SELECT topic_id, verse_id FROM topic_verses ORDER BY topic_id, position");
    while (verses.next()) {
        // Counts before comparing, so 500000 rows pass and the next one throws. Rows skipped below
        // for an unknown topic count as well.
        if (++verseCount > kMaxTopicVerses)
            throw formatError(QStringLiteral("the topics database holds more than %1 ayahs").arg(kMaxTopicVerses));
        if (verses.columnType(0) != SqliteStatement::ColumnType::Integer
            || verses.columnType(1) != SqliteStatement::ColumnType::Integer)
            throw formatError(QStringLiteral("a topic ayah row has a value of the wrong type"));
        const auto at = indexById.constFind(verses.columnInt(0));
        if (at != indexById.cend())
            topics[*at].verseIds.append(verses.columnInt(1));
    }
    // Set only after both passes, so a throw halfway leaves no topics without their verses behind.
    m_topics = topics;
    co_return topics;
}

QCoro::Task<QList<QuranTopic>> QuranReferenceService::topics()
{
    if (m_topics) {
        const QList<QuranTopic> held = *m_topics;
        co_return held;
    }
    // Two first reads at once would write and rename one temporary file
    // together: later callers wait for the running one instead.
    if (!m_loadingTopics || m_loadingTopics->failed())
        m_loadingTopics = SharedRequest<QList<QuranTopic>>::start(loadTopics());
    // This copy keeps the request alive while the call waits, even if another waiter resets the
    // member, and identifies it in the handler below.
    const std::shared_ptr<SharedRequest<QList<QuranTopic>>> request = m_loadingTopics;
    auto waiting = request->wait();
    try {
        const QList<QuranTopic> loaded = co_await waiting;
        co_return loaded;
    } catch (const std::exception &error) {
        // Several waiters may fail on one request, and one of them may already have led to a new
        // read; only the request waited for here is dropped.
        if (m_loadingTopics == request)
            m_loadingTopics.reset();
        debugPrint(QStringLiteral("❌ Quran topics: ") + QString::fromUtf8(error.what()));
        throw;
    }
}

QCoro::Task<std::shared_ptr<QuranTopicTree>> QuranReferenceService::topicTree()
{
    // All callers get the same tree, so branch verse lists it has memoised for one serve the
    // others too.
    if (!m_tree) {
        QCoro::Task<QList<QuranTopic>> reading = topics();
        const QList<QuranTopic> list = co_await reading;
        // A call that waited on the same read may have built it meanwhile.
        if (!m_tree)
            m_tree = std::make_shared<QuranTopicTree>(list);
    }
    const std::shared_ptr<QuranTopicTree> tree = m_tree;
    co_return tree;
}
