#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

class SqlConnection;

// Who made a request, taken from its bearer token (never from a parameter):
// a session's user, or nobody for the public key. A session of an anonymous
// sign-in (a guest the server made) is a session too, but no account.
struct FixtureCaller {
    QString userId;
    bool isAnonymous = false;
    bool isSignedIn() const { return !userId.isEmpty(); }
    bool isAccount() const { return isSignedIn() && !isAnonymous; }
};

// A remote procedure's call as its handler sees it.
struct FixtureCall {
    FixtureCaller caller;
    QJsonObject arguments;
};

// An edge function's call as recorded (and as its handler sees it).
struct FixtureFunctionCall {
    FixtureCaller caller;
    QJsonValue body;
};

// One condition of a logic group as the fixture read it.
struct FixtureCondition {
    QString column;
    QString op;
    QString value;
};

// One request as it arrived.
struct FixtureRequest {
    QByteArray method;
    // Decoded path ("/rest/v1/profiles").
    QString path;
    // The query exactly as sent, still percent-encoded.
    QByteArray rawQuery;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    FixtureCaller caller;

    // A header by case-insensitive name, or empty.
    QByteArray header(const QByteArray &name) const;
};

// Thrown by a procedure or function handler to refuse the call the way the
// backend does: PostgREST answers {"code", "message", "details", "hint"} with
// the status (a procedure's RAISE EXCEPTION 'family_full' arrives as code
// "P0001", message "family_full"); a function answers {"error": message}.
class FixtureRefusal : public std::runtime_error {
public:
    explicit FixtureRefusal(const QString &message, int status = 400, QString code = QStringLiteral("P0001"))
        : std::runtime_error(message.toStdString()), m_message(message), m_status(status), m_code(std::move(code))
    {
    }
    QString message() const { return m_message; }
    int status() const { return m_status; }
    QString code() const { return m_code; }

private:
    QString m_message;
    int m_status;
    QString m_code;
};

// How a table behaves beyond holding rows.
struct FixtureTableOptions {
    // The primary key: a plain insert of an existing key is refused (23505),
    // an upsert without a conflict target uses it. A table whose key is
    // {"id"} makes a text id (a UUID) for a row that comes without one.
    QStringList primaryKey{QStringLiteral("id")};
    // Further unique keys, refused like the primary key on a plain insert.
    QList<QStringList> uniqueKeys;
    // Values for columns that an inserted row does not carry.
    QHash<QString, std::function<QJsonValue()>> defaults;
    // When not empty, the table's only columns: any other name in a select,
    // filter, order or payload is refused (42703), as a real table would.
    QStringList columns;
    // Row-level security: which rows a caller sees (select, update and
    // delete see no others) and which rows a caller may write.
    std::function<bool(const FixtureCaller &, const QJsonObject &row)> canRead;
    std::function<bool(const FixtureCaller &, const QJsonObject &row)> canWrite;
    // Which visible rows an update or delete reaches; the others are left
    // as they are without an error, as a policy's USING clause does. Unset:
    // every visible row.
    std::function<bool(const FixtureCaller &, const QJsonObject &row)> canChange;
    // Of the rows an update or delete reaches, which a delete removes (all of
    // them when unset); the others stay, as a delete policy leaves them.
    std::function<bool(const FixtureCaller &, const QJsonObject &row)> canDelete;
    // A server that misbehaves: the offset of a select is ignored, so every
    // page starts at the first row.
    bool ignoresOffset = false;
    // A server that answers what it likes: when set, each select is answered
    // with the body this makes of the limit it asked for, whatever the rows.
    std::function<QByteArray(std::optional<qint64> limit)> selectBody;
};

// A stand-in for the hosted backend over real HTTP on 127.0.0.1: the subset
// of Supabase's public REST protocol that the client speaks (PostgREST tables
// with filters eq/neq/gt/gte/lt/lte/in/is/like/ilike and not./or=/and= groups, order
// with nulls first/last, limit and offset, exactly-one answers, insert,
// upsert merging or ignoring duplicates, update and delete, each answering
// the rows when asked; remote procedures and edge functions by handler;
// public storage objects served from files). It checks the "apikey" header
// and takes the caller from the bearer token. Tables are seeded per test.
// Lives on the thread that creates it; its requests are served by that
// thread's event loop (the one that QCoro::waitFor runs).
class BackendFixture {
public:
    BackendFixture();
    ~BackendFixture();
    BackendFixture(const BackendFixture &) = delete;
    BackendFixture &operator=(const BackendFixture &) = delete;

