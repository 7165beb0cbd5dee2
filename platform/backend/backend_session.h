#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

#include "backend/backend_client.h"

// The pieces of sign-in that need no network: the PKCE pair, the return
// link's checks, and the session's stored and answered forms.
namespace backend_session {

struct Pkce {
    // 32 random bytes from the system's secure source, base64url (43 characters).
    QByteArray verifier;
    // base64url(SHA-256(verifier)), without padding.
    QByteArray challenge;
};
Pkce makePkce();
QByteArray challengeOf(const QByteArray &verifier);

// The authorization code of a return link, or none. The link is untrusted
// text: it must parse as a URL whose scheme, host and path are those of
// returnUrl, and its query must hold exactly one "code" that is short and
// URL-safe. A fragment is never read (tokens there are ignored).
std::optional<QString> authorizationCode(const QString &link, const QUrl &returnUrl);

// A session from the auth service's token answer ({access_token,
// refresh_token, expires_in, user{id, email, user_metadata}}), with its
// expiry counted from now; none when a part is missing or out of bounds.
std::optional<BackendSession> fromTokenAnswer(const QJsonValue &answer, const QDateTime &now);

// The stored form (JSON) and back; none for bytes that are not one.
QByteArray encode(const BackendSession &session);
std::optional<BackendSession> decode(const QByteArray &bytes);

// A POST to the auth service (/auth/v1/...) with a JSON body: sent as it
// is, never held back for a refresh of the session.
backend_detail::Call authServiceCall(const QString &path, QList<std::pair<QString, QString>> query,
                                     const QJsonObject &body);

// The name of the stored session in the secret store.
inline QString secretName() { return QStringLiteral("backend_session"); }
// The name of the stored guest session (an anonymous sign-in's).
inline QString guestSecretName() { return QStringLiteral("backend_guest_session"); }

} // namespace backend_session
