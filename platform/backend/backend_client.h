#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "backend/backend_errors.h"
#include "backend/backend_query.h"

class HttpClient;
class SecretStore;
class QTimer;

// The signed-in user as the backend describes it.
struct BackendUser {
    QString id;
    QString email;
    // The user's metadata ("full_name", "name", ...).
    QJsonObject userMetadata;
};

// A signed-in session: its access token goes with every request in place of
// the public key. The refresh token buys the next access token; a session
// without an expiry is never refreshed.
struct BackendSession {
    BackendSession() = default;
    BackendSession(QString access, BackendUser who, QString refresh = {}, QDateTime expiry = {})
        : accessToken(std::move(access)), user(std::move(who)), refreshToken(std::move(refresh)),
          expiresAt(std::move(expiry))
    {
    }

    QString accessToken;
    BackendUser user;
    QString refreshToken;
    QDateTime expiresAt;
};

// How the client signs in, keeps its session and tells the time.
struct BackendAuthOptions {
    // Where the session is kept between runs; null keeps it in memory only.
    std::shared_ptr<SecretStore> secrets;
    // The address the backend sends the browser back to after sign-in; the
    // backend project must name the same one.
    QUrl returnUrl{QStringLiteral("miqvera://auth-callback")};
    // The current moment (the system clock when empty).
    std::function<QDateTime()> now;
    // One-shot timers (real Qt timers when empty): start answers an id that
    // cancel takes.
    std::function<quint64(std::chrono::milliseconds, std::function<void()>)> startTimer;
    std::function<void(quint64)> cancelTimer;
    // Debug lines (warnings about where the session is kept); never given a
    // token.
    std::function<void(const QString &)> debugLine;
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
//
// Sign-in is the PKCE flow of the backend's auth service (/auth/v1): the
// client makes the verifier, hands out the provider's authorization address,
// and completes the exchange itself when the return link reaches it. The
// session (tokens, expiry, user) lives in the secret store, is restored at
// start and refreshed shortly before it expires, one refresh at a time.
class BackendClient : public QObject {
    Q_OBJECT
public:
    enum class AuthEvent { initialSession, signedIn, tokenRefreshed, signedOut };
    Q_ENUM(AuthEvent)

    BackendClient();
    ~BackendClient() override;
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
    // bearer of every later request; none brings the public key back. It is
    // neither stored nor announced (sign-in does both).
    void setSession(std::optional<BackendSession> session);
    const std::optional<BackendSession> &session() const { return m_session; }
    std::optional<BackendUser> currentUser() const;

    // ---- sign-in ----
    void setAuthOptions(BackendAuthOptions options);
    const BackendAuthOptions &authOptions() const { return m_auth; }
    // Reads the stored session (refreshing it once when it has expired or
    // is about to) and announces initialSession, signed in or not.
    QCoro::Task<> restoreSession();
    // The authorization address of a provider ("google", "apple") with a
    // fresh S256 challenge; its verifier replaces any earlier pending one.
    // No return address is sent: the backend uses the one it is configured
    // with. Throws BackendNotInitializedError before initialize(),
    // std::invalid_argument for another provider.
    QUrl getOAuthSignInUrl(const QString &provider);
    bool hasPendingSignIn() const { return !m_pendingVerifier.isEmpty(); }
    // A link that may be the return of the pending sign-in: checked (see
    // the source), its code exchanged, the session stored, then signedIn.
    // True when it signed the user in. Never throws; a link that is not
    // taken leaves everything as it was, the pending flow included.
    QCoro::Task<bool> handleIncomingLink(QString text);
    // Ends the session at the backend, then forgets it here and announces
    // signedOut. Throws BackendNetworkError (still signed in) when the
    // backend is out of reach; a backend that no longer knows the session
    // does not stop the sign-out.
    QCoro::Task<> signOut();
    // Sets these entries of the signed-in user's metadata at the backend
    // (the others stay); the session's user, here and in the store, then
    // carries what the backend answered. Throws BackendRequestError when
    // nobody is signed in, and the backend's failures as every call does.
    QCoro::Task<> updateUserMetadata(QJsonObject entries);