    // "http://127.0.0.1:<port>".
    QString url() const;
    quint16 port() const { return m_port; }
    // The public key that requests must carry.
    QString anonKey() const { return m_anonKey; }

    // A session token and the user it signs in (an anonymous sign-in's user
    // when anonymous is set).
    void addSession(const QString &accessToken, const QString &userId, bool anonymous = false);

    // ---- the auth service (/auth/v1) ----
    // GET /authorize?provider=google|apple&code_challenge=C&code_challenge_method=s256
    // answers 302 to the redirect address with a single-use code bound to C
    // and to the authorizing user; POST /token?grant_type=pkce exchanges the
    // code for tokens when SHA-256 of the verifier matches C; POST
    // /token?grant_type=refresh_token rotates (a refresh token works once);
    // GET /user answers the caller, PUT /user {data} merges data into the
    // caller's metadata; POST /logout ends the caller's session. POST /signup
    // without an address or password is the anonymous sign-in: a new user
    // (is_anonymous; in auth.users too when the database answers) and its
    // session.
    void setAuthorizingUser(const QString &userId, const QString &email = {}, const QJsonObject &metadata = {});
    // Where /authorize sends the browser; "miqvera://auth-callback" unless set.
    void setAuthRedirect(const QString &url) { m_authRedirect = url; }
    // expires_in of the tokens handed out; 3600 unless set.
    void setTokenLifetime(qint64 seconds) { m_tokenLifetime = seconds; }
    // Anonymous sign-ins are switched off (422), as a project has them
    // until its owner turns them on.
    void setAnonymousSignInsRefused(bool refused) { m_anonymousSignInsRefused = refused; }
    // The users the anonymous sign-ins made, in order.
    const QStringList &anonymousUsers() const { return m_anonymousUsers; }
    // Every refresh is refused (a revoked session).
    void setRefreshRefused(bool refused) { m_refreshRefused = refused; }
    // Every connection is dropped without an answer (a server out of reach).
    void setUnreachable(bool unreachable) { m_unreachable = unreachable; }
    bool isUnreachable() const { return m_unreachable; }
    // The nth request (counted from 1, from this call on) to a path under the
    // prefix fails: answered with the status and a PostgREST error body, or,
    // with status 0, dropped without an answer. Each call adds one fault.
    void failRequest(const QString &pathPrefix, int nth, int status);
    // Answers to paths under the prefix send their headers at once and then
    // one byte of the body per interval (a server that trickles); an empty
    // prefix ends it.
    void setTrickle(const QString &pathPrefix, std::chrono::milliseconds interval)
    {
        m_tricklePrefix = pathPrefix;
        m_trickleInterval = interval;
    }
    // The metadata the auth service holds for a user.
    QJsonObject userMetadata(const QString &userId) const { return m_authUsers.value(userId).metadata; }
    // The access tokens handed out so far, in order.
    const QStringList &issuedAccessTokens() const { return m_issuedAccessTokens; }
    // Whether an access token still signs its user in (not logged out).
    bool isSessionLive(const QString &accessToken) const { return m_sessions.contains(accessToken); }

    // Tables: defined (or redefined, keeping the rows), seeded, read back.
    void defineTable(const QString &table, FixtureTableOptions options = {});
    // Defines the table with default options when it is not yet defined.
    void seed(const QString &table, const QJsonArray &rows);
    QJsonArray rows(const QString &table) const;
    void clearRows(const QString &table);
    bool hasTable(const QString &table) const;

    // Tables and procedures that a PostgreSQL database with the backend's
    // migrations answers instead of the rows and handlers held here. Each
    // request runs in a transaction of its own as the hosted backend runs it:
    // as the role anon for the public key, or as authenticated with the
    // session's user id (a UUID) as the token's subject, so the database's
    // own rules decide. The connection must outlive the fixture.
    void answerFromDatabase(SqlConnection &database, QStringList tables, QStringList procedures);
    // The same for every table and procedure that the database's API schema
    // holds; any other table is still answered from the rows held here.
    void answerFromDatabase(SqlConnection &database);

