#include "data/services/content_pack_service.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMetaObject>
#include <QSaveFile>

#include <cmath>
#include <exception>
#include <optional>

#include "asset_bundle/asset_bundle.h"
#include "backend/backend_client.h"
#include "background/background_task.h"
#include "http/http_client.h"
#include "paths/app_directories.h"
#include "sqlite/sqlite_database.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

const QString kVersionsTable = QStringLiteral("content_pack_versions");
const QString kBucket = QStringLiteral("content-packs");

std::runtime_error failure(const QString &message) { return std::runtime_error(message.toStdString()); }

// Copies through a temporary file that is synced and renamed into place.
void copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throw failure(QStringLiteral("cannot write %1: %2").arg(to, target.errorString()));
    for (;;) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty())
            break;
        if (target.write(chunk) != chunk.size())
            throw failure(QStringLiteral("cannot write %1: %2").arg(to, target.errorString()));
    }
    if (source.error() != QFileDevice::NoError)
        throw failure(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
    if (!target.commit())
        throw failure(QStringLiteral("cannot write %1: %2").arg(to, target.errorString()));
}

QString sha256Hex(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw failure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromLatin1(hash.result().toHex());
}

std::shared_ptr<SqliteDatabase> openPack(const QString &path)
{
    auto db = std::make_shared<SqliteDatabase>(path, SqliteDatabase::OpenMode::ReadOnly);
    // SQLite reads a file only when asked: its header is read here, so that
    // a file that is no database fails now and not at a reader's first query.
    auto header = db->prepare("PRAGMA user_version");
    header.next();
    return db;
}

// The version a pack file records, or 0 when it does not read as a pack.
int packVersion(const QString &path)
{
    try {
        SqliteDatabase db(path, SqliteDatabase::OpenMode::ReadOnly);
        auto statement = db.prepare("PRAGMA user_version");
        return statement.next() ? int(statement.columnInt(0)) : 0;
    } catch (...) {
        return 0;
    }
}

qint64 integerVersion(const QJsonValue &value)
{
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number || std::fabs(number) > 9007199254740992.0)
        throw failure(QStringLiteral("the published version is not an integer"));
    return qint64(number);
}

QString requiredText(const QJsonObject &row, const QString &column)
{
    const QJsonValue value = row.value(column);
    if (!value.isString())
        throw failure(QStringLiteral("the published %1 is not a text").arg(column));
    return value.toString();
}

} // namespace

struct ContentPackService::ReadyWaiter {
    ContentPackService *service;
    bool await_ready() const noexcept { return !service->m_readying; }
    void await_suspend(std::coroutine_handle<> awaiting) { service->m_readyWaiters.push_back(awaiting); }
    void await_resume() const noexcept {}
};

ContentPackService::ContentPackService(ContentPackDescriptor descriptor, ContentPackOptions options)
    : m_descriptor(std::move(descriptor)), m_options(options)
{
    HttpClient::Options http;
    http.allowLoopbackHttp = m_options.allowLoopbackHttp;
    // A public object carries no credentials; a redirect may go on, but never
    // from https to http.
    http.followRedirects = true;
    m_http = std::make_unique<HttpClient>(http);
}

ContentPackService::~ContentPackService() = default;

std::shared_ptr<SqliteDatabase> ContentPackService::openChecked(const QString &path) const
{
    std::shared_ptr<SqliteDatabase> db = openPack(path);
    if (m_options.verify)
        m_options.verify(*db);
    return db;
}

QString ContentPackService::folder() const
{
    const QString documents =
        m_options.documentsFolder.isEmpty() ? AppDirectories::documents() : m_options.documentsFolder;
    if (documents.isEmpty())
        throw failure(QStringLiteral("there is no documents folder"));
    return documents + QStringLiteral("/content_packs");
}

QCoro::Task<QString> ContentPackService::_dbPath()
{
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        throw failure(QStringLiteral("cannot create the folder %1").arg(dir));
    co_return dir + QLatin1Char('/') + m_descriptor.fileName;
}

QCoro::Task<> ContentPackService::ensureReady()
{
    while (m_readying)
        co_await ReadyWaiter{this};
    if (m_db)
        co_return;
    m_readying = true;
    std::exception_ptr error;
    try {
        // Tasks and awaitables are named locals: GCC 12 mishandles
        // non-trivial temporaries inside a co_await expression.
        QCoro::Task<QString> locating = _dbPath();
        const QString path = co_await locating;
        AssetBundle *assets = m_options.assets ? m_options.assets : AssetBundle::shared();
        const QString source = assets ? assets->filePath(m_descriptor.assetPath) : QString();
        const bool shipped = !source.isEmpty() && QFileInfo(source).isFile();
        // On the UI thread: start-up waits for the packs before its first
        // window, so there is nothing on screen to hold up, and start-up
        // stays free of event-loop turns when the packs are installed.
        bool fresh = false;
        if (!QFileInfo::exists(path)) {
            if (!shipped)
                throw failure(QStringLiteral("the asset %1 is missing").arg(m_descriptor.assetPath));
            copyFile(source, path);
            fresh = true;
        } else if (shipped) {
            // A pack the application ships newer than the installed one (an
            // older shipped copy, or an older download) takes its place; a
            // download newer than the shipped copy stays. The pack holds
            // content only: bookmarks and progress live elsewhere.
            const int installed = packVersion(path);
            const int offered = packVersion(source);
            if (offered > installed) {
                debugPrint(QStringLiteral("📦 [ContentPack:") + m_descriptor.name
                           + QStringLiteral("] replacing version %1 with the shipped version %2")
                                 .arg(installed)
                                 .arg(offered));
                copyFile(source, path);
                fresh = true;
            }
        }
        try {
            m_db = openChecked(path);
        } catch (...) {
            // A damaged installed pack (cut short, overwritten, emptied)
            // would fail every reader for good: the shipped copy takes its
            // place. A newer download lost this way comes back with the next
            // update check.
            if (fresh || !shipped)
                throw;
            debugPrint(QStringLiteral("⚠️ [ContentPack:") + m_descriptor.name
                       + QStringLiteral("] the installed pack cannot be read, putting back the shipped copy: ")
                       + describeException(std::current_exception()));
            copyFile(source, path);
            m_db = openChecked(path);
        }
    } catch (...) {
        error = std::current_exception();
    }
    m_readying = false;
    // Calls that waited go on after this one has returned.
    std::vector<std::coroutine_handle<>> waiters;
    waiters.swap(m_readyWaiters);
    for (std::coroutine_handle<> waiter : waiters) {
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
        else
            waiter.resume();
    }
    if (error)
        std::rethrow_exception(error);
}

