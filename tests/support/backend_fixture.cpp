#include "backend_fixture.h"

#include "throwaway_postgres.h"

#include <QAbstractHttpServer>
#include <QCryptographicHash>
#include <QTcpSocket>
#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

using Answer = BackendFixture::Answer;

QByteArray serialize(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

Answer json(int status, const QJsonValue &value) { return Answer{status, serialize(value), "application/json"}; }

// PostgREST's error body.
Answer pgError(int status, const QString &code, const QString &message, const QString &details = {})
{
    return json(status, QJsonObject{{"code", code},
                                    {"message", message},
                                    {"details", details.isEmpty() ? QJsonValue() : QJsonValue(details)},
                                    {"hint", QJsonValue()}});
}

// A request the fixture refuses; turned into its answer at the top.
struct Refused {
    Answer answer;
};

[[noreturn]] void refuse(int status, const QString &code, const QString &message, const QString &details = {})
{
    throw Refused{pgError(status, code, message, details)};
}

QString decodeComponent(QByteArray raw)
{
    // As PostgREST reads a query: "+" is a space, then percent-decoding.
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

QList<std::pair<QString, QString>> parseQuery(const QByteArray &rawQuery)
{
    QList<std::pair<QString, QString>> pairs;
    if (rawQuery.isEmpty())
        return pairs;
    for (const QByteArray &part : rawQuery.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            pairs.append({decodeComponent(part), QString()});
        else
            pairs.append({decodeComponent(part.left(eq)), decodeComponent(part.mid(eq + 1))});
    }
    return pairs;
}

// ---- filters -------------------------------------------------------------

struct Condition {
    QString column;
    bool negated = false;
    QString op; // eq neq gt gte lt lte in is
    QString value;
    QStringList list;
};

struct LogicTree {
    bool negated = false;
    bool isAnd = true;
    std::optional<Condition> condition; // a leaf
    QList<LogicTree> children;
};

class Parser {
public:
    explicit Parser(QString text) : m_text(std::move(text)) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    bool takeWord(const QString &word)
    {
        if (m_text.mid(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }
    void skipBlanks()
    {
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t')))
            ++m_pos;
    }
    [[noreturn]] void fail(const QString &what) const
    {
        refuse(400, QStringLiteral("PGRST100"), QStringLiteral("\"failed to parse filter (%1)\"").arg(m_text), what);
    }
    QString rest()
    {
        const QString r = m_text.mid(m_pos);
        m_pos = m_text.size();
        return r;
    }
    QString identifier()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == QLatin1Char('_')))
            ++m_pos;
        if (m_pos == start)
            fail(QStringLiteral("expecting a column name"));
        const QString name = m_text.mid(start, m_pos - start);
        skipBlanks();
        return name;
    }
    // A quoted value ("..." with \ escapes) that must end at "," or ")", else
    // a raw value up to the next "," or ")".
    QString listElement()
    {
        const qsizetype start = m_pos;
        if (take(QLatin1Char('"'))) {
            QString value;
            bool closed = false;
            while (!atEnd()) {
                const QChar c = m_text.at(m_pos++);
                if (c == QLatin1Char('\\')) {
                    if (atEnd())
                        break;
                    value += m_text.at(m_pos++);
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (closed && (peek() == QLatin1Char(',') || peek() == QLatin1Char(')')))
                return value;
            m_pos = start; // not a quoted element after all
        }
        QString value;
        while (!atEnd() && peek() != QLatin1Char(',') && peek() != QLatin1Char(')'))
            value += m_text.at(m_pos++);
        return value;
    }
    QStringList list()
    {
        skipBlanks();
        if (!take(QLatin1Char('(')))
            fail(QStringLiteral("expecting \"(\""));
        skipBlanks();
        QStringList values;
        if (take(QLatin1Char(')')))
            return values; // an empty list
        do {
            values << listElement();
        } while (take(QLatin1Char(',')));
        skipBlanks();
        if (!take(QLatin1Char(')')))
            fail(QStringLiteral("expecting \")\""));
        skipBlanks();
        return values;
    }
    // "[not.]op.value"; inGroup: the value ends at "," or ")".
    Condition operation(const QString &column, bool inGroup)
    {
        Condition condition;
        condition.column = column;
        if (takeWord(QStringLiteral("not.")))
            condition.negated = true;
        static const QStringList ops{QStringLiteral("eq"),  QStringLiteral("neq"), QStringLiteral("gte"),
                                     QStringLiteral("gt"),  QStringLiteral("lte"), QStringLiteral("lt"),
                                     QStringLiteral("in"),  QStringLiteral("is"),  QStringLiteral("ilike"),
                                     QStringLiteral("like")};
        for (const QString &op : ops) {
            if (takeWord(op + QLatin1Char('.'))) {
                condition.op = op;
                break;
            }
        }
        if (condition.op.isEmpty())
            fail(QStringLiteral("unknown operator"));
        if (condition.op == QLatin1String("in")) {
            condition.list = list();
        } else if (inGroup) {
            condition.value = listElement();
        } else {
            condition.value = rest();
        }
        if (condition.op == QLatin1String("is")) {
            const QString v = condition.value.toLower();
            if (v != QLatin1String("null") && v != QLatin1String("true") && v != QLatin1String("false"))
                fail(QStringLiteral("null or trilean value expected"));
            condition.value = v;
        }
        return condition;
    }
    // "[not.](and|or)(item,...)" where an item is a tree or "column.op.value".
    LogicTree tree()
    {
        LogicTree node;
        skipBlanks();
        if (takeWord(QStringLiteral("not.")))
            node.negated = true;
        if (takeWord(QStringLiteral("and")))
            node.isAnd = true;
        else if (takeWord(QStringLiteral("or")))
            node.isAnd = false;
        else
            fail(QStringLiteral("expecting and/or"));
        skipBlanks();
        if (!take(QLatin1Char('(')))
            fail(QStringLiteral("expecting \"(\""));
        do {
            skipBlanks();
            const qsizetype start = m_pos;
            bool nested = false;
            for (const char *head : {"and(", "or(", "not.and(", "not.or("}) {
                if (m_text.mid(m_pos, qsizetype(qstrlen(head))) == QLatin1String(head))
                    nested = true;
            }
            if (nested) {
                node.children << tree();
            } else {
                m_pos = start;
                const QString column = identifier();
                if (!take(QLatin1Char('.')))
                    fail(QStringLiteral("expecting \".\""));
                LogicTree leaf;
                leaf.condition = operation(column, true);
                node.children << leaf;
            }
            skipBlanks();
        } while (take(QLatin1Char(',')));
        if (!take(QLatin1Char(')')))
            fail(QStringLiteral("expecting \")\""));
        return node;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

std::optional<QDateTime> moment(const QString &text)
{
    if (!text.contains(QLatin1Char('T')))
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

// -1, 0, 1 comparing a stored (non-null) value with a filter's text.
int compareWithText(const QJsonValue &cell, const QString &text, const QString &column)
{
    if (cell.isDouble()) {
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            refuse(400, QStringLiteral("22P02"),
                   QStringLiteral("invalid input syntax for type numeric: \"%1\" (column %2)").arg(text, column));
        return cell.toDouble() < number ? -1 : cell.toDouble() > number ? 1 : 0;
    }
    if (cell.isBool()) {
        const QString lowered = text.toLower();
        if (lowered != QLatin1String("true") && lowered != QLatin1String("false"))
            refuse(400, QStringLiteral("22P02"), QStringLiteral("invalid input syntax for type boolean: \"%1\"").arg(text));
        const bool flag = lowered == QLatin1String("true");
        return cell.toBool() == flag ? 0 : (cell.toBool() ? 1 : -1);
    }
    const QString stored = cell.isString() ? cell.toString() : serialize(cell);
    const auto a = moment(stored);
    const auto b = moment(text);
    if (a && b)
        return *a < *b ? -1 : *a > *b ? 1 : 0;
    const int c = stored.compare(text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool matches(const Condition &condition, const QJsonObject &row)
{
    const QJsonValue cell = row.value(condition.column);
    const bool isNull = cell.isNull() || cell.isUndefined();
    bool result = false;
    if (condition.op == QLatin1String("is")) {
        if (condition.value == QLatin1String("null"))
            result = isNull;
        else
            result = cell.isBool() && cell.toBool() == (condition.value == QLatin1String("true"));
        return condition.negated ? !result : result;
    }
    if (isNull)
        return false; // SQL: a comparison with null is never true, negated or not
    if (condition.op == QLatin1String("like") || condition.op == QLatin1String("ilike")) {
        // "*" (as the protocol allows) and "%" match any text, "_" one character.
        QString pattern;
        for (const QChar c : condition.value) {
            if (c == QLatin1Char('*') || c == QLatin1Char('%'))
                pattern += QStringLiteral(".*");
            else if (c == QLatin1Char('_'))
                pattern += QLatin1Char('.');
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                    (condition.op == QLatin1String("ilike") ? QRegularExpression::CaseInsensitiveOption
                                                                           : QRegularExpression::NoPatternOption)
                                        | QRegularExpression::DotMatchesEverythingOption);
        const QString stored = cell.isString() ? cell.toString() : serialize(cell);
        result = re.match(stored).hasMatch();
    } else if (condition.op == QLatin1String("in")) {
        for (const QString &item : condition.list) {
            if (compareWithText(cell, item, condition.column) == 0)
                result = true;
        }
    } else {
        const int c = compareWithText(cell, condition.value, condition.column);
        const QString &op = condition.op;
        result = op == QLatin1String("eq")    ? c == 0
                 : op == QLatin1String("neq") ? c != 0
                 : op == QLatin1String("gt")  ? c > 0
                 : op == QLatin1String("gte") ? c >= 0
                 : op == QLatin1String("lt")  ? c < 0
                                              : c <= 0;
    }
    return condition.negated ? !result : result;
}

bool matches(const LogicTree &tree, const QJsonObject &row)
{
    bool result;
    if (tree.condition) {
        result = matches(*tree.condition, row);
    } else if (tree.isAnd) {
        result = std::all_of(tree.children.begin(), tree.children.end(),
                             [&row](const LogicTree &child) { return matches(child, row); });
    } else {
        result = std::any_of(tree.children.begin(), tree.children.end(),
                             [&row](const LogicTree &child) { return matches(child, row); });
    }
    return tree.negated ? !result : result;
}

void collectColumns(const LogicTree &tree, QStringList &columns)
{
    if (tree.condition)
        columns << tree.condition->column;
    for (const LogicTree &child : tree.children)
        collectColumns(child, columns);
}

// ---- ordering ------------------------------------------------------------

struct OrderTerm {
    QString column;
    bool descending = false;
    bool nullsFirst = false;
};

QList<OrderTerm> parseOrder(const QString &text)
{
    QList<OrderTerm> terms;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QStringList pieces = part.trimmed().split(QLatin1Char('.'));
        OrderTerm term;
        term.column = pieces.value(0);
        bool nullsGiven = false;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QString &p = pieces[i];
            if (p == QLatin1String("asc"))
                term.descending = false;
            else if (p == QLatin1String("desc"))
                term.descending = true;
            else if (p == QLatin1String("nullsfirst"))
                term.nullsFirst = true, nullsGiven = true;
            else if (p == QLatin1String("nullslast"))
                term.nullsFirst = false, nullsGiven = true;
            else
                refuse(400, QStringLiteral("PGRST100"), QStringLiteral("\"failed to parse order (%1)\"").arg(text));
        }
        // Postgres: nulls sort as the largest value.
        if (!nullsGiven)
            term.nullsFirst = term.descending;
        terms << term;
    }
    return terms;
}

int rank(const QJsonValue &v)
{
    if (v.isBool())
        return 0;
    if (v.isDouble())
        return 1;
    if (v.isString())
        return 2;
    return 3;
}

int compareValues(const QJsonValue &a, const QJsonValue &b)
{
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (a.isBool())
        return int(a.toBool()) - int(b.toBool());
    if (a.isDouble())
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    if (a.isString()) {
        const auto ma = moment(a.toString());
        const auto mb = moment(b.toString());
        if (ma && mb)
            return *ma < *mb ? -1 : *ma > *mb ? 1 : 0;
        return a.toString().compare(b.toString());
    }
    return serialize(a).compare(serialize(b));
}

// ---- the rest of a table request ----------------------------------------

struct TableRequest {
    QString select = QStringLiteral("*");
    QList<Condition> conditions;
    QList<LogicTree> trees;
    QList<OrderTerm> order;
    std::optional<qint64> limit;
    qint64 offset = 0;
    std::optional<QStringList> columns;
    std::optional<QStringList> onConflict;
};

QStringList nameList(const QString &text)
{
    QStringList names;
    for (QString name : text.split(QLatin1Char(','))) {
        name = name.trimmed();
        if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

TableRequest parseTableRequest(const QByteArray &rawQuery)
{
    TableRequest request;
    for (const auto &[key, value] : parseQuery(rawQuery)) {
        if (key == QLatin1String("select")) {
            request.select = value;
        } else if (key == QLatin1String("order")) {
            request.order = parseOrder(value);
        } else if (key == QLatin1String("limit")) {
            bool ok = false;
            request.limit = value.toLongLong(&ok);
            if (!ok || *request.limit < 0)
                refuse(400, QStringLiteral("PGRST100"), QStringLiteral("invalid limit"));
        } else if (key == QLatin1String("offset")) {
            bool ok = false;
            request.offset = value.toLongLong(&ok);
            if (!ok || request.offset < 0)
                refuse(400, QStringLiteral("PGRST100"), QStringLiteral("invalid offset"));
        } else if (key == QLatin1String("columns")) {
            request.columns = nameList(value);
        } else if (key == QLatin1String("on_conflict")) {
            request.onConflict = nameList(value);
        } else if (key == QLatin1String("or") || key == QLatin1String("and") || key == QLatin1String("not.or")
                   || key == QLatin1String("not.and")) {
            Parser parser(key + value);
            request.trees << parser.tree();
            if (!parser.atEnd())
                parser.fail(QStringLiteral("unexpected text after the group"));
        } else {
            Parser parser(value);
            request.conditions << parser.operation(key, false);
        }
    }
    return request;
}

QJsonObject project(const QJsonObject &row, const QString &select)
{
    const QStringList names = nameList(select);
    if (names.contains(QStringLiteral("*")))
        return row;
    QJsonObject projected;
    for (const QString &name : names)
        projected.insert(name, row.contains(name) ? row.value(name) : QJsonValue());
    return projected;
}

struct Prefer {
    bool representation = false;
    std::optional<bool> merge; // set for an upsert: true merge, false ignore
};

Prefer parsePrefer(const QByteArray &header)
{
    Prefer prefer;
    for (const QByteArray &part : header.split(',')) {
        const QByteArray item = part.trimmed();
        if (item == "return=representation")
            prefer.representation = true;
        else if (item == "resolution=merge-duplicates")
            prefer.merge = true;
        else if (item == "resolution=ignore-duplicates")
            prefer.merge = false;
    }
    return prefer;
}

} // namespace

QByteArray FixtureRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

class BackendFixture::Server : public QAbstractHttpServer {
public:
    explicit Server(BackendFixture &fixture) : m_fixture(fixture) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        if (m_fixture.m_unreachable) {
            socket->abort();
            return true;
        }
        FixtureRequest recorded;
        recorded.method = methodName(request.method());
        recorded.path = request.url().path(QUrl::FullyDecoded);
        recorded.rawQuery = request.url().query(QUrl::FullyEncoded).toLatin1();
        for (const auto &header : request.headers())
            recorded.headers.append({header.first, header.second});
        recorded.body = request.body();
        if (const std::optional<int> status = m_fixture.takeFault(recorded.path)) {
            m_fixture.m_requests.append(recorded);
            if (*status == 0) {
                socket->abort();
                return true;
            }
            makeResponder(request, socket)
                .write(QJsonDocument(QJsonObject{{"code", "XX000"}, {"message", "injected failure"}}).toJson(),
                       {{"Content-Type", "application/json"}}, QHttpServerResponder::StatusCode(*status));
            return true;
        }
        const Answer answer = m_fixture.answer(recorded);
        if (!m_fixture.m_tricklePrefix.isEmpty() && recorded.path.startsWith(m_fixture.m_tricklePrefix)) {
            trickle(socket, answer, m_fixture.m_trickleInterval);
            return true;
        }
        QHttpServerResponder responder = makeResponder(request, socket);
        if (answer.location.isEmpty())
            responder.write(answer.body, {{"Content-Type", answer.contentType}},
                            QHttpServerResponder::StatusCode(answer.status));
        else
            responder.write(answer.body, {{"Content-Type", answer.contentType}, {"Location", answer.location}},
                            QHttpServerResponder::StatusCode(answer.status));
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    static void trickle(QTcpSocket *socket, const Answer &answer, std::chrono::milliseconds interval)
    {
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\nContent-Type: "
                      + answer.contentType + "\r\nContent-Length: " + QByteArray::number(answer.body.size())
                      + "\r\n\r\n");
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body = answer.body, sent]() {
            if (*sent >= body.size()) {
                timer->stop();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(interval);
    }

    static QByteArray methodName(QHttpServerRequest::Method method)
    {
        switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        default:
            return "OTHER";
        }
    }
    BackendFixture &m_fixture;
};

void BackendFixture::failRequest(const QString &pathPrefix, int nth, int status)
{
    m_faults.append(Fault{pathPrefix, nth - 1, status});
}

std::optional<int> BackendFixture::takeFault(const QString &path)
{
    // Every fault counts every request to its path, also one that another
    // fault fails, so each fails the request it names.
    std::optional<int> due;
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        if (!path.startsWith(it->pathPrefix)) {
            ++it;
            continue;
        }
        if (it->remaining-- == 0) {
            if (!due)
                due = it->status;
            it = m_faults.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

BackendFixture::BackendFixture() : m_server(std::make_unique<Server>(*this))
{
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        throw std::runtime_error("the backend fixture cannot listen on 127.0.0.1");
}

BackendFixture::~BackendFixture() = default;

QString BackendFixture::url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void BackendFixture::addSession(const QString &accessToken, const QString &userId)
{
    m_sessions.insert(accessToken, userId);
}

void BackendFixture::setAuthorizingUser(const QString &userId, const QString &email, const QJsonObject &metadata)
{
    m_authUsers.insert(userId, AuthUser{email, metadata});
    m_authorizingUser = userId;
}

namespace {

Answer authError(int status, const QString &error, const QString &description)
{
    return json(status, QJsonObject{{"error", error}, {"error_description", description}});
}

QJsonObject bodyObject(const FixtureRequest &request)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    return document.isObject() ? document.object() : QJsonObject();
}

QString queryValue(const FixtureRequest &request, const QString &key)
{
    for (const auto &[k, v] : parseQuery(request.rawQuery)) {
        if (k == key)
            return v;
    }
    return {};
}

} // namespace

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
    m_codes.insert(code, PendingCode{challenge, m_authorizingUser});
    Answer answer{302, QByteArray(), "text/html"};
    answer.location = (m_authRedirect + QStringLiteral("?code=") + code).toUtf8();
    return answer;
}

Answer BackendFixture::mintSession(const QString &userId)
{
    ++m_mintCount;
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128);
    const QString access = QStringLiteral("access-%1-%2").arg(m_mintCount).arg(suffix);
    const QString refresh = QStringLiteral("refresh-%1-%2").arg(m_mintCount).arg(suffix);
    m_sessions.insert(access, userId);
    m_refreshTokens.insert(refresh, userId);
    m_issuedAccessTokens << access;
    const AuthUser user = m_authUsers.value(userId);
    return json(200, QJsonObject{{"access_token", access},
                                 {"token_type", "bearer"},
                                 {"expires_in", double(m_tokenLifetime)},
                                 {"refresh_token", refresh},
                                 {"user", QJsonObject{{"id", userId},
                                                      {"aud", "authenticated"},
                                                      {"email", user.email},
                                                      {"user_metadata", user.metadata}}}});
}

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
            const QByteArray challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                             .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            if (verifier.isEmpty() || QString::fromLatin1(challenge) != pending->challenge)
                return authError(400, QStringLiteral("bad_code_verifier"), QStringLiteral("code challenge does not match"));
            const QString userId = pending->userId;
            m_codes.erase(pending);
            return mintSession(userId);
        }
        if (grant == QLatin1String("refresh_token")) {
            const QString token = body.value(QLatin1String("refresh_token")).toString();
            const auto known = m_refreshTokens.constFind(token);
            if (m_refreshRefused || known == m_refreshTokens.constEnd())
                return authError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid Refresh Token"));
            const QString userId = *known;
            m_refreshTokens.erase(known);
            return mintSession(userId);
        }
        return authError(400, QStringLiteral("unsupported_grant_type"), QStringLiteral("unsupported grant type"));
    }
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
        AuthUser &user = m_authUsers[request.caller.userId];
        const QJsonObject entries = data.toObject();
        for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
            user.metadata.insert(entry.key(), entry.value());
        return json(200, QJsonObject{{"id", request.caller.userId},
                                     {"email", user.email},
                                     {"user_metadata", user.metadata}});
    }
    if (route == QLatin1String("logout") && request.method == "POST") {
        const QByteArray bearer = request.header("authorization").mid(7);
        m_sessions.remove(QString::fromUtf8(bearer));
        return Answer{204, QByteArray(), "application/json"};
    }
    return json(404, QJsonObject{{"message", "no route"}});
}

void BackendFixture::defineTable(const QString &table, FixtureTableOptions options)
{
    m_tables[table].options = std::move(options);
}

void BackendFixture::seed(const QString &table, const QJsonArray &rows)
{
    Table &t = m_tables[table];
    for (const QJsonValue &row : rows)
        t.rows.append(withDefaults(t, row.toObject()));
}

QJsonArray BackendFixture::rows(const QString &table) const
{
    QJsonArray result;
    for (const QJsonObject &row : m_tables.value(table).rows)
        result.append(row);
    return result;
}

void BackendFixture::clearRows(const QString &table) { m_tables[table].rows.clear(); }

bool BackendFixture::hasTable(const QString &table) const { return m_tables.contains(table); }

void BackendFixture::onRpc(const QString &name, RpcHandler handler) { m_rpcs.insert(name, std::move(handler)); }

void BackendFixture::onFunction(const QString &name, FunctionHandler handler)
{
    m_functions.insert(name, std::move(handler));
}

QList<FixtureFunctionCall> BackendFixture::functionCalls(const QString &name) const
{
    return m_functionCalls.value(name);
}

void BackendFixture::addPublicObject(const QString &bucket, const QString &path, const QString &filePath)
{
    m_objects.insert(bucket + QLatin1Char('/') + path, filePath);
}

QList<FixtureRequest> BackendFixture::requestsTo(const QString &pathPrefix) const
{
    QList<FixtureRequest> selected;
    for (const FixtureRequest &request : m_requests) {
        if (request.path.startsWith(pathPrefix))
            selected << request;
    }
    return selected;
}

QJsonObject BackendFixture::withDefaults(const Table &table, QJsonObject row) const
{
    for (auto it = table.options.defaults.begin(); it != table.options.defaults.end(); ++it) {
        if (!row.contains(it.key()))
            row.insert(it.key(), it.value()());
    }
    if (table.options.primaryKey == QStringList{QStringLiteral("id")} && !row.contains(QStringLiteral("id")))
        row.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    return row;
}

Answer BackendFixture::answer(FixtureRequest &request)
{
    try {
        static const QString publicStorage = QStringLiteral("/storage/v1/object/public/");
        if (request.method == "GET" && request.path.startsWith(publicStorage)) {
            m_requests.append(request);
            return answerStorage(request.path.mid(publicStorage.size()));
        }
        // The browser's visit: no key, no bearer.
        if (request.method == "GET" && request.path == QLatin1String("/auth/v1/authorize")) {
            m_requests.append(request);
            return answerAuthorize(request);
        }
        // The gateway: the public key in "apikey", a known bearer.
        const QByteArray apiKey = request.header("apikey");
        const QByteArray authorization = request.header("authorization");
        if (apiKey != m_anonKey.toUtf8()) {
            m_requests.append(request);
            return json(401, QJsonObject{{"message", "Invalid API key"}});
        }
        if (!authorization.startsWith("Bearer ")) {
            m_requests.append(request);
            return pgError(401, QStringLiteral("PGRST301"), QStringLiteral("No authorization header"));
        }
        const QString token = QString::fromUtf8(authorization.mid(7));
        if (token != m_anonKey) {
            const auto session = m_sessions.constFind(token);
            if (session == m_sessions.constEnd()) {
                m_requests.append(request);
                return pgError(401, QStringLiteral("PGRST301"), QStringLiteral("invalid JWT"));
            }
            request.caller.userId = *session;
        }
        m_requests.append(request);

        static const QString rpc = QStringLiteral("/rest/v1/rpc/");
        static const QString rest = QStringLiteral("/rest/v1/");
        static const QString functions = QStringLiteral("/functions/v1/");
        if (request.path.startsWith(rpc)) {
            if (request.method != "POST")
                refuse(405, QStringLiteral("PGRST101"), QStringLiteral("Only POST is supported here"));
            const QString name = request.path.mid(rpc.size());
            if (m_databaseProcedures.contains(name))
                return answerRpcFromDatabase(request, name);
            return answerRpc(request, name);
        }
        if (request.path.startsWith(rest) && !request.path.mid(rest.size()).contains(QLatin1Char('/'))) {
            const QString table = request.path.mid(rest.size());
            if (m_databaseTables.contains(table))
                return answerTableFromDatabase(request, table);
            return answerTable(request, table);
        }
        if (request.path.startsWith(functions) && request.method == "POST")
            return answerFunction(request, request.path.mid(functions.size()));
        static const QString auth = QStringLiteral("/auth/v1/");
        if (request.path.startsWith(auth))
            return answerAuth(request, request.path.mid(auth.size()));
        return json(404, QJsonObject{{"message", "no route"}});
    } catch (const Refused &refused) {
        return refused.answer;
    }
}

Answer BackendFixture::answerStorage(const QString &path)
{
    const auto it = m_objects.constFind(path);
    QFile file(it == m_objects.constEnd() ? QString() : *it);
    if (it == m_objects.constEnd() || !file.open(QIODevice::ReadOnly))
        return json(400, QJsonObject{{"statusCode", "404"}, {"error", "not_found"}, {"message", "Object not found"}});
    return Answer{200, file.readAll(), "application/octet-stream"};
}

Answer BackendFixture::answerRpc(const FixtureRequest &request, const QString &name)
{
    const auto handler = m_rpcs.constFind(name);
    if (handler == m_rpcs.constEnd())
        refuse(404, QStringLiteral("PGRST202"),
               QStringLiteral("Could not find the function public.%1 in the schema cache").arg(name));
    QJsonObject arguments;
    if (!request.body.trimmed().isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        if (!document.isObject())
            refuse(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
        arguments = document.object();
    }
    try {
        return json(200, (*handler)(FixtureCall{request.caller, arguments}));
    } catch (const FixtureRefusal &refusal) {
        return pgError(refusal.status(), refusal.code(), refusal.message());
    }
}

Answer BackendFixture::answerFunction(const FixtureRequest &request, const QString &name)
{
    QJsonValue body;
    if (!request.body.isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson("[" + request.body + "]");
        body = document.isArray() && document.array().size() == 1 ? document.array().first()
                                                                  : QJsonValue(QString::fromUtf8(request.body));
    }
    const FixtureFunctionCall call{request.caller, body};
    m_functionCalls[name].append(call);
    const auto handler = m_functions.constFind(name);
    if (handler == m_functions.constEnd() || !*handler)
        return json(200, QJsonObject());
    try {
        return json(200, (*handler)(call));
    } catch (const FixtureRefusal &refusal) {
        return json(refusal.status(), QJsonObject{{"error", refusal.message()}});
    }
}

Answer BackendFixture::answerTable(const FixtureRequest &request, const QString &tableName)
{
    if (!m_tables.contains(tableName))
        refuse(404, QStringLiteral("42P01"), QStringLiteral("relation \"public.%1\" does not exist").arg(tableName));
    Table &table = m_tables[tableName];
    const TableRequest query = parseTableRequest(request.rawQuery);
    const FixtureCaller &caller = request.caller;

    // Column names against a declared schema.
    const auto checkColumn = [&](const QString &column) {
        if (!table.options.columns.isEmpty() && column != QLatin1String("*")
            && !table.options.columns.contains(column))
            refuse(400, QStringLiteral("42703"), QStringLiteral("column %1.%2 does not exist").arg(tableName, column));
    };
    for (const QString &name : nameList(query.select))
        checkColumn(name);
    for (const Condition &condition : query.conditions)
        checkColumn(condition.column);
    for (const LogicTree &tree : query.trees) {
        QStringList columns;
        collectColumns(tree, columns);
        for (const QString &column : columns)
            checkColumn(column);
    }
    for (const OrderTerm &term : query.order)
        checkColumn(term.column);

    const auto visible = [&](const QJsonObject &row) {
        if (table.options.canRead && !table.options.canRead(caller, row))
            return false;
        for (const Condition &condition : query.conditions) {
            if (!matches(condition, row))
                return false;
        }
        for (const LogicTree &tree : query.trees) {
            if (!matches(tree, row))
                return false;
        }
        return true;
    };
    const auto writable = [&](const QJsonObject &row) {
        if (table.options.canWrite && !table.options.canWrite(caller, row))
            refuse(403, QStringLiteral("42501"),
                   QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(tableName));
    };
    const auto changeable = [&](const QJsonObject &row) {
        return visible(row) && (!table.options.canChange || table.options.canChange(caller, row));
    };
    const bool wantsObject = request.header("accept").contains("application/vnd.pgrst.object+json");
    const auto respond = [&](int status, QList<QJsonObject> rows, bool representation) -> Answer {
        if (wantsObject && rows.size() != 1)
            refuse(406, QStringLiteral("PGRST116"), QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                   QStringLiteral("The result contains %1 rows").arg(rows.size()));
        if (!representation)
            return Answer{status == 200 ? 204 : status, QByteArray(), "application/json"};
        QJsonArray projected;
        for (const QJsonObject &row : rows)
            projected.append(project(row, query.select));
        if (wantsObject)
            return json(status, projected.first());
        return json(status, projected);
    };

    if (request.method == "GET") {
        QList<QJsonObject> selected;
        for (const QJsonObject &row : table.rows) {
            if (visible(row))
                selected << row;
        }
        if (!query.order.isEmpty()) {
            std::stable_sort(selected.begin(), selected.end(), [&](const QJsonObject &a, const QJsonObject &b) {
                for (const OrderTerm &term : query.order) {
                    const QJsonValue va = a.value(term.column);
                    const QJsonValue vb = b.value(term.column);
                    const bool na = va.isNull() || va.isUndefined();
                    const bool nb = vb.isNull() || vb.isUndefined();
                    if (na || nb) {
                        if (na && nb)
                            continue;
                        return na ? term.nullsFirst : !term.nullsFirst;
                    }
                    const int c = compareValues(va, vb);
                    if (c != 0)
                        return term.descending ? c > 0 : c < 0;
                }
                return false;
            });
        }
        // A misbehaving server answers every page from the first row on.
        const qint64 offset = table.options.ignoresOffset ? 0 : query.offset;
        const qint64 from = std::min<qint64>(offset, selected.size());
        const qint64 count = query.limit ? std::min<qint64>(*query.limit, selected.size() - from) : selected.size() - from;
        return respond(200, selected.mid(from, count), true);
    }

    const Prefer prefer = parsePrefer(request.header("prefer"));
    QList<QJsonObject> written;
    QList<QJsonObject> rows = table.rows; // committed only when the whole request succeeds

    if (request.method == "POST") {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        QList<QJsonObject> payload;
        if (document.isObject()) {
            payload << document.object();
        } else if (document.isArray()) {
            for (const QJsonValue &v : document.array()) {
                if (!v.isObject())
                    refuse(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
                payload << v.toObject();
            }
        } else {
            refuse(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
        }
        // The payload's columns: the "columns" parameter, else the keys of
        // the rows, which must then all have the same keys.
        QStringList columns;
        if (query.columns) {
            columns = *query.columns;
        } else if (!payload.isEmpty()) {
            columns = payload.first().keys();
            for (const QJsonObject &row : payload) {
                if (row.keys() != columns) // both sorted
                    refuse(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
            }
        }
        for (const QString &column : columns)
            checkColumn(column);
        const QStringList conflict = query.onConflict ? *query.onConflict : table.options.primaryKey;
        const auto sameKey = [](const QJsonObject &a, const QJsonObject &b, const QStringList &key) {
            if (key.isEmpty())
                return false;
            for (const QString &column : key) {
                const QJsonValue va = a.value(column);
                if (va.isNull() || va.isUndefined() || va != b.value(column))
                    return false;
            }
            return true;
        };
        for (const QJsonObject &given : payload) {
            QJsonObject incoming;
            for (const QString &column : columns)
                incoming.insert(column, given.contains(column) ? given.value(column) : QJsonValue());
            if (prefer.merge) {
                const auto existing = std::find_if(rows.begin(), rows.end(), [&](const QJsonObject &row) {
                    return sameKey(incoming, row, conflict);
                });
                if (existing != rows.end()) {
                    if (!*prefer.merge)
                        continue; // ignore-duplicates: the existing row stays as it is
                    QJsonObject merged = *existing;
                    for (auto it = incoming.begin(); it != incoming.end(); ++it)
                        merged.insert(it.key(), it.value());
                    writable(merged);
                    *existing = merged;
                    written << merged;
                    continue;
                }
            }
            const QJsonObject row = withDefaults(table, incoming);
            QList<QStringList> keys{table.options.primaryKey};
            keys += table.options.uniqueKeys;
            for (const QStringList &key : keys) {
                for (const QJsonObject &other : rows) {
                    if (sameKey(row, other, key))
                        refuse(409, QStringLiteral("23505"),
                               QStringLiteral("duplicate key value violates unique constraint \"%1_%2_key\"")
                                   .arg(tableName, key.join(QLatin1Char('_'))));
                }
            }
            writable(row);
            rows << row;
            written << row;
        }
        Answer answer = respond(201, written, prefer.representation);
        table.rows = rows;
        return answer;
    }

    if (request.method == "PATCH") {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        if (!document.isObject())
            refuse(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
        const QJsonObject values = document.object();
        for (const QString &column : values.keys())
            checkColumn(column);
        for (QJsonObject &row : rows) {
            if (!changeable(row))
                continue;
            for (auto it = values.begin(); it != values.end(); ++it)
                row.insert(it.key(), it.value());
            writable(row);
            written << row;
        }
        Answer answer = respond(200, written, prefer.representation);
        table.rows = rows;
        return answer;
    }

    if (request.method == "DELETE") {
        QList<QJsonObject> kept;
        for (const QJsonObject &row : rows) {
            if (changeable(row) && (!table.options.canDelete || table.options.canDelete(caller, row)))
                written << row;
            else
                kept << row;
        }
        Answer answer = respond(200, written, prefer.representation);
        table.rows = kept;
        return answer;
    }
    refuse(405, QStringLiteral("PGRST101"), QStringLiteral("unsupported method"));
}

namespace {
void flattenConditions(const LogicTree &tree, QList<FixtureCondition> &out)
{
    if (tree.condition)
        out.append({tree.condition->column, tree.condition->op, tree.condition->value});
    for (const LogicTree &child : tree.children)
        flattenConditions(child, out);
}
} // namespace

QList<FixtureCondition> BackendFixture::orConditions(const FixtureRequest &request)
{
    QList<FixtureCondition> conditions;
    for (const auto &[key, value] : parseQuery(request.rawQuery)) {
        if (key != QLatin1String("or"))
            continue;
        Parser parser(QStringLiteral("or") + value);
        flattenConditions(parser.tree(), conditions);
    }
    return conditions;
}

// ---- answers from a PostgreSQL database, as PostgREST would give them ----

namespace {

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A PostgreSQL array literal of texts, for "in" filters.
QString arrayLiteral(const QStringList &values)
{
    QStringList items;
    for (QString value : values) {
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        items << QLatin1Char('"') + value + QLatin1Char('"');
    }
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Filters as SQL with numbered parameters, each parameter taking its type
// from the column it is compared with.
class SqlFilter {
public:
    QList<std::optional<QString>> parameters;

    QString condition(const Condition &c)
    {
        const QString column = quoted(c.column);
        QString sql;
        if (c.op == QLatin1String("is")) {
            sql = column + QStringLiteral(" is ") + c.value;
        } else if (c.op == QLatin1String("in")) {
            sql = column + QStringLiteral(" = any(") + parameter(arrayLiteral(c.list)) + QLatin1Char(')');
        } else if (c.op == QLatin1String("like") || c.op == QLatin1String("ilike")) {
            sql = column + QStringLiteral("::text ") + c.op + QLatin1Char(' ')
                  + parameter(QString(c.value).replace(QLatin1Char('*'), QLatin1Char('%')));
        } else {
            static const QHash<QString, QString> symbols{{"eq", "="},  {"neq", "<>"}, {"gt", ">"},
                                                         {"gte", ">="}, {"lt", "<"},   {"lte", "<="}};
            sql = column + QLatin1Char(' ') + symbols.value(c.op) + QLatin1Char(' ') + parameter(c.value);
        }
        return c.negated ? QStringLiteral("not (") + sql + QLatin1Char(')') : sql;
    }

    QString tree(const LogicTree &node)
    {
        if (node.condition)
            return condition(*node.condition);
        QStringList parts;
        for (const LogicTree &child : node.children)
            parts << tree(child);
        const QString glue = node.isAnd ? QStringLiteral(" and ") : QStringLiteral(" or ");
        const QString joined = QLatin1Char('(') + parts.join(glue) + QLatin1Char(')');
        return node.negated ? QStringLiteral("not ") + joined : joined;
    }

    QString where(const TableRequest &query)
    {
        QStringList parts;
        for (const Condition &c : query.conditions)
            parts << condition(c);
        for (const LogicTree &node : query.trees)
            parts << tree(node);
        return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
    }

    QString parameter(const std::optional<QString> &value)
    {
        parameters << value;
        return QLatin1Char('$') + QString::number(parameters.size());
    }
};

QString columnList(const QString &select)
{
    QStringList columns;
    for (const QString &name : nameList(select.isEmpty() ? QStringLiteral("*") : select)) {
        if (name == QLatin1String("*"))
            return QStringLiteral("*");
        columns << quoted(name);
    }
    return columns.join(QStringLiteral(", "));
}

// PostgREST's HTTP status for an SQLSTATE.
int statusOf(const QString &state, bool signedIn)
{
    if (state == QLatin1String("42501"))
        return signedIn ? 403 : 401;
    if (state == QLatin1String("23505") || state == QLatin1String("23503"))
        return 409;
    if (state == QLatin1String("42P01") || state == QLatin1String("42883"))
        return 404;
    return 400;
}

QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromUtf8(serialize(value));
}

} // namespace

void BackendFixture::answerFromDatabase(SqlConnection &database, QStringList tables, QStringList procedures)
{
    m_database = &database;
    m_databaseTables = std::move(tables);
    m_databaseProcedures = std::move(procedures);
}

void BackendFixture::answerFromDatabase(SqlConnection &database)
{
    const auto names = [&database](const char *sql) {
        QStringList found;
        for (const auto &row : database.exec(sql).rows)
            found << QString::fromStdString(row[0].value_or(std::string()));
        return found;
    };
    answerFromDatabase(database, names("select tablename from pg_tables where schemaname = 'public'"),
                       names("select proname from pg_proc where pronamespace = 'public'::regnamespace"));
}

Answer BackendFixture::runAsCaller(const FixtureRequest &request, const QString &sql,
                                   const QList<std::optional<QString>> &parameters, int status)
{
    SqlConnection &db = *m_database;
    const bool signedIn = request.caller.isSignedIn();
    QJsonObject claims{{"role", signedIn ? "authenticated" : "anon"}};
    if (signedIn)
        claims.insert(QStringLiteral("sub"), request.caller.userId);
    db.must("begin");
    db.exec("select set_config('request.jwt.claims', $1, true)", {serialize(claims).toStdString()});
    db.must(signedIn ? "set local role authenticated" : "set local role anon");
    std::vector<std::optional<std::string>> values;
    for (const auto &parameter : parameters)
        values.push_back(parameter ? std::optional<std::string>(parameter->toStdString()) : std::nullopt);
    const SqlOutcome outcome = db.exec(sql.toStdString(), values);
    if (!outcome.ok()) {
        db.must("rollback");
        return pgError(statusOf(QString::fromStdString(outcome.sqlState), signedIn),
                       QString::fromStdString(outcome.sqlState), QString::fromStdString(outcome.message));
    }
    const std::string statusSetting = db.exec("select current_setting('response.status', true)").value();
    db.must("commit");
    if (!statusSetting.empty())
        status = std::stoi(statusSetting);
    return Answer{status, QByteArray::fromStdString(outcome.value()), "application/json"};
}

Answer BackendFixture::answerTableFromDatabase(const FixtureRequest &request, const QString &tableName)
{
    const TableRequest query = parseTableRequest(request.rawQuery);
    const QString table = QStringLiteral("public.") + quoted(tableName);
    const Prefer prefer = parsePrefer(request.header("prefer"));
    const bool wantsObject = request.header("accept").contains("application/vnd.pgrst.object+json");
    SqlFilter filter;
    QString statement;
    bool representation = prefer.representation;
    int status = 200;

    if (request.method == "GET") {
        representation = true;
        statement = QStringLiteral("select ") + columnList(query.select) + QStringLiteral(" from ") + table
                    + filter.where(query);
        QStringList order;
        for (const OrderTerm &term : query.order)
            order << quoted(term.column) + (term.descending ? QStringLiteral(" desc") : QStringLiteral(" asc"))
                         + (term.nullsFirst ? QStringLiteral(" nulls first") : QStringLiteral(" nulls last"));
        if (!order.isEmpty())
            statement += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
        if (query.limit)
            statement += QStringLiteral(" limit ") + QString::number(*query.limit);
        if (query.offset)
            statement += QStringLiteral(" offset ") + QString::number(query.offset);
    } else if (request.method == "POST") {
        status = 201;
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        QJsonArray payload = document.isArray() ? document.array() : QJsonArray{document.object()};
        if (!document.isArray() && !document.isObject())
            refuse(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
        QStringList columns = query.columns ? *query.columns : payload.first().toObject().keys();
        QStringList names;
        for (const QString &column : columns)
            names << quoted(column);
        const QString list = names.join(QStringLiteral(", "));
        statement = QStringLiteral("insert into ") + table + QStringLiteral(" (") + list + QStringLiteral(") select ")
                    + list + QStringLiteral(" from json_populate_recordset(null::") + table + QStringLiteral(", ")
                    + filter.parameter(QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)))
                    + QStringLiteral("::json)");
        if (prefer.merge) {
            QStringList conflict;
            for (const QString &column : query.onConflict ? *query.onConflict : QStringList{QStringLiteral("id")})
                conflict << quoted(column);
            statement += QStringLiteral(" on conflict (") + conflict.join(QStringLiteral(", ")) + QLatin1Char(')');
            if (*prefer.merge) {
                QStringList sets;
                for (const QString &name : names)
                    sets << name + QStringLiteral(" = excluded.") + name;
                statement += QStringLiteral(" do update set ") + sets.join(QStringLiteral(", "));
            } else {
                statement += QStringLiteral(" do nothing");
            }
        }
    } else if (request.method == "PATCH") {
        const QJsonObject values = QJsonDocument::fromJson(request.body).object();
        QStringList sets;
        for (auto it = values.begin(); it != values.end(); ++it)
            sets << quoted(it.key()) + QStringLiteral(" = ")
                        + (it.value().isNull() ? QStringLiteral("null") : filter.parameter(textOf(it.value())));
        statement = QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                    + filter.where(query);
    } else if (request.method == "DELETE") {
        statement = QStringLiteral("delete from ") + table + filter.where(query);
    } else {
        refuse(405, QStringLiteral("PGRST101"), QStringLiteral("unsupported method"));
    }

    if (request.method != "GET" && representation)
        statement += QStringLiteral(" returning ") + columnList(query.select);
    const QString sql = representation ? QStringLiteral("with answer as (") + statement
                                             + QStringLiteral(") select coalesce(json_agg(answer), '[]')::text "
                                                              "from answer")
                                       : statement;
    Answer answer = runAsCaller(request, sql, filter.parameters, status);
    if (answer.status >= 300)
        return answer;
    const QJsonArray rows = QJsonDocument::fromJson(answer.body).array();
    if (wantsObject && rows.size() != 1)
        refuse(406, QStringLiteral("PGRST116"), QStringLiteral("JSON object requested, multiple (or no) rows returned"),
               QStringLiteral("The result contains %1 rows").arg(rows.size()));
    if (!representation)
        return Answer{status == 200 ? 204 : status, QByteArray(), "application/json"};
    return wantsObject ? json(status, rows.first()) : answer;
}

Answer BackendFixture::answerRpcFromDatabase(const FixtureRequest &request, const QString &name)
{
    QJsonObject arguments;
    if (!request.body.trimmed().isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        if (!document.isObject())
            refuse(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
        arguments = document.object();
    }
    SqlFilter filter;
    QStringList named;
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        const std::optional<QString> value =
            it.value().isNull() ? std::nullopt : std::optional<QString>(textOf(it.value()));
        named << quoted(it.key()) + QStringLiteral(" => ") + filter.parameter(value);
    }
    const QString call = QStringLiteral("public.") + quoted(name) + QLatin1Char('(') + named.join(QStringLiteral(", "))
                         + QLatin1Char(')');
    const SqlOutcome found =
        m_database->exec("select prorettype::regtype::text, proretset from pg_proc where proname = $1 "
                         "and pronamespace = 'public'::regnamespace",
                         {name.toStdString()});
    if (found.rows.empty() || !found.rows[0][0])
        refuse(404, QStringLiteral("PGRST202"),
               QStringLiteral("Could not find the function public.%1 in the schema cache").arg(name));
    const std::string returns = *found.rows[0][0];
    // A procedure without a result answers null; json goes out as it is; a
    // set of rows answers an array of them, one object per row.
    QString sql = QStringLiteral("select to_json(") + call + QStringLiteral(")::text");
    if (found.rows[0][1] == std::optional<std::string>("t"))
        sql = QStringLiteral("select coalesce(json_agg(answer), '[]')::text from (select * from ") + call
              + QStringLiteral(") as answer");
    else if (returns == "void")
        sql = QStringLiteral("select 'null' from ") + call + QStringLiteral(" as called");
    else if (returns == "json")
        sql = QStringLiteral("select coalesce(") + call + QStringLiteral("::text, 'null')");
    return runAsCaller(request, sql, filter.parameters, 200);
}
