/*
 * Builds the backend's HTTP requests and turns the answers into JSON values or exceptions. rpc()
 * and invokeFunction() check the name, fill a Call and hand it to send(), which first refreshes an
 * expiring session and then passes the Call to transmit(), where the address, credentials and
 * limits are put on. The address, key, session and guest are shared by the calls and read when a
 * request is transmitted, not when its Call is filled. initialize() must have succeeded before a
 * request is sent or a storage address is made.
 */
#include "backend/backend_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

#include "http/http_client.h"

using backend_detail::Call;
using backend_detail::Reply;

namespace {

// rpc(), invokeFunction() and storagePublicUrl() put the checked name into the address without
// encoding it, so the pattern is what keeps a "/", "?" or "%" out of the path.
void requireName(const QString &name, const QRegularExpression &pattern, const char *what)
{
    if (!pattern.match(name).hasMatch())
        throw std::invalid_argument(std::string(what) + " is not a plain name: " + name.toStdString());
}

const QRegularExpression &identifierPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern;
}

// Function and bucket names may also hold "-" (and buckets ".").
const QRegularExpression &slugPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return pattern;
}

// Every key and value percent-encoded (all but the unreserved characters),
// so that "&", "=", "+", "#", "%" and non-ASCII text arrive as they were.
QString encodeQuery(const QList<std::pair<QString, QString>> &query)
{
    // A list of pairs keeps the order given and lets one key appear several times.
    QByteArrayList pairs;
    for (const auto &[key, value] : query)
        pairs << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    return QString::fromLatin1(pairs.join('&'));
}

// A number becomes its digits, so a code of 404 reads "404" whether it was sent as text or not. An
// absent key, null, a boolean or a nested value gives an empty string, which refusal() takes as
// not there.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

// The backend's refusal: PostgREST's {code, message, details, hint}, the
// gateway's {message} or {msg}, the functions' {error}.
BackendRequestError refusal(int status, const QByteArray &body)
{
    QJsonObject object;
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError && document.isObject())
        object = document.object();
    QString message;
    // The first key with text wins: {"message": "", "error": "denied"} yields "denied". A body
    // that is not a JSON object leaves the object empty and ends at the message with the status.
    for (const char *key : {"message", "msg", "error_description", "error"}) {
        message = textOf(object.value(QLatin1String(key)));
        if (!message.isEmpty())
            break;
    }
    if (message.isEmpty())
        message = QStringLiteral("the backend refused the request (HTTP %1)").arg(status);
    return BackendRequestError(message, status, textOf(object.value(QLatin1String("code"))),
                               textOf(object.value(QLatin1String("details"))),
                               textOf(object.value(QLatin1String("hint"))));
}