std::shared_ptr<SqliteDatabase> ContentPackService::db() const
{
    if (!m_db)
        throw ContentPackStateError((QStringLiteral("ContentPackService(") + m_descriptor.name
                                     + QStringLiteral(").ensureReady() must complete before use."))
                                        .toStdString());
    return m_db;
}

QCoro::Task<int> ContentPackService::_localVersion()
{
    int version = 0;
    try {
        const std::shared_ptr<SqliteDatabase> database = db();
        auto statement = database->prepare("PRAGMA user_version");
        if (statement.next())
            version = int(statement.columnInt(0));
    } catch (...) {
        version = 0;
    }
    co_return version;
}

QCoro::Task<bool> ContentPackService::checkForUpdate()
{
    if (m_updating)
        co_return false;
    m_updating = true;
    const QString name = m_descriptor.name;
    QString download;
    bool installed = false;
    std::exception_ptr error;
    try {
        // Tasks and awaitables are named locals: GCC 12 mishandles
        // non-trivial temporaries inside a co_await expression.
        QCoro::Task<int> reading = _localVersion();
        const int local = co_await reading;
        BackendClient &backend = m_options.backend ? *m_options.backend : BackendClient::instance();
        const BackendQuery query = backend.from(kVersionsTable)
                                       .select(QStringLiteral("version,storage_path,checksum_sha256"))
                                       .eq(QStringLiteral("pack_name"), name);
        QCoro::Task<std::optional<QJsonObject>> asking = query.maybeSingle();
        const std::optional<QJsonObject> row = co_await asking;
        if (row && integerVersion(row->value(QStringLiteral("version"))) > local) {
            const QString expected = requiredText(*row, QStringLiteral("checksum_sha256"));
            const QUrl url = backend.storagePublicUrl(kBucket, requiredText(*row, QStringLiteral("storage_path")));
            QCoro::Task<QString> locating = _dbPath();
            const QString path = co_await locating;
            download = path + QStringLiteral(".download");
            QCoro::Task<qint64> downloading = m_http->download(url, download, m_options.maxDownloadBytes);
            co_await downloading;
            const QString file = download;
            auto hashing = runInBackground([file]() { return sha256Hex(file); });
            const QString actual = co_await hashing;
            if (actual != expected) {
                QFile::remove(download);
                download.clear();
                debugPrint(QStringLiteral("❌ [ContentPack:") + name + QStringLiteral("] checksum mismatch, aborting update"));
            } else {
                // It must open as a pack before anything is swapped.
                const std::function<void(SqliteDatabase &)> verify = m_options.verify;
                auto opening = runInBackground([file, verify]() {
                    const std::shared_ptr<SqliteDatabase> db = openPack(file);
                    if (verify)
                        verify(*db);
                });
                co_await opening;
                installDownload(path, download);
                download.clear();
                installed = true;
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (!download.isEmpty())
            QFile::remove(download);
        debugPrint(QStringLiteral("❌ [ContentPack:") + name + QStringLiteral("] update check failed: ")
                   + describeException(error));
        installed = false;
    }
    m_updating = false;
    co_return installed;
}

// Synchronous on the UI thread, so no reader runs between the close and the
// reopen. The installed file is moved aside first and comes back when the
// new one cannot be put in place or opened.
void ContentPackService::installDownload(const QString &path, const QString &download)
{
    const QString previous = path + QStringLiteral(".previous");
    QFile::remove(previous);
    m_db.reset();
    const auto reopen = [this, &path]() {
        try {
            m_db = openPack(path);
        } catch (...) {
            m_db.reset();
        }
    };
    if (QFileInfo::exists(path) && !QFile::rename(path, previous)) {
        reopen();
        throw failure(QStringLiteral("cannot move the installed pack aside"));
    }
    if (!QFile::rename(download, path)) {
        QFile::rename(previous, path);
        reopen();
        throw failure(QStringLiteral("cannot move the download into place"));
    }
    try {
        m_db = openPack(path);
    } catch (...) {
        QFile::remove(path);
        QFile::rename(previous, path);
        reopen();
        throw;
    }
    QFile::remove(previous);
}
