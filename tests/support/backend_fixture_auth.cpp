/*
 * Serves the auth routes of a test backend from in-memory maps, with an optional database row for
 * anonymous users. Authorizing stores a code together with its PKCE challenge; the token route
 * trades that code, or a refresh token, for a new session. Both grants and the anonymous sign-up
 * end in mintSession, which fills the maps that later refresh and logout calls work on. Failures
 * are returned as JSON answers.
 */
#include "backend_fixture.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QUrl>
#include <QUuid>

#include "backend_fixture_query.h"
#include "throwaway_postgres.h"

// The fixture's sign-in: the provider's authorize page, the token endpoint's
// code and refresh grants, and the signed-in user's own record.

using namespace fixture_query;

namespace {

// Auth errors carry an error and error_description pair, unlike the code, message, details and
// hint body that pgError builds.
Answer authError(int status, const QString &error, const QString &description)
{
    return json(status, QJsonObject{{"error", error}, {"error_description", description}});
}

// An empty, malformed or array body reads as an empty object, so callers see missing fields and no
// parse error; a PUT to user then fails its check on data.
QJsonObject bodyObject(const FixtureRequest &request)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    return document.isObject() ? document.object() : QJsonObject();
}

// The first match wins when a key is repeated, and an absent key looks the same as one with an
// empty value.
QString queryValue(const FixtureRequest &request, const QString &key)
{
    for (const auto &[k, v] : parseQuery(request.rawQuery)) {
        if (k == key)
            return v;
    }
    return {};
}

} // namespace

// No page is shown: the user is the one m_authorizingUser names, and consent is immediate. That
// member has to be set beforehand, or the request gets the same 400 as a missing challenge.
Answer BackendFixture::answerAuthorize(const FixtureRequest &request)
{
    const QString provider = queryValue(request, QStringLiteral("provider"));
    const QString challenge = queryValue(request, QStringLiteral("code_challenge"));
    const QString method = queryValue(request, QStringLiteral("code_challenge_method")).toLower();
    if (provider != QLatin1String("google") && provider != QLatin1String("apple"))
        return authError(400, QStringLiteral("validation_failed"), QStringLiteral("Unsupported provider"));
    if (challenge.isEmpty() || method != QLatin1String("s256") || m_authorizingUser.isEmpty())
        return authError(400, QStringLiteral("validation_failed"), QStringLiteral("PKCE flow expected"));
    const QString code = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The challenge is kept with the code so that the pkce grant can check the verifier against
    // it.
    m_codes.insert(code, PendingCode{challenge, m_authorizingUser});
    Answer answer{302, QByteArray(), "text/html"};
    // The code is a UUID without braces, only hex digits and hyphens, so it needs no
    // percent-encoding.
    answer.location = (m_authRedirect + QStringLiteral("?code=") + code).toUtf8();
    return answer;
}

// Both tokens of a pair share the counter and the suffix: when the count reaches 3 they are
// access-3-x and refresh-3-x with the same x. The caller must already have settled who the user
// is, as nothing is checked here.
Answer BackendFixture::mintSession(const QString &userId)
{
    ++m_mintCount;
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128);
    const QString access = QStringLiteral("access-%1-%2").arg(m_mintCount).arg(suffix);
    const QString refresh = QStringLiteral("refresh-%1-%2").arg(m_mintCount).arg(suffix);
    m_sessions.insert(access, userId);
    m_refreshTokens.insert(refresh, userId);
    m_issuedAccessTokens << access;
    // An id without a record yields a default AuthUser and adds nothing to the map, so an
    // anonymous user can be answered too.
    const AuthUser user = m_authUsers.value(userId);
    return json(200, QJsonObject{{"access_token", access},
                                 {"token_type", "bearer"},
                                 {"expires_in", double(m_tokenLifetime)},
                                 {"refresh_token", refresh},
                                 {"user", QJsonObject{{"id", userId},
                                                      {"aud", "authenticated"},
                                                      {"email", user.email},
                                                      {"user_metadata", user.metadata},
                                                      {"is_anonymous", m_anonymousUsers.contains(userId)}}}});
}

