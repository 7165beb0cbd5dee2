// Sign-in, the session's keeping and its refresh.

#include "backend/backend_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <QCoroSignal>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "backend/backend_session.h"
#include "secrets/secret_store.h"

using backend_detail::Call;
using backend_detail::Reply;

namespace {

// A session is renewed this long before it runs out, so that no request
// goes with a token that dies on the way.
constexpr qint64 kRefreshMarginSeconds = 60;
// After a refresh that got no answer, the next try.
constexpr std::chrono::seconds kRefreshRetry{30};

QJsonValue jsonOf(const Reply &reply)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QJsonValue();
    return document.object();
}

// A refusal of the auth service that ends the session rather than a passing
// trouble of the server.
bool endsSession(const BackendRequestError &error) { return error.status() >= 400 && error.status() < 500; }

// Fire and forget: the task runs on by itself; nothing may escape it.
QCoro::Task<> detached(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

} // namespace

void BackendClient::setAuthOptions(BackendAuthOptions options)
{
    disarmRefresh();
    m_auth = std::move(options);
    armRefresh();
}

QDateTime BackendClient::now() const
{
    return m_auth.now ? m_auth.now() : QDateTime::currentDateTimeUtc();
}

bool BackendClient::isExpiring(const BackendSession &session) const
{
    return session.expiresAt.isValid() && !session.refreshToken.isEmpty()
        && now() >= session.expiresAt.addSecs(-kRefreshMarginSeconds);
}

void BackendClient::warnOnce(const QString &line)
{
    if (m_warnedMemoryOnly)
        return;
    m_warnedMemoryOnly = true;
    if (m_auth.debugLine)
        m_auth.debugLine(line);
}

QUrl BackendClient::getOAuthSignInUrl(const QString &provider)
{
    if (!m_initialized)
        throw BackendNotInitializedError();
    if (provider != QLatin1String("google") && provider != QLatin1String("apple"))
        throw std::invalid_argument("not a sign-in provider: " + provider.toStdString());
    const backend_session::Pkce pkce = backend_session::makePkce();
    m_pendingVerifier = pkce.verifier;
    QUrl url(m_url + QStringLiteral("/auth/v1/authorize"));
    url.setQuery(QStringLiteral("provider=%1&code_challenge=%2&code_challenge_method=s256")
                     .arg(provider, QString::fromLatin1(pkce.challenge)),
                 QUrl::StrictMode);
    return url;
}

