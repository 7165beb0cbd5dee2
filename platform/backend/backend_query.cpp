/*
 * Builds table requests for a PostgREST-style backend and runs them as coroutines. A BackendTable
 * starts a BackendQuery with its kind and payload, and the chained methods check their arguments
 * at once and collect filters, sorting and limits in the query's members. The running methods have
 * call() turn that state into one Call, which a static function hands to the client before it
 * awaits the reply and checks its form. Conditions for an "or" group are made apart as
 * BackendFilter objects and become text when anyOf() takes them. Misuse while building throws
 * std::invalid_argument, while an unusable answer surfaces from the task as a BackendError.
 */
#include "backend/backend_query.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <stdexcept>

#include "backend/backend_client.h"

using backend_detail::Call;
using backend_detail::Reply;

namespace {

const QByteArray kJson = "application/json";
const QByteArray kObject = "application/vnd.pgrst.object+json";

// Column and table names go into the path, the sort list and logic groups without quotes, so they
// are checked here first. The text in what names the kind of argument in the exception.
void requireIdentifier(const QString &name, const char *what)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument(std::string(what) + " is not a plain identifier: " + name.toStdString());
}

// A value inside a list or a logic group: texts in double quotes with "\" and
// '"' escaped, so that ",", ".", ":", "(" and ")" in them are plain text.
QString quoted(const BackendValue &value)
{
    // Numbers and booleans go bare; dates and moments count as text and are quoted.
    if (!value.isText())
        return value.text();
    QString escaped = value.text();
    // Backslashes must be doubled before quotes are escaped. The other way round, the backslash
    // just put before a quote would itself be doubled and the quote would end the text early. In
    // this order a"b\c becomes "a\"b\\c".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Gives the operand of "in": the numbers 1 and 2 give (1,2), the texts a and b,c give ("a","b,c"),
// and no values give ().
QString listOf(const QList<BackendValue> &values)
{
    QStringList items;
    for (const BackendValue &value : values)
        items << quoted(value);
    return QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The select list without the white space between names (as the protocol's
// own clients send it); quoted names keep theirs.
QString cleanColumns(const QString &columns)
{
    // A quote character flips inQuotes and is itself kept, so user_id, "full name" becomes
    // user_id,"full name". A doubled quote inside a quoted name flips twice and leaves the state
    // as it was.
    QString cleaned;
    bool inQuotes = false;
    for (const QChar c : columns) {
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        if (c.isSpace() && !inQuotes)
            continue;
        cleaned += c;
    }
    // Input of nothing but white space ends up here too, since it was dropped above.
    if (cleaned.isEmpty())
        throw std::invalid_argument("an empty column list");
    return cleaned;
}

// Trims and checks the names one by one, so "a, b" becomes "a,b". An empty part, as in "a,,b",
// fails the identifier check; a caller that allows an empty list must therefore handle it before
// calling.
QString conflictColumns(const QString &columns)
{
    QStringList names;
    for (const QString &part : columns.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        requireIdentifier(name, "a conflict column");
        names << name;
    }
    return names.join(QLatin1Char(','));
}

QJsonValue parseJson(const QByteArray &body)
{
    // An empty body counts as null and not as an error, so a write that returns nothing can pass
    // through runRows() as zero rows.
    if (body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    // Wrapped, so that a bare number, text or null parses too.
    QJsonParseError error{};
    // The size check belongs to the wrapping: a body of 1,2 becomes the valid array [1,2], and
    // only its two elements show that the body was not one JSON value.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw BackendNetworkError(QStringLiteral("the backend's answer is not JSON"));
    return document.array().first();
}

// Whether a JSON array's text holds more than rows elements, told from the
// commas between its elements before anything is built: an answer of a
// million tiny rows costs no million objects to refuse. Text that is no
// array is left to the parser.
bool holdsMoreRowsThan(const QByteArray &body, qint64 rows)
{
    // Depth 1 is the inside of the outermost bracket, so commas within a row, at depth 2 or more,
    // are not counted.
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    bool anyElement = false;
    qint64 commas = 0;
    for (const char c : body) {
        // Brackets and commas inside a JSON text are content and must not move the counters. The
        // escaped flag makes the character after a backslash lose its meaning, so \" does not end
        // the text.
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        // Tells "[]" from an array with one element, as neither has a comma. The opening bracket
        // itself is seen at depth 0 and does not count.
        if (depth == 1 && c != ',' && c != ']' && c != ' ' && c != '\n' && c != '\r' && c != '\t')
            anyElement = true;
        switch (c) {
        case '"':
            inText = true;
            break;
        case '[':
        case '{':
            ++depth;
            break;
        case ']':
        case '}':
            --depth;
            break;
        case ',':
            // n commas separate n + 1 elements, so with rows = 2 the second comma already proves a
            // third row and the scan stops there.
            if (depth == 1 && ++commas >= rows)
                return true;
            break;
        default:
            break;
        }
    }
    // With rows at 1 or more the loop has already settled the matter, so this decides the case of
    // rows = 0: "[]" passes and "[{}]" is refused.
    return anyElement && commas + 1 > rows;
}

// Lets refusals decided on this side carry the code PGRST116 and a row count: runSingle() passes
// 0, runMaybeSingle() the number of rows it got.
BackendRequestError severalRows(qsizetype count)
{
    return BackendRequestError(QStringLiteral("JSON object requested, multiple (or no) rows returned"), 406,
                               QStringLiteral("PGRST116"),
                               QStringLiteral("The result contains %1 rows").arg(count));
}

} // namespace

BackendValue::BackendValue(const QDate &date) : m_text(date.toString(QStringLiteral("yyyy-MM-dd"))), m_isText(true) {}

// Marked as text because a moment holds ":" and ".", which must be quoted inside a list or a logic
// group.
BackendValue::BackendValue(const QDateTime &moment) : m_text(BackendClient::timestamp(moment)), m_isText(true) {}

// The other single-value conditions start from this one, so the column check here covers them as
// well. It leaves exactly one value in m_values, which render() relies on.
BackendFilter BackendFilter::eq(const QString &column, const BackendValue &value)
{
    BackendFilter filter;
    requireIdentifier(column, "a column");
    filter.m_column = column;
    filter.m_op = QStringLiteral("eq");
    filter.m_values = {value};
    return filter;
}

// The macro argument serves both as the method's name and, turned into a string, as the operator
// sent. A method added here must therefore be named exactly like the backend's operator.
#define MIQVERA_SIMPLE_FILTER(name)                                                                                    \
    BackendFilter BackendFilter::name(const QString &column, const BackendValue &value)                                \
    {                                                                                                                  \
        BackendFilter filter = eq(column, value);                                                                      \
        filter.m_op = QStringLiteral(#name);                                                                           \
        return filter;                                                                                                 \
    }
MIQVERA_SIMPLE_FILTER(neq)
MIQVERA_SIMPLE_FILTER(gt)
MIQVERA_SIMPLE_FILTER(gte)
MIQVERA_SIMPLE_FILTER(lt)
MIQVERA_SIMPLE_FILTER(lte)
MIQVERA_SIMPLE_FILTER(ilike)
#undef MIQVERA_SIMPLE_FILTER

BackendFilter BackendFilter::in(const QString &column, const QList<BackendValue> &values)
{
    // Unlike BackendQuery::in(), an empty list sets no "matches nothing" mark: it renders as
    // "in.()", and other conditions of the same group may still match.
    BackendFilter filter;
    requireIdentifier(column, "a column");
    filter.m_column = column;
    filter.m_op = QStringLiteral("in");
    filter.m_values = values;
    filter.m_list = true;
    return filter;
}

// Examples are age.gte.18, name.eq."a,b" and id.in.(1,2). The quotes keep a comma in a value from
// reading as the start of the next condition.
QString BackendFilter::render() const
{
    const QString operand = m_list ? listOf(m_values) : quoted(m_values.first());
    return m_column + QLatin1Char('.') + m_op + QLatin1Char('.') + operand;
}

BackendQuery::BackendQuery(BackendClient *client, QString table, Kind kind, GuestUse guest)
    : m_client(client), m_table(std::move(table)), m_kind(kind), m_guest(guest)
{
    // The name becomes part of the request path in call(), so it is checked before a query can
    // exist.
    requireIdentifier(m_table, "a table name");
}

// Filters are appended and not keyed by column, so gte 1 and lt 5 on one column both stay and
// together form an interval.
BackendQuery &BackendQuery::filter(const QString &column, const char *op, const BackendValue &value)
{
    requireIdentifier(column, "a column");
    // The whole rest of a top-level filter is its value, taken as it stands:
    // it is only percent-encoded (quotes here would become part of the value).
    m_filters.append({column, QString::fromLatin1(op) + QLatin1Char('.') + value.text()});
    return *this;
}

BackendQuery &BackendQuery::eq(const QString &column, const BackendValue &value) { return filter(column, "eq", value); }
BackendQuery &BackendQuery::neq(const QString &column, const BackendValue &value) { return filter(column, "neq", value); }
BackendQuery &BackendQuery::gt(const QString &column, const BackendValue &value) { return filter(column, "gt", value); }
BackendQuery &BackendQuery::gte(const QString &column, const BackendValue &value) { return filter(column, "gte", value); }
BackendQuery &BackendQuery::lt(const QString &column, const BackendValue &value) { return filter(column, "lt", value); }
BackendQuery &BackendQuery::lte(const QString &column, const BackendValue &value) { return filter(column, "lte", value); }

BackendQuery &BackendQuery::in(const QString &column, const QList<BackendValue> &values)
{
    requireIdentifier(column, "a column");
    // No later call clears this mark, so further filters cannot make the query match again. call()
    // copies it into the Call.
    if (values.isEmpty())
        m_matchesNothing = true;
    // List items are quoted even in a top-level filter, because here commas separate the values.
    m_filters.append({column, QStringLiteral("in.") + listOf(values)});
    return *this;
}

// Renders the group at once into a single "or" entry, such as (a.eq.1,b.in.(2,3)). A second call
// adds a second group beside the first, and both must then hold.
BackendQuery &BackendQuery::anyOf(const QList<BackendFilter> &filters)
{
    if (filters.isEmpty())
        throw std::invalid_argument("an empty any-of group");
    QStringList parts;
    for (const BackendFilter &f : filters)
        parts << f.render();
    m_filters.append({QStringLiteral("or"), QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')')});
    return *this;
}

// Appends one sort key, such as created.desc.nullslast. Earlier calls take precedence, later ones
// break ties.
BackendQuery &BackendQuery::order(const QString &column, SortOrder direction, NullsOrder nulls)
{
    requireIdentifier(column, "a column");
    m_order << column + (direction == SortOrder::Ascending ? QStringLiteral(".asc") : QStringLiteral(".desc"))
                   + (nulls == NullsOrder::Last ? QStringLiteral(".nullslast") : QStringLiteral(".nullsfirst"));
    return *this;
}

// Zero is allowed and differs from no limit, since m_limit is optional. The value is sent with the
// request and also checked against the answer by rows() and sizedRows(). A later limit() or
// range() replaces it.
BackendQuery &BackendQuery::limit(qint64 count)
{
    if (count < 0)
        throw std::invalid_argument("a negative limit");
    m_limit = count;
    return *this;
}

BackendQuery &BackendQuery::range(qint64 from, qint64 to)
{
    if (from < 0 || to < from)
        throw std::invalid_argument("a range must satisfy 0 <= from <= to");
    // Both ends are included, hence the + 1: range(10, 19) gives offset 10 and limit 10. A limit()
    // called afterwards changes the count but keeps the offset.
    m_offset = from;
    m_limit = to - from + 1;
    return *this;
}

BackendQuery &BackendQuery::maxAnswerBytes(qint64 bytes)
{
    // A negative size becomes 0, which still travels as a cap; without this call the Call carries
    // none.
    m_maxAnswerBytes = std::max<qint64>(0, bytes);
    return *this;
}

// On a write, m_returning makes call() add the "select" parameter and ask for the written rows. On
// a read it just replaces the columns chosen at the start.
BackendQuery &BackendQuery::select(const QString &columns)
{
    m_columns = cleanColumns(columns);
    m_returning = true;
    return *this;
}

// Translates the collected state into one self-contained Call without changing the query. Shape
// affects only the Accept header here; the run functions check the answer's form.
Call BackendQuery::call(Shape shape) const
{
    Call call;
    call.path = QStringLiteral("/rest/v1/") + m_table;
    call.matchesNothing = m_matchesNothing;
    call.asGuest = m_guest == GuestUse::ifHeld;
    call.maxResponseBytes = m_maxAnswerBytes;
    const bool isRead = m_kind == Kind::Select;
    if (isRead || m_returning)
        call.query.emplaceBack(QStringLiteral("select"), m_columns);
    call.query.append(m_filters);
    if (!m_order.isEmpty())
        call.query.emplaceBack(QStringLiteral("order"), m_order.join(QLatin1Char(',')));
    // Tests whether a limit was set, not its value, so a limit of 0 is sent too.
    if (m_limit)
        call.query.emplaceBack(QStringLiteral("limit"), QString::number(*m_limit));
    if (m_offset)
        call.query.emplaceBack(QStringLiteral("offset"), QString::number(*m_offset));

    // With the object type the backend itself refuses anything but exactly one row. MaybeSingle
    // asks for a plain array instead, so that no row is an ordinary empty answer and
    // runMaybeSingle() can count.
    call.headers.emplaceBack("Accept", shape == Shape::Single ? kObject : kJson);
    QByteArrayList prefer;
    switch (m_kind) {
    case Kind::Select:
        call.method = "GET";
        break;
    case Kind::Insert:
    case Kind::Upsert:
        call.method = "POST";
        if (m_kind == Kind::Upsert) {
            prefer << (m_resolution == DuplicateResolution::Merge ? "resolution=merge-duplicates"
                                                                  : "resolution=ignore-duplicates");
            // Without this parameter the backend resolves duplicates by the primary key.
            if (!m_onConflict.isEmpty())
                call.query.emplaceBack(QStringLiteral("on_conflict"), m_onConflict);
        }
        if (m_body.isArray()) {
            // The payload's columns are those of all its rows together; a row
            // without one of them sends null for it.
            QStringList columns;
            // The set makes the lookup cheap while the list fixes the order. Rows {"a":1} and
            // {"b":2} give columns=a,b.
            QSet<QString> seen;
            for (const QJsonValue &row : m_body.toArray()) {
                for (const QString &key : row.toObject().keys()) {
                    if (!seen.contains(key)) {
                        seen.insert(key);
                        columns << key;
                    }
                }
            }
            // An empty array, or rows without keys, must not send an empty column list.
            if (!columns.isEmpty())
                call.query.emplaceBack(QStringLiteral("columns"), columns.join(QLatin1Char(',')));
        }
        break;
    case Kind::Update:
        call.method = "PATCH";
        break;
    case Kind::Delete:
        call.method = "DELETE";
        break;
    }
    if (!isRead) {
        prefer << (m_returning ? "return=representation" : "return=minimal");
        // All preferences share one header, for example
        // resolution=merge-duplicates,return=minimal.
        call.headers.emplaceBack("Prefer", prefer.join(','));
    }
    if (m_kind == Kind::Insert || m_kind == Kind::Upsert || m_kind == Kind::Update) {
        call.headers.emplaceBack("Content-Type", kJson);
        // QJsonDocument takes an array or an object but no QJsonValue, so the two forms are told
        // apart here.
        call.body = m_body.isArray() ? QJsonDocument(m_body.toArray()).toJson(QJsonDocument::Compact)
                                     : QJsonDocument(m_body.toObject()).toJson(QJsonDocument::Compact);
    }
    return call;
}

QCoro::Task<QJsonArray> BackendQuery::rows() const
{
    // The query may be gone once the task suspends, so its members are read here, before the
    // co_await. Code after that point must not touch them.
    QCoro::Task<BackendRows> reading = runRows(m_client, call(Shape::Rows), m_limit);
    BackendRows answer = co_await std::move(reading);
    QJsonArray rows = std::move(answer.rows);
    co_return rows;
}

// This and the next two are plain functions, not coroutines: the Call is built before they return,
// and the static function behind them holds copies plus the client pointer, never this query.
QCoro::Task<BackendRows> BackendQuery::sizedRows() const { return runRows(m_client, call(Shape::Rows), m_limit); }
QCoro::Task<QJsonObject> BackendQuery::single() const { return runSingle(m_client, call(Shape::Single)); }
QCoro::Task<std::optional<QJsonObject>> BackendQuery::maybeSingle() const
{
    return runMaybeSingle(m_client, call(Shape::MaybeSingle));
}
QCoro::Task<> BackendQuery::execute() const { return runExecute(m_client, call(Shape::Nothing)); }

// Tasks are named locals: GCC 12 mishandles non-trivial temporaries inside a
// co_await expression.
QCoro::Task<BackendRows> BackendQuery::runRows(BackendClient *client, Call call, std::optional<qint64> maxRows)
{
    QCoro::Task<Reply> sending = client->send(std::move(call));
    const Reply reply = co_await sending;
    BackendRows answer;
    // Measured on the raw body, before parsing, so it is the size of the JSON text and not of the
    // rows built from it.
    answer.answerBytes = reply.body.size();
    // Must come before parseJson(), which would build every row first.
    if (maxRows && holdsMoreRowsThan(reply.body, *maxRows))
        throw BackendNetworkError(QStringLiteral("the backend answered more rows than were asked for"));
    const QJsonValue value = parseJson(reply.body);
    // An empty body or a JSON null means zero rows; answerBytes stays filled in.
    if (value.isNull())
        co_return answer;
    if (!value.isArray())
        throw BackendNetworkError(QStringLiteral("the backend answered something other than rows"));
    answer.rows = value.toArray();
    co_return answer;
}

QCoro::Task<QJsonObject> BackendQuery::runSingle(BackendClient *client, Call call)
{
    // Read before the Call is moved into send(), as it is not to be used afterwards.
    const bool none = call.matchesNothing;
    QCoro::Task<Reply> sending = client->send(std::move(call));
    const Reply reply = co_await sending;
    // An empty "in" list means no row, which for single() is a failure; throwing here keeps the
    // reply from being parsed as a row.
    if (none)
        throw severalRows(0);
    const QJsonValue value = parseJson(reply.body);
    if (!value.isObject())
        throw BackendNetworkError(QStringLiteral("the backend answered something other than one row"));
    co_return value.toObject();
}

QCoro::Task<std::optional<QJsonObject>> BackendQuery::runMaybeSingle(BackendClient *client, Call call)
{
    // No row limit is passed on, even if the query has one. Otherwise several rows could fail in
    // runRows() as a BackendNetworkError before the count below reports them as a
    // BackendRequestError.
    QCoro::Task<BackendRows> reading = runRows(client, std::move(call), std::nullopt);
    const BackendRows answer = co_await reading;
    const QJsonArray &rows = answer.rows;
    if (rows.isEmpty())
        co_return std::nullopt;
    if (rows.size() > 1)
        throw severalRows(rows.size());
    if (!rows.first().isObject())
        throw BackendNetworkError(QStringLiteral("the backend answered something other than one row"));
    co_return rows.first().toObject();
}

// Awaits the reply so that a failure thrown by send() reaches the caller. The body is never
// parsed, so its form cannot fail a write.
QCoro::Task<> BackendQuery::runExecute(BackendClient *client, Call call)
{
    QCoro::Task<Reply> sending = client->send(std::move(call));
    co_await sending;
}

// The name is not checked here; that happens in the BackendQuery constructor, when a request is
// started.
BackendTable::BackendTable(BackendClient *client, QString name, GuestUse guest)
    : m_client(client), m_name(std::move(name)), m_guest(guest)
{
}

BackendQuery BackendTable::select(const QString &columns) const
{
    BackendQuery query(m_client, m_name, BackendQuery::Kind::Select, m_guest);
    // Set directly and not through BackendQuery::select(), which would also set m_returning, a
    // mark meant for writes.
    query.m_columns = cleanColumns(columns);
    return query;
}

BackendQuery BackendTable::insert(const QJsonValue &rows) const
{
    // Refuses a bare value or null here, because call() would turn it into an empty object.
    if (!rows.isObject() && !rows.isArray())
        throw std::invalid_argument("an insert takes an object or an array of objects");
    BackendQuery query(m_client, m_name, BackendQuery::Kind::Insert, m_guest);
    query.m_body = rows;
    return query;
}

BackendQuery BackendTable::upsert(const QJsonValue &rows, const QString &onConflict,
                                  DuplicateResolution resolution) const
{
    if (!rows.isObject() && !rows.isArray())
        throw std::invalid_argument("an upsert takes an object or an array of objects");
    BackendQuery query(m_client, m_name, BackendQuery::Kind::Upsert, m_guest);
    query.m_body = rows;
    // Blank input is caught first, as conflictColumns() would throw on it; call() then leaves out
    // "on_conflict".
    query.m_onConflict = onConflict.trimmed().isEmpty() ? QString() : conflictColumns(onConflict);
    query.m_resolution = resolution;
    return query;
}

// The values become the body and the rows are chosen by filters added afterwards, so those must be
// chained on before the query is run.
BackendQuery BackendTable::update(const QJsonObject &values) const
{
    BackendQuery query(m_client, m_name, BackendQuery::Kind::Update, m_guest);
    query.m_body = values;
    return query;
}

// Carries no body; the filters alone choose the rows. None is demanded here, so a caller must add
// them before running, or the request goes out without any condition.
BackendQuery BackendTable::remove() const { return BackendQuery(m_client, m_name, BackendQuery::Kind::Delete, m_guest); }