Answer BackendFixture::answerAnonymousSignIn(const FixtureRequest &request)
{
    const QJsonObject body = bodyObject(request);
    if (body.contains(QLatin1String("email")) || body.contains(QLatin1String("phone"))
        || body.contains(QLatin1String("password")))
        return authError(422, QStringLiteral("validation_failed"), QStringLiteral("Signups are not open here"));
    if (m_anonymousSignInsRefused)
        return authError(422, QStringLiteral("anonymous_provider_disabled"),
                         QStringLiteral("Anonymous sign-ins are disabled"));
    const QString userId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The row goes in before the user is remembered or a session minted, so a failed insert leaves
    // neither behind.
    if (m_database) {
        const SqlOutcome made = m_database->exec("insert into auth.users (id, is_anonymous) values ($1, true)",
                                                 {userId.toStdString()});
        if (!made.ok())
            return authError(500, QStringLiteral("unexpected_failure"), QString::fromStdString(made.message));
    }
    // This has to precede mintSession, which looks the id up here to fill is_anonymous.
    m_anonymousUsers << userId;
    return mintSession(userId);
}

// Route and method are matched together, so a GET on token falls through: 401 for a signed-out
// caller, 404 for a signed-in one.
Answer BackendFixture::answerAuth(const FixtureRequest &request, const QString &route)
{
    if (route == QLatin1String("token") && request.method == "POST") {
        const QString grant = queryValue(request, QStringLiteral("grant_type"));
        const QJsonObject body = bodyObject(request);
        if (grant == QLatin1String("pkce")) {
            const QString code = body.value(QLatin1String("auth_code")).toString();
            const QByteArray verifier = body.value(QLatin1String("code_verifier")).toString().toLatin1();
            const auto pending = m_codes.constFind(code);
            if (pending == m_codes.constEnd())
                return authError(404, QStringLiteral("flow_state_not_found"), QStringLiteral("invalid flow state"));
            // S256 as PKCE defines it: the 32-byte digest becomes 43 base64url characters. With
            // padding kept there would be 44, and no conforming challenge would match.
            const QByteArray challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                             .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            if (verifier.isEmpty() || QString::fromLatin1(challenge) != pending->challenge)
                return authError(400, QStringLiteral("bad_code_verifier"), QStringLiteral("code challenge does not match"));
            // The id is copied out first because erasing invalidates the iterator. Erasing makes
            // the code single-use: a second exchange gets the 404 above.
            const QString userId = pending->userId;
            m_codes.erase(pending);
            return mintSession(userId);
        }
        if (grant == QLatin1String("refresh_token")) {
            const QString token = body.value(QLatin1String("refresh_token")).toString();
            const auto known = m_refreshTokens.constFind(token);
            // With m_refreshRefused set the token is refused but not consumed, so it works again
            // once the flag is cleared.
            if (m_refreshRefused || known == m_refreshTokens.constEnd())
                return authError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid Refresh Token"));
            const QString userId = *known;
            // Refresh tokens rotate: this one is spent, and the new session brings its successor.
            m_refreshTokens.erase(known);
            return mintSession(userId);
        }
        return authError(400, QStringLiteral("unsupported_grant_type"), QStringLiteral("unsupported grant type"));
    }
    if (route == QLatin1String("signup") && request.method == "POST")
        return answerAnonymousSignIn(request);
    // Token and signup are handled above this check because their callers have no bearer yet.
    if (!request.caller.isSignedIn())
        return authError(401, QStringLiteral("no_authorization"), QStringLiteral("This endpoint requires a bearer"));
    if (route == QLatin1String("user") && request.method == "GET") {
        const AuthUser user = m_authUsers.value(request.caller.userId);
        return json(200, QJsonObject{{"id", request.caller.userId},
                                     {"email", user.email},
                                     {"user_metadata", user.metadata}});
    }
    if (route == QLatin1String("user") && request.method == "PUT") {
        // Only the caller's own metadata: the user is the session's, never
        // one named in the body.
        const QJsonValue data = bodyObject(request).value(QLatin1String("data"));
        if (!data.isObject())
            return authError(400, QStringLiteral("validation_failed"), QStringLiteral("data must be an object"));
        // Indexing creates a record if the caller has none, and the reference makes the loop below
        // write into the stored user. Entries merge by top-level key: {"a":1} over {"a":0,"b":2}
        // leaves {"a":1,"b":2}.
        AuthUser &user = m_authUsers[request.caller.userId];
        const QJsonObject entries = data.toObject();
        for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
            user.metadata.insert(entry.key(), entry.value());
        return json(200, QJsonObject{{"id", request.caller.userId},
                                     {"email", user.email},
                                     {"user_metadata", user.metadata}});
    }
    if (route == QLatin1String("logout") && request.method == "POST") {
        // Skips the seven characters of "Bearer " to get the token that keys m_sessions.
        const QByteArray bearer = request.header("authorization").mid(7);
        m_sessions.remove(QString::fromUtf8(bearer));
        return Answer{204, QByteArray(), "application/json"};
    }
    return json(404, QJsonObject{{"message", "no route"}});
}