QCoro::Task<bool> BackendClient::handleIncomingLink(QString text)
{
    try {
        if (!m_initialized || m_pendingVerifier.isEmpty())
            co_return false;
        const auto code = backend_session::authorizationCode(text, m_auth.returnUrl);
        if (!code) {
            // The link itself is never printed: it may carry a code or tokens.
            if (m_auth.debugLine)
                m_auth.debugLine(QStringLiteral("⚠️ An incoming link is not the sign-in return; ignored"));
            co_return false;
        }
        // One exchange at a time: a link that comes while another is being
        // exchanged waits and then finds out whether the flow is still open.
        while (m_exchanging) {
            auto settled = qCoro(this, &BackendClient::exchangeSettled);
            co_await settled;
        }
        if (m_pendingVerifier.isEmpty())
            co_return false;
        m_exchanging = true;
        bool signedIn = false;
        try {
            QCoro::Task<bool> exchanging = exchangeCode(*code);
            signedIn = co_await exchanging;
        } catch (...) {
            signedIn = false;
        }
        m_exchanging = false;
        emit exchangeSettled();
        co_return signedIn;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> BackendClient::exchangeCode(QString code)
{
    const QByteArray verifier = m_pendingVerifier;
    Call call = backend_session::authServiceCall(QStringLiteral("/auth/v1/token"), {{QStringLiteral("grant_type"), QStringLiteral("pkce")}},
                         QJsonObject{{"auth_code", code}, {"code_verifier", QString::fromLatin1(verifier)}});
    call.bearer = m_anonKey;
    Reply reply;
    try {
        QCoro::Task<Reply> sending = transmit(std::move(call));
        reply = co_await sending;
    } catch (const BackendError &error) {
        // A refused code (forged, used, of another flow) leaves the flow
        // open: the real return link can still complete it.
        const auto *refused = dynamic_cast<const BackendRequestError *>(&error);
        if (m_auth.debugLine)
            m_auth.debugLine(refused ? QStringLiteral("⚠️ Sign-in was refused by the backend (HTTP %1)").arg(refused->status())
                                     : QStringLiteral("⚠️ Sign-in could not reach the backend"));
        co_return false;
    }
    const auto session = backend_session::fromTokenAnswer(jsonOf(reply), now());
    if (!session) {
        if (m_auth.debugLine)
            m_auth.debugLine(QStringLiteral("⚠️ Sign-in answer is not a session; ignored"));
        co_return false;
    }
    if (m_pendingVerifier == verifier)
        m_pendingVerifier.clear();
    QCoro::Task<> adopting = adopt(*session);
    co_await adopting;
    emit authStateChanged(AuthEvent::signedIn);
    co_return true;
}

QCoro::Task<> BackendClient::adopt(BackendSession session)
{
    const quint64 generation = ++m_sessionGeneration;
    // Stored before use: a rotated refresh token that only lived in memory
    // would be lost with the process, and the stored one is already spent.
    if (m_auth.secrets) {
        bool stored = true;
        try {
            QCoro::Task<> writing = m_auth.secrets->write(backend_session::secretName(), backend_session::encode(session));
            co_await writing;
        } catch (const SecretStoreError &error) {
            stored = false;
            warnOnce(error.reason() == SecretStoreError::Reason::noKeyring
                         ? QStringLiteral("⚠️ No secret service to keep the sign-in: it lasts until the application quits")
                         : QStringLiteral("⚠️ The sign-in could not be saved: it lasts until the application quits"));
        } catch (...) {
            stored = false;
            warnOnce(QStringLiteral("⚠️ The sign-in could not be saved: it lasts until the application quits"));
        }
        if (!stored) {
            // An older stored session is spent once this one replaced it.
            try {
                QCoro::Task<> clearing = m_auth.secrets->clear(backend_session::secretName());
                co_await clearing;
            } catch (...) {
            }
        }
    }
    if (generation != m_sessionGeneration)
        co_return; // replaced or signed out meanwhile
    m_session = std::move(session);
    armRefresh();
}

QCoro::Task<> BackendClient::forgetSession()
{
    disarmRefresh();
    ++m_sessionGeneration;
    if (m_auth.secrets) {
        try {
            QCoro::Task<> clearing = m_auth.secrets->clear(backend_session::secretName());
            co_await clearing;
        } catch (...) {
        }
    }
    m_session.reset();
}

QCoro::Task<> BackendClient::refreshSession()
{
    if (m_refreshing) {
        auto settled = qCoro(this, &BackendClient::refreshSettled);
        co_await settled;
        co_return;
    }
    m_refreshing = true;
    try {
        QCoro::Task<> running = runRefresh();
        co_await running;
    } catch (...) {
    }
    m_refreshing = false;
    emit refreshSettled();
}

QCoro::Task<> BackendClient::runRefresh()
{
    if (!m_initialized || !m_session || m_session->refreshToken.isEmpty())
        co_return;
    const quint64 generation = m_sessionGeneration;
    const BackendUser user = m_session->user;
    Call call = backend_session::authServiceCall(QStringLiteral("/auth/v1/token"),
                         {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}},
                         QJsonObject{{"refresh_token", m_session->refreshToken}});
    call.bearer = m_anonKey;
    Reply reply;
    bool refused = false;
    try {
        QCoro::Task<Reply> sending = transmit(std::move(call));
        reply = co_await sending;
    } catch (const BackendRequestError &error) {
        if (generation != m_sessionGeneration)
            co_return;
        // A 4xx: the backend no longer honours the session (revoked, reused
        // or expired refresh token); a 5xx is a passing trouble.
        refused = endsSession(error);
        if (!refused) {
            armRetry();
            co_return;
        }
    } catch (const BackendError &) {
        // Out of reach: the session stays; the next request or the retry
        // tries again.
        if (generation == m_sessionGeneration)
            armRetry();
        co_return;
    }
    if (refused) {
        if (m_auth.debugLine)
            m_auth.debugLine(QStringLiteral("⚠️ The session could not be renewed; signed out"));
        QCoro::Task<> forgetting = forgetSession();
        co_await forgetting;
        if (m_announceRefreshSignOut)
            emit authStateChanged(AuthEvent::signedOut);
        co_return;
    }
    QJsonValue answer = jsonOf(reply);
    if (answer.isObject() && !answer.toObject().contains(QLatin1String("user"))) {
        QJsonObject object = answer.toObject();
        object.insert(QStringLiteral("user"), QJsonObject{{"id", user.id}, {"email", user.email},
                                                          {"user_metadata", user.userMetadata}});
        answer = object;
    }
    const auto session = backend_session::fromTokenAnswer(answer, now());
    if (generation != m_sessionGeneration)
        co_return;
    if (!session) {
        armRetry();
        co_return;
    }
    QCoro::Task<> adopting = adopt(*session);
    co_await adopting;
    emit authStateChanged(AuthEvent::tokenRefreshed);
}

QCoro::Task<> BackendClient::restoreSession()
{
    std::optional<BackendSession> session;
    if (m_auth.secrets) {
        std::optional<QByteArray> bytes;
        try {
            QCoro::Task<std::optional<QByteArray>> reading = m_auth.secrets->read(backend_session::secretName());
            bytes = co_await reading;
        } catch (...) {
        }
        if (bytes) {
            session = backend_session::decode(*bytes);
            if (!session) {
                // Unreadable: of no use, and not to be tried again.
                try {
                    QCoro::Task<> clearing = m_auth.secrets->clear(backend_session::secretName());
                    co_await clearing;
                } catch (...) {
                }
            }
        }
    }
    if (session) {
        m_session = std::move(session);
        ++m_sessionGeneration;
        armRefresh();
        if (m_initialized && isExpiring(*m_session)) {
            // A refused refresh here ends in the initial state "signed
            // out", not in a sign-out event before it.
            m_announceRefreshSignOut = false;
            QCoro::Task<> refreshing = refreshSession();
            co_await refreshing;
            m_announceRefreshSignOut = true;
        }
    }
    emit authStateChanged(AuthEvent::initialSession);
}

QCoro::Task<> BackendClient::signOut()
{
    if (!m_initialized)
        throw BackendNotInitializedError();
    if (!m_session)
        co_return;
    Call call = backend_session::authServiceCall(QStringLiteral("/auth/v1/logout"), {}, QJsonObject());
    try {
        QCoro::Task<Reply> sending = transmit(std::move(call));
        co_await sending;
    } catch (const BackendRequestError &error) {
        // A session the backend no longer knows is already over there.
        if (error.status() != 401 && error.status() != 403 && error.status() != 404)
            throw;
    }
    QCoro::Task<> forgetting = forgetSession();
    co_await forgetting;
    emit authStateChanged(AuthEvent::signedOut);
}

QCoro::Task<> BackendClient::updateUserMetadata(QJsonObject entries)
{
    if (!m_initialized)
        throw BackendNotInitializedError();
    if (!m_session)
        throw BackendRequestError(QStringLiteral("Auth session missing!"), 0);
    const QString userId = m_session->user.id;
    Call call;
    call.method = "PUT";
    call.path = QStringLiteral("/auth/v1/user");
    call.headers.emplaceBack("Content-Type", "application/json");
    call.body = QJsonDocument(QJsonObject{{"data", entries}}).toJson(QJsonDocument::Compact);
    QCoro::Task<Reply> sending = send(std::move(call));
    const Reply reply = co_await sending;
    // Signed out, or someone else signed in, while the answer was on its way.
    if (!m_session || m_session->user.id != userId)
        co_return;
    BackendSession updated = *m_session;
    const QJsonValue metadata = jsonOf(reply).toObject().value(QLatin1String("user_metadata"));
    if (metadata.isObject()) {
        updated.user.userMetadata = metadata.toObject();
    } else {
        for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
            updated.user.userMetadata.insert(entry.key(), entry.value());
    }
    QCoro::Task<> adopting = adopt(std::move(updated));
    co_await adopting;
}

// ---- timers ----

void BackendClient::armRefresh()
{
    disarmRefresh();
    if (!m_session || !m_session->expiresAt.isValid() || m_session->refreshToken.isEmpty())
        return;
    const qint64 untilDue = now().msecsTo(m_session->expiresAt.addSecs(-kRefreshMarginSeconds));
    armTimer(std::chrono::milliseconds(std::max<qint64>(0, untilDue)));
}

void BackendClient::armRetry()
{
    disarmRefresh();
    if (m_session)
        armTimer(kRefreshRetry);
}

void BackendClient::armTimer(std::chrono::milliseconds delay)
{
    auto fire = [this]() {
        m_refreshTimer.reset();
        detached(refreshSession());
    };
    if (m_auth.startTimer) {
        m_refreshTimer = m_auth.startTimer(delay, fire);
        return;
    }
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, timer, fire]() {
        if (m_ownTimer == timer)
            m_ownTimer = nullptr;
        timer->deleteLater();
        fire();
    });
    // A session lasts at most about a year; QTimer takes an int of milliseconds.
    timer->start(int(std::min<qint64>(delay.count(), std::numeric_limits<int>::max())));
    m_ownTimer = timer;
    m_refreshTimer = 0;
}

void BackendClient::disarmRefresh()
{
    if (!m_refreshTimer)
        return;
    if (m_auth.startTimer) {
        if (m_auth.cancelTimer)
            m_auth.cancelTimer(*m_refreshTimer);
    } else if (m_ownTimer) {
        m_ownTimer->stop();
        m_ownTimer->deleteLater();
    }
    m_ownTimer = nullptr;
    m_refreshTimer.reset();
}