    // ---- the guest ----
    // Someone who is not signed in takes part (where the backend lets a
    // guest) as a user the backend makes: the session of an anonymous
    // sign-in, kept in the secret store under its own name beside a user's
    // session, never in place of it, and used only by the requests that ask
    // for it (GuestUse::ifHeld) while nobody is signed in. It outlives a
    // user's sign-in and sign-out: the same guest again.
    //
    // The guest's user id. The session is read from the store at the first
    // call and renewed here when it is about to expire (a renewal the
    // backend refuses forgets it). With none held, signIn makes one (the
    // backend's refusal or its absence throws as every call does) or answers
    // none. One call at a time: a call that comes meanwhile waits for it and
    // then finds its guest, so two first actions make one guest.
    enum class GuestStart { ifHeld, signIn };
    QCoro::Task<std::optional<QString>> guestUserId(GuestStart start);
    // Forgets the guest here and in the store (the device is wiped).
    QCoro::Task<> forgetGuest();

    // Tables.
    BackendTable from(const QString &table, GuestUse guest = GuestUse::none);
    // A remote procedure called with named JSON arguments; answers its JSON
    // (null for a procedure that returns nothing).
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject arguments = {}, GuestUse guest = GuestUse::none);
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
    // Every call, the auth service's included, is over within this time:
    // a server that trickles its answer cannot keep a sign-in or a screen
    // waiting past it.
    static constexpr std::chrono::milliseconds kDefaultRequestDeadline{30000};
    void setRequestDeadline(std::chrono::milliseconds deadline) { m_requestDeadline = deadline; }

    // Tests only: back to the uninitialised state without a session.
    void resetForTests();

signals:
    // The sign-in state stream.
    void authStateChanged(BackendClient::AuthEvent event);

private:
    friend class BackendQuery;
    // Sends a call; a non-2xx answer throws BackendRequestError. Refreshes
    // an expiring session first, unless the call is itself one of the auth
    // service's.
    QCoro::Task<backend_detail::Reply> send(backend_detail::Call call);
    QCoro::Task<backend_detail::Reply> transmit(backend_detail::Call call);

    QDateTime now() const;
    bool isExpiring(const BackendSession &session) const;
    // One refresh at a time: a caller that finds one under way waits for it.
    QCoro::Task<> refreshSession();
    QCoro::Task<> runRefresh();
    QCoro::Task<bool> exchangeCode(QString code);
    // Stores the session, then makes it the bearer and arms its refresh.
    QCoro::Task<> adopt(BackendSession session);
    QCoro::Task<> forgetSession();
    void armRefresh();
    void armRetry();
    QCoro::Task<std::optional<QString>> settleGuest(GuestStart start);
    QCoro::Task<std::optional<BackendSession>> guestSessionAnswer(backend_detail::Call call);
    QCoro::Task<> keepGuest(std::optional<BackendSession> session);
    void armTimer(std::chrono::milliseconds delay);
    void disarmRefresh();
    void warnOnce(const QString &line);

    bool m_initialized = false;
    QString m_url;
    QString m_anonKey;
    std::optional<BackendSession> m_session;
    qint64 m_maxResponseBytes = 16 * 1024 * 1024;
    std::chrono::milliseconds m_requestDeadline = kDefaultRequestDeadline;
    std::unique_ptr<HttpClient> m_http;

    BackendAuthOptions m_auth;
    QByteArray m_pendingVerifier;
    bool m_exchanging = false;
    bool m_refreshing = false;
    std::optional<quint64> m_refreshTimer;
    QPointer<QTimer> m_ownTimer;
    bool m_announceRefreshSignOut = true;
    bool m_warnedMemoryOnly = false;
    // Bumped whenever the session is replaced or forgotten, so a refresh
    // that finishes late does not bring an old session back.
    quint64 m_sessionGeneration = 0;

    std::optional<BackendSession> m_guest;
    bool m_guestRead = false;
    bool m_guestBusy = false;

signals:
    // Internal: a refresh or an exchange finished (waiters go on).
    void refreshSettled();
    void exchangeSettled();
    void guestSettled();
};
