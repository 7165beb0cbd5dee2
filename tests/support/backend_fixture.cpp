/*
 * Answers HTTP on a local port as a Supabase backend would, from tables, handlers and files that a
 * test registers. The nested Server copies each request into a FixtureRequest, lets a planned
 * fault take it, and otherwise sends what answer() returns. That method records the request,
 * checks key and bearer, and routes by path; refuse() leaves a handler early by throwing Refused,
 * which answer() turns into the response. Writes to in-memory tables work on a copy of the rows
 * that is stored last, so a refused write changes nothing. The thread that owns the fixture must
 * run its event loop.
 */
#include "backend_fixture.h"

#include "backend_fixture_query.h"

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

using namespace fixture_query;

// HTTP header names ignore case. The first match wins, and a missing header gives the same empty
// result as one without a value.
QByteArray FixtureRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Receives every request in handleRequest, which returns true on each path, so missingHandler has
// nothing to do. It keeps a reference to the fixture that owns it and works directly on that
// object's faults and request list.
class BackendFixture::Server : public QAbstractHttpServer {
public:
    explicit Server(BackendFixture &fixture) : m_fixture(fixture) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // The connection is cut without any HTTP answer, so the client sees a network error. The
        // request is not recorded either, unlike one that a fault takes.
        if (m_fixture.m_unreachable) {
            socket->abort();
            return true;
        }
        FixtureRequest recorded;
        recorded.method = methodName(request.method());
        recorded.path = request.url().path(QUrl::FullyDecoded);
        // The path is decoded but the query stays encoded, so that an encoded & or = inside a
        // value is not taken for a separator when the query is split later.
        recorded.rawQuery = request.url().query(QUrl::FullyEncoded).toLatin1();
        for (const auto &header : request.headers())
            recorded.headers.append({header.first, header.second});
        recorded.body = request.body();
        // Asked before answer(), so a failed request reaches no key check, table or handler. It is
        // still recorded, and tests can count the attempts.
        if (const std::optional<int> status = m_fixture.takeFault(recorded.path)) {
            m_fixture.m_requests.append(recorded);
            // Status 0 stands for a dropped connection; another value is sent as the HTTP status.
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
        // The empty prefix must be excluded, since every path starts with an empty string. The
        // answer has been worked out by now, so a write has taken effect even if the client gives
        // up during the slow body.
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
        // Headers go out at once with the full length, so the client knows that the body is
        // incomplete until its last byte. With 20 bytes and an interval of 50 ms the body takes
        // about a second.
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\nContent-Type: "
                      + answer.contentType + "\r\nContent-Length: " + QByteArray::number(answer.body.size())
                      + "\r\n\r\n");
        // As a child of the socket the timer is deleted with it, and ticks stop when the
        // connection object goes away.
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        // The body is captured by value, because the answer belongs to the caller and is gone
        // before the first tick. The position sits behind a shared pointer, since a lambda that is
        // not mutable cannot change its own copies.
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
    // Stores how many matching requests may still pass. With nth 3 that is 2, so the third one
    // from this call on fails; nth must be at least 1, because a count that starts below zero does
    // not come to zero by counting down.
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
        // Compares first and counts afterwards. With faults for the first and second request, the
        // first request fires one fault and lowers the other from 1 to 0, and the second request
        // then fires that one.
        if (it->remaining-- == 0) {
            // If several faults fall due on one request, the one added first gives the status, and
            // all of them are used up.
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
    // Port 0 lets the system choose a free port, so several fixtures can run side by side. A
    // returned 0 means that listening failed.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        throw std::runtime_error("the backend fixture cannot listen on 127.0.0.1");
}

// Defined here because destroying the unique_ptr needs the complete Server type, which exists only
// in this file.
BackendFixture::~BackendFixture() = default;

QString BackendFixture::url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void BackendFixture::addSession(const QString &accessToken, const QString &userId, bool anonymous)
{
    m_sessions.insert(accessToken, userId);
    // The mark belongs to the user and not to the token. A later session of the same user with
    // anonymous false does not remove it.
    if (anonymous && !m_anonymousUsers.contains(userId))
        m_anonymousUsers << userId;
}

void BackendFixture::setAuthorizingUser(const QString &userId, const QString &email, const QJsonObject &metadata)
{
    // Earlier users stay known; the latest call decides who the next authorization is for.
    m_authUsers.insert(userId, AuthUser{email, metadata});
    m_authorizingUser = userId;
}

void BackendFixture::defineTable(const QString &table, FixtureTableOptions options)
{
    // Replaces the options and keeps rows that are already there.
    m_tables[table].options = std::move(options);
}

void BackendFixture::seed(const QString &table, const QJsonArray &rows)
{
    // Creates the table if needed. Defaults are filled in at this moment, so defineTable has to
    // come first for them to apply. Keys, columns and policies are not checked, unlike in a POST.
    Table &t = m_tables[table];
    for (const QJsonValue &row : rows)
        t.rows.append(withDefaults(t, row.toObject()));
}

QJsonArray BackendFixture::rows(const QString &table) const
{
    QJsonArray result;
    // value() returns an empty table for an unknown name, so the result is an empty array and no
    // table is created; hasTable tells the two cases apart.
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
    // The key has the form "bucket/path", which is what remains of a public storage URL once its
    // prefix is cut off. The file is opened at each request, not here.
    m_objects.insert(bucket + QLatin1Char('/') + path, filePath);
}

QList<FixtureRequest> BackendFixture::requestsTo(const QString &pathPrefix) const
{
    // Keeps the order of arrival and includes requests that were refused or failed by a fault.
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
        // A key that is present counts as given even when its value is null. The default is a
        // function called for each row, so it can produce a new value every time.
        if (!row.contains(it.key()))
            row.insert(it.key(), it.value()());
    }
    // Runs after the defaults, so a default for id takes precedence over the random one. Tables
    // with another or a combined primary key get no generated key.
    if (table.options.primaryKey == QStringList{QStringLiteral("id")} && !row.contains(QStringLiteral("id")))
        row.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    return row;
}