// The body is parsed inside brackets because QJsonDocument takes only an object or an array at the
// top: 5 is read as [5] and its one element returned. The size check refuses a body such as 1,2,
// which the brackets would otherwise make valid. A blank body counts as null.
QJsonValue parseAnswer(const Reply &reply)
{
    if (reply.body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson("[" + reply.body + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw BackendNetworkError(QStringLiteral("the backend's answer is not JSON"));
    return document.array().first();
}

} // namespace

BackendClient::BackendClient()
{
    HttpClient::Options options;
    // The address itself is checked by initialize(): https, or http to this machine.
    options.allowLoopbackHttp = true;
    // Requests carry the key and the token: never follow a redirect with them.
    options.followRedirects = false;
    m_http = std::make_unique<HttpClient>(options);
}

BackendClient::~BackendClient() { disarmRefresh(); }

BackendClient &BackendClient::instance()
{
    static BackendClient client;
    return client;
}

// The members are set only after every check has passed, so a call that throws leaves the earlier
// address and key in place. Trailing slashes go because the paths appended later start with one; a
// query or fragment is refused because those paths would land inside it.
void BackendClient::initialize(const QString &url, const QString &anonKey)
{
    QString base = url.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl parsed(base, QUrl::StrictMode);
    // The key travels with every request, so the address must be a real
    // https endpoint (plain http only for a test server on this machine).
    if (!HttpClient::isPermitted(parsed, true) || parsed.hasQuery() || parsed.hasFragment())
        throw std::invalid_argument("the backend URL is not an https address");
    if (anonKey.trimmed().isEmpty())
        throw std::invalid_argument("the backend key is empty");
    m_url = base;
    m_anonKey = anonKey.trimmed();
    m_initialized = true;
}

void BackendClient::setSession(std::optional<BackendSession> session)
{
    m_session = std::move(session);
    // Counted up on sign-out too, so a number remembered across a co_await that no longer matches
    // means the session was set anew meanwhile.
    ++m_sessionGeneration;
    armRefresh();
}

std::optional<BackendUser> BackendClient::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

void BackendClient::resetForTests()
{
    disarmRefresh();
    m_initialized = false;
    m_url.clear();
    m_anonKey.clear();
    m_session.reset();
    m_guest.reset();
    m_guestRead = false;
    m_pendingVerifier.clear();
    m_auth = BackendAuthOptions();
    m_warnedMemoryOnly = false;
    m_requestDeadline = kDefaultRequestDeadline;
    // Counted on rather than set back to zero, so that a number remembered before the reset does
    // not match again after it.
    ++m_sessionGeneration;
}

// Noon at UTC+2 is written with the time 10:00:00.000Z.
QString BackendClient::timestamp(const QDateTime &moment) { return moment.toUTC().toString(Qt::ISODateWithMs); }

BackendTable BackendClient::from(const QString &table, GuestUse guest)
{
    requireName(table, identifierPattern(), "a table name");
    return BackendTable(this, table, guest);
}

QCoro::Task<Reply> BackendClient::send(Call call)
{
    if (!m_initialized)
        throw BackendNotInitializedError();
    if (!call.authService && m_session && isExpiring(*m_session)) {
        // Refreshing never throws: a refused refresh signs out (the call
        // then goes with the key), a failed one leaves the old token.
        QCoro::Task<> refreshing = refreshSession();
        co_await refreshing;
    }
    // The bearer is chosen inside transmit(), after the refresh, so the call goes with the session
    // as the refresh left it.
    QCoro::Task<Reply> sending = transmit(std::move(call));
    Reply reply = co_await sending;
    co_return reply;
}

QCoro::Task<Reply> BackendClient::transmit(Call call)
{
    // Checked again here because the client may have been reset while send() was waiting for the
    // refresh.
    if (!m_initialized)
        throw BackendNotInitializedError();
    // A call known to match no rows is answered with an empty JSON array and never reaches the
    // network.
    if (call.matchesNothing)
        co_return Reply{200, QByteArray("[]"), QByteArray("application/json")};

    HttpRequest request;
    request.method = call.method;
    QUrl url(m_url + call.path);
    if (!call.query.isEmpty())
        url.setQuery(encodeQuery(call.query), QUrl::StrictMode);
    request.url = url;
    // The call's own bearer comes first, then the session's token, then the guest's, then the key.
    // The guest's token needs a call that asks for it and no session at all: a session with an
    // empty token falls back to the key. The apikey header carries the key in each case.
    QString bearer = m_session && !m_session->accessToken.isEmpty() ? m_session->accessToken : m_anonKey;
    if (!m_session && call.asGuest && m_guest && !m_guest->accessToken.isEmpty())
        bearer = m_guest->accessToken;
    if (call.bearer)
        bearer = *call.bearer;
    request.headers.emplaceBack("apikey", m_anonKey.toUtf8());
    request.headers.emplaceBack("Authorization", "Bearer " + bearer.toUtf8());
    request.headers.emplaceBack("X-Client-Info", "miqvera");
    request.headers.append(call.headers);
    request.body = std::move(call.body);
    // A call can lower the client's limit but not raise it: with a limit of 8 MiB, a call asking
    // for 1 MiB gets 1 and one asking for 20 gets 8.
    request.maxResponseBytes = std::min(m_maxResponseBytes, call.maxResponseBytes.value_or(m_maxResponseBytes));
    request.deadline = m_requestDeadline;

    HttpResponse response;
    try {
        // Tasks are named locals: GCC 12 mishandles non-trivial temporaries
        // inside a co_await expression.
        QCoro::Task<HttpResponse> sending = m_http->send(std::move(request));
        response = co_await sending;
    } catch (const HttpError &error) {
        // A failed transfer has no status, so it gets a type of its own, apart from the refusal
        // below, which carries the backend's status and code.
        throw BackendNetworkError(QString::fromStdString(error.what()));
    }
    // Redirects are not followed, so a 302 ends here as a refusal as well.
    if (response.status < 200 || response.status > 299)
        throw refusal(response.status, response.body);
    co_return Reply{response.status, std::move(response.body), response.header("content-type")};
}

// The parameters are taken by value because the coroutine can outlive the caller's own variables
// while it is suspended. A bad name is thrown inside the coroutine and so reaches the caller when
// the task is awaited.
QCoro::Task<QJsonValue> BackendClient::rpc(QString name, QJsonObject arguments, GuestUse guest)
{
    requireName(name, identifierPattern(), "a procedure name");
    Call call;
    call.asGuest = guest == GuestUse::ifHeld;
    call.method = "POST";
    call.path = QStringLiteral("/rest/v1/rpc/") + name;
    call.headers.emplaceBack("Accept", "application/json");
    call.headers.emplaceBack("Content-Type", "application/json");
    call.body = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    QCoro::Task<Reply> sending = send(std::move(call));
    const Reply reply = co_await sending;
    co_return parseAnswer(reply);
}

QCoro::Task<QJsonValue> BackendClient::invokeFunction(QString name, QJsonValue body)
{
    requireName(name, slugPattern(), "a function name");
    Call call;
    call.method = "POST";
    call.path = QStringLiteral("/functions/v1/") + name;
    call.headers.emplaceBack("Content-Type", "application/json");
    // QJsonDocument writes only objects and arrays, so another value is written as a one-element
    // array and the brackets are cut off: "hi" becomes ["hi"] and then "hi" again, still quoted.
    if (body.isObject())
        call.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        call.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else
        call.body = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    QCoro::Task<Reply> sending = send(std::move(call));
    const Reply reply = co_await sending;
    // An answer not labelled as JSON, or with no label, is returned as a string: a plain ok
    // arrives as "ok" instead of failing in parseAnswer().
    if (!reply.contentType.toLower().contains("json"))
        co_return reply.body.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromUtf8(reply.body));
    co_return parseAnswer(reply);
}

// Only composes the address and sends nothing. In the bucket "media", "/art/my page.png" ends in
// "media/art/my%20page.png".
QUrl BackendClient::storagePublicUrl(const QString &bucket, const QString &path) const
{
    if (!m_initialized)
        throw BackendNotInitializedError();
    requireName(bucket, slugPattern(), "a bucket name");
    QString trimmed = path;
    while (trimmed.startsWith(QLatin1Char('/')))
        trimmed.remove(0, 1);
    // Split before encoding, so the slashes between segments stay slashes. An empty path gives one
    // empty segment and is refused, as are "a//b" and "a/"; dot segments are refused because
    // resolving them would change which object or bucket is addressed.
    const QStringList segments = trimmed.split(QLatin1Char('/'));
    QByteArrayList encoded;
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            throw std::invalid_argument("not a storage object path: " + path.toStdString());
        encoded << QUrl::toPercentEncoding(segment);
    }
    return QUrl(m_url + QStringLiteral("/storage/v1/object/public/") + bucket + QLatin1Char('/')
                    + QString::fromLatin1(encoded.join('/')),
                QUrl::StrictMode);
}
