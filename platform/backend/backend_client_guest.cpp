// The guest: an anonymous sign-in's session, its keeping and its renewal.

#include "backend/backend_client.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QCoroSignal>

#include "backend/backend_session.h"
#include "secrets/secret_store.h"

using backend_detail::Call;
using backend_detail::Reply;

namespace {

// Renewed this long before it runs out, as a user's session is.
constexpr qint64 kGuestRenewalMarginSeconds = 60;

} // namespace

QCoro::Task<std::optional<QString>> BackendClient::guestUserId(GuestStart start)
{
    if (!m_initialized)
        throw BackendNotInitializedError();
    while (m_guestBusy) {
        auto settled = qCoro(this, &BackendClient::guestSettled);
        co_await settled;
    }
    m_guestBusy = true;
    std::optional<QString> id;
    try {
        QCoro::Task<std::optional<QString>> settling = settleGuest(start);
        id = co_await settling;
    } catch (...) {
        m_guestBusy = false;
        emit guestSettled();
        throw;
    }
    m_guestBusy = false;
    emit guestSettled();
    co_return id;
}

QCoro::Task<std::optional<QString>> BackendClient::settleGuest(GuestStart start)
{
    if (!m_guestRead && m_auth.secrets) {
        std::optional<QByteArray> bytes;
        try {
            QCoro::Task<std::optional<QByteArray>> reading = m_auth.secrets->read(backend_session::guestSecretName());
            bytes = co_await reading;
        } catch (...) {
        }
        if (bytes && !m_guest)
            m_guest = backend_session::decode(*bytes);
    }
    m_guestRead = true;

    if (m_guest && m_guest->expiresAt.isValid()
        && now() >= m_guest->expiresAt.addSecs(-kGuestRenewalMarginSeconds)) {
        const BackendUser user = m_guest->user;
        Call call = backend_session::authServiceCall(QStringLiteral("/auth/v1/token"),
                                  {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}},
                                  QJsonObject{{"refresh_token", m_guest->refreshToken}});
        std::optional<BackendSession> renewed;
        bool refused = false;
        try {
            QCoro::Task<std::optional<BackendSession>> renewing = guestSessionAnswer(std::move(call));
            renewed = co_await renewing;
        } catch (const BackendRequestError &error) {
            // Refused: the backend no longer knows this guest, who is gone
            // for good; a passing trouble leaves the session to the next try.
            refused = error.status() >= 400 && error.status() < 500;
        } catch (const BackendError &) {
        }
        if (renewed) {
            // A renewal answers the tokens; the guest stays who it was.
            renewed->user = user;
            QCoro::Task<> keeping = keepGuest(std::move(renewed));
            co_await keeping;
        } else if (refused) {
            QCoro::Task<> forgetting = keepGuest(std::nullopt);
            co_await forgetting;
        }
    }

    if (!m_guest && start == GuestStart::signIn) {
        // The anonymous sign-in: no address, no password, a new user.
        QCoro::Task<std::optional<BackendSession>> signing =
            guestSessionAnswer(backend_session::authServiceCall(QStringLiteral("/auth/v1/signup"), {}, QJsonObject{{"data", QJsonObject()}}));
        std::optional<BackendSession> made = co_await signing;
        if (!made)
            throw BackendNetworkError(QStringLiteral("the backend's anonymous sign-in answered no session"));
        QCoro::Task<> keeping = keepGuest(std::move(made));
        co_await keeping;
    }
    if (!m_guest)
        co_return std::nullopt;
    const QString id = m_guest->user.id;
    co_return id;
}

QCoro::Task<std::optional<BackendSession>> BackendClient::guestSessionAnswer(Call call)
{
    call.bearer = m_anonKey;
    QCoro::Task<Reply> sending = transmit(std::move(call));
    const Reply reply = co_await sending;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        co_return std::nullopt;
    QJsonObject answer = document.object();
    // A renewal may answer without the user: the session is still the guest's.
    if (!answer.contains(QLatin1String("user")) && m_guest)
        answer.insert(QStringLiteral("user"), QJsonObject{{"id", m_guest->user.id}});
    co_return backend_session::fromTokenAnswer(answer, now());
}

QCoro::Task<> BackendClient::keepGuest(std::optional<BackendSession> session)
{
    // Stored before use, as a user's session is: a rotated refresh token
    // that lived only in memory would be lost with the process.
    if (m_auth.secrets) {
        try {
            QCoro::Task<> writing = session ? m_auth.secrets->write(backend_session::guestSecretName(),
                                                                    backend_session::encode(*session))
                                            : m_auth.secrets->clear(backend_session::guestSecretName());
            co_await writing;
        } catch (...) {
            warnOnce(QStringLiteral("⚠️ The guest's sign-in could not be saved: it lasts until the application quits"));
        }
    }
    m_guest = std::move(session);
}

QCoro::Task<> BackendClient::forgetGuest()
{
    while (m_guestBusy) {
        auto settled = qCoro(this, &BackendClient::guestSettled);
        co_await settled;
    }
    m_guestRead = true;
    QCoro::Task<> forgetting = keepGuest(std::nullopt);
    co_await forgetting;
}
