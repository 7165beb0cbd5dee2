#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

#include "backend/backend_errors.h"
#include "backend/backend_query.h"

class HttpClient;

// The signed-in user as the backend describes it.
struct BackendUser {
    QString id;
    QString email;
    // The user's metadata ("full_name", "name", ...).
    QJsonObject userMetadata;
};

// A signed-in session: its access token goes with every request in place of
// the public key.
struct BackendSession {
    QString accessToken;
    BackendUser user;
};

// The hosted-backend client of the process (Supabase's public REST protocol:
// PostgREST tables and procedures under /rest/v1, edge functions under
// /functions/v1, public storage objects under /storage/v1/object/public).
//
// Initialised once with the backend's address and public key. Every request
// carries the key in "apikey" and, in "Authorization: Bearer", the session's
// access token when someone is signed in, else the key. Until initialize()
// has succeeded every call fails at once with BackendNotInitializedError and
// sends nothing. A refusal arrives as BackendRequestError whose message is
// the backend's own; anything else (no connection, a stalled or oversized
// answer, an answer that is not JSON) as BackendNetworkError. The key and the
// tokens are never printed and never part of an error text.
class BackendClient {
public:
    BackendClient();
    ~BackendClient();
    BackendClient(const BackendClient &) = delete;
    BackendClient &operator=(const BackendClient &) = delete;

    // The process's client.
    static BackendClient &instance();

    // url must be https (plain http only to a loopback address: a test
    // server on this machine) without query or fragment; the key must not be
    // empty. Throws std::invalid_argument otherwise and stays as it was.
    void initialize(const QString &url, const QString &anonKey);
    bool isInitialized() const { return m_initialized; }
    QString url() const { return m_url; }

    // The signed-in session, or none. Setting one makes its token the
    // bearer of every later request; none brings the public key back.
    void setSession(std::optional<BackendSession> session);
    const std::optional<BackendSession> &session() const { return m_session; }
    std::optional<BackendUser> currentUser() const;

    // Tables.
    BackendTable from(const QString &table);
    // A remote procedure called with named JSON arguments; answers its JSON
    // (null for a procedure that returns nothing).
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject arguments = {});
    // An edge function invoked with a JSON body; answers its JSON (or its
    // text when the answer is not JSON; null when empty).
    QCoro::Task<QJsonValue> invokeFunction(QString name, QJsonValue body = QJsonObject());
    // The public address of an object of a public bucket. Throws
    // BackendNotInitializedError before initialize(), std::invalid_argument
    // for an empty path or one with "." or ".." segments.
    QUrl storagePublicUrl(const QString &bucket, const QString &path) const;

    // A moment as the backend's timestamps are written: UTC ISO 8601 with
    // milliseconds and "Z" (2026-03-05T16:02:00.000Z).
    static QString timestamp(const QDateTime &moment);

    // The largest answer accepted (16 MiB unless changed).
    void setMaxResponseBytes(qint64 bytes) { m_maxResponseBytes = bytes; }

    // Tests only: back to the uninitialised state without a session.
    void resetForTests();

private:
    friend class BackendQuery;
    // Sends a call; a non-2xx answer throws BackendRequestError.
    QCoro::Task<backend_detail::Reply> send(backend_detail::Call call);

    bool m_initialized = false;
    QString m_url;
    QString m_anonKey;
    std::optional<BackendSession> m_session;
    qint64 m_maxResponseBytes = 16 * 1024 * 1024;
    std::unique_ptr<HttpClient> m_http;
};
