#pragma once

#include <QString>

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class AssetBundle;
class BackendClient;
class HttpClient;
class SqliteDatabase;

// One content database shipped with the application: its name on the
// backend, its asset and the file name it is installed under.
struct ContentPackDescriptor {
    QString name;
    QString assetPath;
    QString fileName;

    friend bool operator==(const ContentPackDescriptor &, const ContentPackDescriptor &) = default;
};

// Where a pack lives and what it talks to. Every field has a default that
// the application uses; tests point them elsewhere.
struct ContentPackOptions {
    // The documents folder (empty: AppDirectories::documents(), the folder
    // start-up uses); the pack goes to "<folder>/content_packs/<file name>".
    QString documentsFolder;
    // The asset folder (null: AssetBundle::shared()).
    AssetBundle *assets = nullptr;
    // The backend client (null: BackendClient::instance()).
    BackendClient *backend = nullptr;
    // Tests only: lets downloads use plain http to a loopback address (the
    // backend fixture); otherwise a download must be https.
    bool allowLoopbackHttp = false;
    // A download larger than this is abandoned while it streams.
    qint64 maxDownloadBytes = 512LL * 1024 * 1024;
    // What the pack's readers need of it beyond opening; throws when the
    // pack does not hold it. Unset: opening is enough. Runs on the pack's
    // own connection, on any thread.
    std::function<void(SqliteDatabase &)> verify;
};

// db() before ensureReady() has completed (or after it failed).
class ContentPackStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Installs one content database (an SQLite file shipped among the assets)
// into the documents folder, opens it read-only for its reader, and replaces
// it with a newer version published on the backend (table
// "content_pack_versions", bucket "content-packs"), verified by SHA-256.
//
// A pack records its own version in SQLite's user_version header field; it is
// shipped in rollback-journal mode (it is opened read-only).
//
// Readers take db() for each read and do not keep it across an await: an
// update swaps the database, and db() always answers the current one. A
// handle taken before a swap stays open (and reads the old content) until
// its last holder lets go; nothing ever reads through a closed handle.
class ContentPackService {
public:
    explicit ContentPackService(ContentPackDescriptor descriptor, ContentPackOptions options = {});
    virtual ~ContentPackService();
    ContentPackService(const ContentPackService &) = delete;
    ContentPackService &operator=(const ContentPackService &) = delete;

    const ContentPackDescriptor &descriptor() const { return m_descriptor; }

    // Installs the pack when no file is there yet (the asset is copied to a
    // temporary file, synced and renamed into place, so an interrupted copy
    // never leaves a partial pack behind) and opens it. An existing file is
    // replaced the same way only when the asset records a higher version, so
    // a newer pack downloaded earlier survives an application update. An
    // installed pack that fails to open or to verify (a damaged file) is put
    // back from the shipped copy. Fails with the error of the copy or the
    // open.
    // Calls that arrive while one is installing wait for it.
    virtual QCoro::Task<> ensureReady();

    // The open database. Throws ContentPackStateError ("ContentPackService("
    // name ").ensureReady() must complete before use.") before ensureReady()
    // has completed.
    std::shared_ptr<SqliteDatabase> db() const;

    // True when a newer pack was downloaded, verified and installed; false
    // otherwise, with one printed line for a mismatch or a failure. Never
    // throws. A second call while one runs answers false at once.
    virtual QCoro::Task<bool> checkForUpdate();

    // The installed file's path (creates the folder).
    QCoro::Task<QString> _dbPath();
    // The installed pack's version; 0 when it cannot be read.
    QCoro::Task<int> _localVersion();

private:
    QString folder() const;
    // The pack at the path, open and verified.
    std::shared_ptr<SqliteDatabase> openChecked(const QString &path) const;
    void installDownload(const QString &path, const QString &download);

    ContentPackDescriptor m_descriptor;
    ContentPackOptions m_options;
    // The pack's own HTTP client, for the download.
    std::unique_ptr<HttpClient> m_http;
    std::shared_ptr<SqliteDatabase> m_db;
    // ensureReady() calls that arrived while another one was installing.
    struct ReadyWaiter;
    bool m_readying = false;
    std::vector<std::coroutine_handle<>> m_readyWaiters;
    bool m_updating = false;
};