    // Remote procedures: POST /rest/v1/rpc/<name> with named arguments.
    using RpcHandler = std::function<QJsonValue(const FixtureCall &)>;
    void onRpc(const QString &name, RpcHandler handler);

    // Edge functions: POST /functions/v1/<name>. Every call is recorded;
    // a function without a handler answers {} (200).
    using FunctionHandler = std::function<QJsonValue(const FixtureFunctionCall &)>;
    void onFunction(const QString &name, FunctionHandler handler);
    QList<FixtureFunctionCall> functionCalls(const QString &name) const;

    // Public storage: GET /storage/v1/object/public/<bucket>/<path> answers
    // the file's bytes as they are at the time of the request.
    void addPublicObject(const QString &bucket, const QString &path, const QString &filePath);

    // Every request so far, in order of arrival.
    const QList<FixtureRequest> &requests() const { return m_requests; }
    // The requests whose path starts with the prefix ("/rest/v1/profiles").
    QList<FixtureRequest> requestsTo(const QString &pathPrefix) const;
    void clearRequests() { m_requests.clear(); }
    // The conditions of the request's "or" groups, leaves only, in order.
    static QList<FixtureCondition> orConditions(const FixtureRequest &request);

    // The part that reads and answers a request (public for the server
    // object only).
    struct Answer {
        Answer(int code = 200, QByteArray bytes = {}, QByteArray type = "application/json")
            : status(code), body(std::move(bytes)), contentType(std::move(type))
        {
        }
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QByteArray location; // for a redirect
    };
    Answer answer(FixtureRequest &request);

private:
    struct Table {
        FixtureTableOptions options;
        QList<QJsonObject> rows;
    };
    // The status of a fault due now for the path (0: drop), counting the request.
    std::optional<int> takeFault(const QString &path);
    Answer answerTable(const FixtureRequest &request, const QString &table);
    Answer answerRpc(const FixtureRequest &request, const QString &name);
    Answer answerTableFromDatabase(const FixtureRequest &request, const QString &table);
    Answer answerRpcFromDatabase(const FixtureRequest &request, const QString &name);
    // Runs one statement as the request's caller; answers its text result.
    Answer runAsCaller(const FixtureRequest &request, const QString &sql,
                       const QList<std::optional<QString>> &parameters, int status);
    Answer answerFunction(const FixtureRequest &request, const QString &name);
    Answer answerStorage(const QString &path);
    Answer answerAuthorize(const FixtureRequest &request);
    Answer answerAuth(const FixtureRequest &request, const QString &route);
    Answer mintSession(const QString &userId);
    Answer answerAnonymousSignIn(const FixtureRequest &request);
    QJsonObject withDefaults(const Table &table, QJsonObject row) const;

    class Server;
    std::unique_ptr<Server> m_server;
    quint16 m_port = 0;
    QString m_anonKey = QStringLiteral("fixture-anon-key");
    QHash<QString, QString> m_sessions;
    QHash<QString, Table> m_tables;
    QHash<QString, RpcHandler> m_rpcs;
    SqlConnection *m_database = nullptr;
    QStringList m_databaseTables;
    QStringList m_databaseProcedures;
    QHash<QString, FunctionHandler> m_functions;
    QHash<QString, QList<FixtureFunctionCall>> m_functionCalls;
    QHash<QString, QString> m_objects;
    QList<FixtureRequest> m_requests;

    struct AuthUser {
        QString email;
        QJsonObject metadata;
    };
    struct PendingCode {
        QString challenge;
        QString userId;
    };
    QHash<QString, AuthUser> m_authUsers;
    QString m_authorizingUser;
    QString m_authRedirect = QStringLiteral("miqvera://auth-callback");
    qint64 m_tokenLifetime = 3600;
    bool m_refreshRefused = false;
    bool m_anonymousSignInsRefused = false;
    QStringList m_anonymousUsers;
    bool m_unreachable = false;
    struct Fault {
        QString pathPrefix;
        int remaining; // requests to let through before the failing one
        int status;
    };
    QList<Fault> m_faults;
    QString m_tricklePrefix;
    std::chrono::milliseconds m_trickleInterval{0};
    QHash<QString, PendingCode> m_codes;
    // Refresh token -> user, removed once used.
    QHash<QString, QString> m_refreshTokens;
    QStringList m_issuedAccessTokens;
    int m_mintCount = 0;
};