// Each route records the request once. The parameter is not const because the caller found from
// the bearer token is written into it.
Answer BackendFixture::answer(FixtureRequest &request)
{
    try {
        // Public files are served before the key check, as they need neither key nor bearer.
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
        // The public key used as the bearer is a visitor who has not signed in: the caller keeps
        // its initial values. Any other token must have been registered with addSession.
        if (token != m_anonKey) {
            const auto session = m_sessions.constFind(token);
            if (session == m_sessions.constEnd()) {
                m_requests.append(request);
                return pgError(401, QStringLiteral("PGRST301"), QStringLiteral("invalid JWT"));
            }
            request.caller.userId = *session;
            request.caller.isAnonymous = m_anonymousUsers.contains(*session);
        }
        // Recorded only now, because append copies the request and the copy should carry the
        // caller found above.
        m_requests.append(request);

        static const QString rpc = QStringLiteral("/rest/v1/rpc/");
        static const QString rest = QStringLiteral("/rest/v1/");
        static const QString functions = QStringLiteral("/functions/v1/");
        if (request.path.startsWith(rpc)) {
            if (request.method != "POST")
                refuse(405, QStringLiteral("PGRST101"), QStringLiteral("Only POST is supported here"));
            const QString name = request.path.mid(rpc.size());
            // Names in m_databaseProcedures bypass the handlers registered with onRpc.
            if (m_databaseProcedures.contains(name))
                return answerRpcFromDatabase(request, name);
            return answerRpc(request, name);
        }
        // The rest of the path must be a single name. Something like /rest/v1/a/b is not taken for
        // a table and ends at the 404 below.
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
    // An unregistered path and a file that cannot be read get the same answer. The HTTP status is
    // 400 while the body says 404, so a client has to read the body to recognize a missing object.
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
    const QJsonObject arguments = rpcArguments(request.body);
    // A FixtureRefusal thrown by the test's handler becomes a database-style error with the
    // handler's own status and code.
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
        // The brackets let a bare value such as 5 or "x" be parsed as the one element of an array.
        // A body of 1,2 would give two elements, so the size check passes it on as plain text,
        // like a body that is not JSON. An empty body stays null.
        const QJsonDocument document = QJsonDocument::fromJson("[" + request.body + "]");
        body = document.isArray() && document.array().size() == 1 ? document.array().first()
                                                                  : QJsonValue(QString::fromUtf8(request.body));
    }
    const FixtureFunctionCall call{request.caller, body};
    // Recorded before the handler is looked up, so calls that are refused or have no handler count
    // too.
    m_functionCalls[name].append(call);
    const auto handler = m_functions.constFind(name);
    // Without a handler a function succeeds with an empty object, whereas an unknown RPC is
    // refused with 404.
    if (handler == m_functions.constEnd() || !*handler)
        return json(200, QJsonObject());
    try {
        return json(200, (*handler)(call));
    } catch (const FixtureRefusal &refusal) {
        return json(refusal.status(), QJsonObject{{"error", refusal.message()}});
    }
}

