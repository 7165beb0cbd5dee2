/*
 * Holds the checks and conversions of a PKCE sign-in. makePkce gives the pair that starts it,
 * authorizationCode takes the code from the link that comes back, and fromTokenAnswer turns the
 * token answer into a session, which encode and decode carry to and from JSON bytes. Nothing is
 * kept between calls, and input that fails a check yields an empty optional, not an exception. A
 * stored session passes the same token and user checks as a fresh one, so a change to isToken or
 * userOf also decides which stored sessions still load.
 */
#include "backend/backend_session.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

#include <array>

namespace backend_session {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// Far more than any real link, code or token; bounds what hostile text costs.
constexpr qsizetype kMaxLinkLength = 4096;
constexpr qsizetype kMaxCodeLength = 512;
constexpr qsizetype kMaxTokenLength = 16384;
constexpr qsizetype kMaxStoredBytes = 256 * 1024;
// 366 days, or 31,622,400 seconds. A longer lifetime is cut to this by fromTokenAnswer, not
// refused.
constexpr qint64 kMaxLifetimeSeconds = 366LL * 24 * 3600;

bool isUrlSafe(const QString &text, qsizetype maxLength)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._~-]+$"));
    // The length is tested before the pattern, so overlong text never reaches the regular
    // expression.
    return !text.isEmpty() && text.size() <= maxLength && pattern.match(text).hasMatch();
}

// Tokens go into an Authorization header: JWT and base64 characters only,
// so nothing can break the header line.
bool isToken(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._~+/=-]+$"));
    return !text.isEmpty() && text.size() <= kMaxTokenLength && pattern.match(text).hasMatch();
}

std::optional<BackendUser> userOf(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QString id = object.value(QLatin1String("id")).toString();
    // toString gives an empty string for a missing or non-text id, so this one test also refuses
    // {"id": 42}. Email and metadata may be absent and are then left empty.
    if (id.isEmpty() || id.size() > 256)
        return std::nullopt;
    BackendUser user;
    user.id = id;
    user.email = object.value(QLatin1String("email")).toString();
    user.userMetadata = object.value(QLatin1String("user_metadata")).toObject();
    return user;
}

QJsonObject userObject(const BackendUser &user)
{
    return QJsonObject{{"id", user.id}, {"email", user.email}, {"user_metadata", user.userMetadata}};
}

} // namespace

QByteArray challengeOf(const QByteArray &verifier)
{
    // The hash covers the verifier's base64url text, not the 32 bytes behind it, because the
    // verifier is sent as that text.
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

Pkce makePkce()
{
    // fillRange fills 32-bit words, hence eight of them for 32 bytes. Their byte order does not
    // matter for random data.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), sizeof(words));
    Pkce pkce;
    pkce.verifier = bytes.toBase64(kBase64Url);
    pkce.challenge = challengeOf(pkce.verifier);
    return pkce;
}

std::optional<QString> authorizationCode(const QString &link, const QUrl &returnUrl)
{
    if (link.isEmpty() || link.size() > kMaxLinkLength)
        return std::nullopt;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    // port() is -1 when a URL names no port, so a link that spells one out fails against a
    // returnUrl without it.
    if (url.scheme() != returnUrl.scheme() || url.host() != returnUrl.host() || url.port() != returnUrl.port()
        || url.path() != returnUrl.path() || !url.userInfo().isEmpty())
        return std::nullopt;
    const QUrlQuery query(url);
    // All values are fetched so that a repeated parameter is noticed: "code=a&code=b" gives two
    // and is refused. Decoding comes before the character check, so "%2F" is judged as "/" and
    // fails.
    const QStringList codes = query.allQueryItemValues(QStringLiteral("code"), QUrl::FullyDecoded);
    if (codes.size() != 1 || !isUrlSafe(codes.first(), kMaxCodeLength))
        return std::nullopt;
    return codes.first();
}

std::optional<BackendSession> fromTokenAnswer(const QJsonValue &answer, const QDateTime &now)
{
    if (!answer.isObject())
        return std::nullopt;
    const QJsonObject object = answer.toObject();
    BackendSession session;
    session.accessToken = object.value(QLatin1String("access_token")).toString();
    session.refreshToken = object.value(QLatin1String("refresh_token")).toString();
    if (!isToken(session.accessToken) || !isToken(session.refreshToken))
        return std::nullopt;
    // A missing or non-numeric lifetime becomes -1. The negated comparison refuses NaN as well as
    // zero and negatives.
    const double lifetime = object.value(QLatin1String("expires_in")).toDouble(-1);
    if (!(lifetime > 0))
        return std::nullopt;
    // The cap is applied while the value is still a double, since converting one beyond the qint64
    // range is undefined. 3600.9 gives 3600 seconds.
    session.expiresAt = now.toUTC().addSecs(qint64(std::min<double>(lifetime, kMaxLifetimeSeconds)));
    const auto user = userOf(object.value(QLatin1String("user")));
    if (!user)
        return std::nullopt;
    session.user = *user;
    return session;
}

backend_detail::Call authServiceCall(const QString &path, QList<std::pair<QString, QString>> query,
                                     const QJsonObject &body)
{
    backend_detail::Call call;
    call.method = "POST";
    call.path = path;
    call.query = std::move(query);
    call.headers.emplaceBack("Content-Type", "application/json");
    call.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    call.authService = true;
    return call;
}

QByteArray encode(const BackendSession &session)
{
    // The expiry is stored as a point in time, not as a remaining lifetime, so decode needs no
    // clock.
    return QJsonDocument(QJsonObject{{"access_token", session.accessToken},
                                     {"refresh_token", session.refreshToken},
                                     {"expires_at", double(session.expiresAt.toMSecsSinceEpoch())},
                                     {"user", userObject(session.user)}})
        .toJson(QJsonDocument::Compact);
}

std::optional<BackendSession> decode(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxStoredBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    BackendSession session;
    session.accessToken = object.value(QLatin1String("access_token")).toString();
    session.refreshToken = object.value(QLatin1String("refresh_token")).toString();
    if (!isToken(session.accessToken) || !isToken(session.refreshToken))
        return std::nullopt;
    const double expiresAt = object.value(QLatin1String("expires_at")).toDouble(-1);
    // The upper bound keeps the conversion to qint64 in range. The value is not compared with the
    // present, so an expired session still decodes and the caller has to look at expiresAt.
    if (!(expiresAt > 0) || expiresAt > 1e15)
        return std::nullopt;
    session.expiresAt = QDateTime::fromMSecsSinceEpoch(qint64(expiresAt), Qt::UTC);
    const auto user = userOf(object.value(QLatin1String("user")));
    if (!user)
        return std::nullopt;
    session.user = *user;
    return session;
}

} // namespace backend_session