// Serves one request on an in-memory table. Column names are checked first, then the three row
// tests below combine the query's filters with the table's policies, and the branch for the method
// gathers the affected rows and passes them to respond.
Answer BackendFixture::answerTable(const FixtureRequest &request, const QString &tableName)
{
    if (!m_tables.contains(tableName))
        refuse(404, QStringLiteral("42P01"), QStringLiteral("relation \"public.%1\" does not exist").arg(tableName));
    Table &table = m_tables[tableName];
    const TableRequest query = parseTableRequest(request.rawQuery);
    const FixtureCaller &caller = request.caller;

    // Column names against a declared schema.
    const auto checkColumn = [&](const QString &column) {
        // A table without declared columns accepts any name.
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

    // A row is visible when the read policy allows it and every condition and logic tree matches.
    // PATCH and DELETE use the same test through changeable.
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
    // Refuses the whole request, whereas a row that fails visible or changeable is passed over
    // without an error.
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
        // Checked before the representation is considered, so a write that asks for a single
        // object and touches no row is refused as well, even when it wants no rows back.
        if (wantsObject && rows.size() != 1)
            refuse(406, QStringLiteral("PGRST116"), QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                   QStringLiteral("The result contains %1 rows").arg(rows.size()));
        // A 200 without a body becomes 204; a 201 from an insert stays as it is.
        if (!representation)
            return Answer{status == 200 ? 204 : status, QByteArray(), "application/json"};
        QJsonArray projected;
        for (const QJsonObject &row : rows)
            projected.append(project(row, query.select));
        if (wantsObject)
            return json(status, projected.first());
        return json(status, projected);
    };

    // A prepared body replaces the whole selection: filters, policies, order and offset are not
    // applied, and just the limit is handed on.
    if (request.method == "GET" && table.options.selectBody)
        return Answer(200, table.options.selectBody(query.limit));
    if (request.method == "GET") {
        QList<QJsonObject> selected;
        for (const QJsonObject &row : table.rows) {
            if (visible(row))
                selected << row;
        }
        if (!query.order.isEmpty()) {
            // The stable sort keeps rows that tie on every term in their stored order, so pages do
            // not shift between requests.
            std::stable_sort(selected.begin(), selected.end(), [&](const QJsonObject &a, const QJsonObject &b) {
                for (const OrderTerm &term : query.order) {
                    const QJsonValue va = a.value(term.column);
                    const QJsonValue vb = b.value(term.column);
                    const bool na = va.isNull() || va.isUndefined();
                    const bool nb = vb.isNull() || vb.isUndefined();
                    if (na || nb) {
                        if (na && nb)
                            continue;
                        // Where nulls go depends on nullsFirst alone; descending does not turn it
                        // around. Two nulls tie, and the next term decides.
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
        // Both ends are clamped. With 5 rows, offset 4 and limit 3, from is 4 and count is 1; an
        // offset beyond the end gives an empty page.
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
        // Without an explicit conflict target, the primary key decides which row an upsert meets.
        const QStringList conflict = query.onConflict ? *query.onConflict : table.options.primaryKey;
        const auto sameKey = [](const QJsonObject &a, const QJsonObject &b, const QStringList &key) {
            if (key.isEmpty())
                return false;
            for (const QString &column : key) {
                const QJsonValue va = a.value(column);
                // A null in a key equals nothing, as in an SQL unique constraint, so rows with
                // null keys can stand side by side. An empty key likewise matches no row.
                if (va.isNull() || va.isUndefined() || va != b.value(column))
                    return false;
            }
            return true;
        };
        for (const QJsonObject &given : payload) {
            QJsonObject incoming;
            // A listed column that the row lacks is set to null. It then counts as given, so
            // withDefaults fills in only columns outside the list; keys of the row that are not
            // listed are dropped.
            for (const QString &column : columns)
                incoming.insert(column, given.contains(column) ? given.value(column) : QJsonValue());
            // Unset means a plain insert, where a duplicate is an error; false skips the duplicate
            // and true merges into it. The search includes rows added earlier by this same
            // request.
            if (prefer.merge) {
                const auto existing = std::find_if(rows.begin(), rows.end(), [&](const QJsonObject &row) {
                    return sameKey(incoming, row, conflict);
                });
                if (existing != rows.end()) {
                    if (!*prefer.merge)
                        continue; // ignore-duplicates: the existing row stays as it is
                    // Columns that were not sent keep their old values, and the write policy is
                    // tested on the merged row.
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
            // Also needed for upserts: a row that meets no conflict on the chosen key can still
            // collide on the primary key or another unique key.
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
        // respond can still refuse with 406, so it must run before the table takes over the new
        // rows.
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
            // Tested on the row as it was, while writable below tests it with the new values. A
            // single refused row throws, and the changes made to the copy are dropped with it.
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
            // Rows that are hidden, do not match or may not be deleted are kept without an error.
            // Here written holds the removed rows, which the answer can return.
            if (changeable(row) && (!table.options.canDelete || table.options.canDelete(caller, row)))
                written << row;
            else
                kept << row;
        }
        Answer answer = respond(200, written, prefer.representation);
        table.rows = kept;
        return answer;
    }
    // Reached for PUT, HEAD and OTHER. refuse throws, so no return value is needed.
    refuse(405, QStringLiteral("PGRST101"), QStringLiteral("unsupported method"));
}

namespace {
void flattenConditions(const LogicTree &tree, QList<FixtureCondition> &out)
{
    // Conditions come out in the order they are met, going down into the children; how they were
    // nested or joined is lost.
    if (tree.condition)
        out.append({tree.condition->column, tree.condition->op, tree.condition->value});
    for (const LogicTree &child : tree.children)
        flattenConditions(child, out);
}
} // namespace

QList<FixtureCondition> BackendFixture::orConditions(const FixtureRequest &request)
{
    QList<FixtureCondition> conditions;
    // Collects from every "or" parameter in the order of the query and skips all other parameters.
    for (const auto &[key, value] : parseQuery(request.rawQuery)) {
        if (key != QLatin1String("or"))
            continue;
        // Puts the operator back in front of its group: for or=(a.eq.1,b.gt.2) the parser gets
        // or(a.eq.1,b.gt.2), the form a nested group has, and two conditions come out.
        Parser parser(QStringLiteral("or") + value);
        flattenConditions(parser.tree(), conditions);
    }
    return conditions;
}
