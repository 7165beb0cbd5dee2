/*
 * Translates PostgREST-style table and function requests into SQL and runs them on a PostgreSQL
 * connection under the caller's role. The connection has to be handed over through
 * answerFromDatabase first. A table request is parsed, built into one statement whose parameters
 * SqlFilter collects, and wrapped so that the server itself produces the JSON text. Table and
 * function requests both end in runAsCaller, which holds the transaction, the role switch and the
 * mapping of SQL errors to HTTP statuses. Requests that cannot be turned into SQL leave through
 * refuse, which throws.
 */
#include "backend_fixture.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

#include "backend_fixture_query.h"
#include "throwaway_postgres.h"

using namespace fixture_query;

// ---- answers from a PostgreSQL database, as PostgREST would give them ----

namespace {

// Doubles embedded quotes, so a"b becomes "a""b". Quoting also stops PostgreSQL from folding the
// name to lower case.
QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A PostgreSQL array literal of texts, for "in" filters.
QString arrayLiteral(const QStringList &values)
{
    QStringList items;
    for (QString value : values) {
        // Backslashes are doubled before quotes are escaped; the other way round, the backslash
        // added for a quote would be doubled too. Each item is quoted, so a,b stays one element
        // and the word NULL stays text.
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        items << QLatin1Char('"') + value + QLatin1Char('"');
    }
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Filters as SQL with numbered parameters, each parameter taking its type
// from the column it is compared with.
class SqlFilter {
public:
    // Position gives the number: the first entry is $1, the second $2. An empty optional stands
    // for SQL null. One SqlFilter serves one statement, so that SET, VALUES and WHERE parts share
    // a single numbering.
    QList<std::optional<QString>> parameters;

    QString condition(const Condition &c)
    {
        const QString column = quoted(c.column);
        QString sql;
        if (c.op == QLatin1String("is")) {
            sql = column + QStringLiteral(" is ") + c.value;
        } else if (c.op == QLatin1String("in")) {
            // The whole list travels as one array parameter. An empty list becomes {} and matches
            // no row, where "in ()" would be a syntax error.
            sql = column + QStringLiteral(" = any(") + parameter(arrayLiteral(c.list)) + QLatin1Char(')');
        } else if (c.op == QLatin1String("like") || c.op == QLatin1String("ilike")) {
            // The cast lets patterns work on columns that are not text. The protocol's * turns
            // into %, so ab* is sent as ab%, while % and _ in the value keep their SQL meaning.
            sql = column + QStringLiteral("::text ") + c.op + QLatin1Char(' ')
                  + parameter(QString(c.value).replace(QLatin1Char('*'), QLatin1Char('%')));
        } else {
            static const QHash<QString, QString> symbols{{"eq", "="},  {"neq", "<>"}, {"gt", ">"},
                                                         {"gte", ">="}, {"lt", "<"},   {"lte", "<="}};
            sql = column + QLatin1Char(' ') + symbols.value(c.op) + QLatin1Char(' ') + parameter(c.value);
        }
        // For a null cell a comparison is null, and "not" of it is still null, so the row stays
        // out, as matches does for rows held in memory.
        return c.negated ? QStringLiteral("not (") + sql + QLatin1Char(')') : sql;
    }

    // Brackets around each group keep "and" from binding across an "or". For example,
    // or(a.eq.1,and(b.eq.2,c.eq.3)) gives ("a" = $1 or ("b" = $2 and "c" = $3)).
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

    // The result starts with its own space or is empty, so it can be appended to a statement
    // directly. Without filters an update or delete covers the whole table, as far as the caller's
    // role allows.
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

// An empty select means all columns, and a * anywhere in the list overrides the names beside it.
// The result serves both select and returning.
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
    // The same state gives 401 to a signed-out caller, who may get further by signing in, and 403
    // to one who already has.
    if (state == QLatin1String("42501"))
        return signedIn ? 403 : 401;
    if (state == QLatin1String("23505") || state == QLatin1String("23503"))
        return 409;
    if (state == QLatin1String("42P01") || state == QLatin1String("42883"))
        return 404;
    return 400;
}

// Strings go out bare, since serialize would put JSON quotes around them; numbers, arrays and
// objects go out as JSON text. A null would turn into the word null, so callers deal with null
// before coming here.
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
    // Only the address is kept, so the connection must outlive the fixture's use of it.
    m_database = &database;
    m_databaseTables = std::move(tables);
    m_databaseProcedures = std::move(procedures);
}

void BackendFixture::answerFromDatabase(SqlConnection &database)
{
    // The names are read once, at this call; tables or functions created later are not in the
    // lists.
    const auto names = [&database](const char *sql) {
        QStringList found;
        for (const auto &row : database.exec(sql).rows)
            found << QString::fromStdString(row[0].value_or(std::string()));
        return found;
    };
    answerFromDatabase(database, names("select tablename from pg_tables where schemaname = 'public'"),
                       names("select proname from pg_proc where pronamespace = 'public'::regnamespace"));
}

// Runs one statement in a transaction of its own. Claims and role are set for that transaction
// only, so they vanish at commit or rollback and the shared connection is back to its own role for
// the next request.
Answer BackendFixture::runAsCaller(const FixtureRequest &request, const QString &sql,
                                   const QList<std::optional<QString>> &parameters, int status)
{
    SqlConnection &db = *m_database;
    const bool signedIn = request.caller.isSignedIn();
    QJsonObject claims{{"role", signedIn ? "authenticated" : "anon"}};
    if (signedIn) {
        claims.insert(QStringLiteral("sub"), request.caller.userId);
        claims.insert(QStringLiteral("is_anonymous"), request.caller.isAnonymous);
    }
    db.must("begin");
    // The final true makes the setting local to the transaction, which is why "begin" has to come
    // first.
    db.exec("select set_config('request.jwt.claims', $1, true)", {serialize(claims).toStdString()});
    db.must(signedIn ? "set local role authenticated" : "set local role anon");
    std::vector<std::optional<std::string>> values;
    for (const auto &parameter : parameters)
        values.push_back(parameter ? std::optional<std::string>(parameter->toStdString()) : std::nullopt);
    const SqlOutcome outcome = db.exec(sql.toStdString(), values);
    if (!outcome.ok()) {
        // After a failed statement PostgreSQL accepts nothing more in the transaction until it is
        // rolled back, so this must happen before the connection is used again.
        db.must("rollback");
        return pgError(statusOf(QString::fromStdString(outcome.sqlState), signedIn),
                       QString::fromStdString(outcome.sqlState), QString::fromStdString(outcome.message));
    }
    // Read before the commit, because a value set locally by the statement ends with the
    // transaction. The true argument gives null instead of an error when the setting was never
    // made.
    const std::string statusSetting = db.exec("select current_setting('response.status', true)").value();
    db.must("commit");
    // A status chosen in SQL replaces the one passed in: a function that sets response.status to
    // 201 turns the default 200 into 201.
    if (!statusSetting.empty())
        status = std::stoi(statusSetting);
    return Answer{status, QByteArray::fromStdString(outcome.value()), "application/json"};
}

Answer BackendFixture::answerTableFromDatabase(const FixtureRequest &request, const QString &tableName)
{
    // Parsing can throw, so a malformed query is refused before any SQL is run.
    const TableRequest query = parseTableRequest(request.rawQuery);
    const QString table = QStringLiteral("public.") + quoted(tableName);
    const Prefer prefer = parsePrefer(request.header("prefer"));
    const bool wantsObject = request.header("accept").contains("application/vnd.pgrst.object+json");
    SqlFilter filter;
    QString statement;
    bool representation = prefer.representation;
    int status = 200;

    if (request.method == "GET") {
        // A read needs its rows as the body whatever the Prefer header says.
        representation = true;
        statement = QStringLiteral("select ") + columnList(query.select) + QStringLiteral(" from ") + table
                    + filter.where(query);
        QStringList order;
        // Null placement is spelled out for both directions, as parseOrder has already settled it
        // for each term.
        for (const OrderTerm &term : query.order)
            order << quoted(term.column) + (term.descending ? QStringLiteral(" desc") : QStringLiteral(" asc"))
                         + (term.nullsFirst ? QStringLiteral(" nulls first") : QStringLiteral(" nulls last"));
        if (!order.isEmpty())
            statement += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
        // A limit of 0 is still sent, because the optional is set; an offset of 0 is left out,
        // since it changes nothing.
        if (query.limit)
            statement += QStringLiteral(" limit ") + QString::number(*query.limit);
        if (query.offset)
            statement += QStringLiteral(" offset ") + QString::number(query.offset);
    } else if (request.method == "POST") {
        status = 201;
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        // A lone object becomes an array of one, so both shapes take the same insert. The check
        // that follows looks at the document, because for invalid JSON the payload would already
        // hold an empty object.
        QJsonArray payload = document.isArray() ? document.array() : QJsonArray{document.object()};
        if (!document.isArray() && !document.isObject())
            refuse(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
        // Without a columns parameter the first object's keys decide for all rows:
        // [{"id":1},{"id":2,"n":3}] inserts only id.
        QStringList columns = query.columns ? *query.columns : payload.first().toObject().keys();
        QStringList names;
        for (const QString &column : columns)
            names << quoted(column);
        const QString list = names.join(QStringLiteral(", "));
        // json_populate_recordset converts the JSON to the table's own column types. A listed
        // column that an object lacks becomes null, not the column's default.
        statement = QStringLiteral("insert into ") + table + QStringLiteral(" (") + list + QStringLiteral(") select ")
                    + list + QStringLiteral(" from json_populate_recordset(null::") + table + QStringLiteral(", ")
                    + filter.parameter(QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)))
                    + QStringLiteral("::json)");
        // Three cases: unset leaves a plain insert, where a duplicate is an error; true updates
        // the existing row; false skips the new one. The conflict target is id unless on_conflict
        // names others.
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
        // Null is written into the text, since textOf would make it a string. These parameters are
        // numbered before those of the filter: {"n":5} with id=eq.7 gives set "n" = $1 where "id"
        // = $2.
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
    // A "with" query lets the rows of "returning" feed json_agg just as a select does. json_agg
    // over no rows is null, hence the fallback to an empty array.
    const QString sql = representation ? QStringLiteral("with answer as (") + statement
                                             + QStringLiteral(") select coalesce(json_agg(answer), '[]')::text "
                                                              "from answer")
                                       : statement;
    Answer answer = runAsCaller(request, sql, filter.parameters, status);
    // Error bodies pass through untouched; they are not row arrays.
    if (answer.status >= 300)
        return answer;
    const QJsonArray rows = QJsonDocument::fromJson(answer.body).array();
    if (wantsObject && rows.size() != 1)
        refuse(406, QStringLiteral("PGRST116"), QStringLiteral("JSON object requested, multiple (or no) rows returned"),
               QStringLiteral("The result contains %1 rows").arg(rows.size()));
    // Without a body, 200 becomes 204, while an insert keeps its 201.
    if (!representation)
        return Answer{status == 200 ? 204 : status, QByteArray(), "application/json"};
    return wantsObject ? json(status, rows.first()) : answer;
}

Answer BackendFixture::answerRpcFromDatabase(const FixtureRequest &request, const QString &name)
{
    const QJsonObject arguments = rpcArguments(request.body);
    SqlFilter filter;
    QStringList named;
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        const std::optional<QString> value =
            it.value().isNull() ? std::nullopt : std::optional<QString>(textOf(it.value()));
        // Passing arguments by name frees them from the declared order and lets omitted ones use
        // their defaults: {"a":1} becomes "a" => $1.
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
    // "t" is PostgreSQL's text form of true. The set test comes before the type tests because a
    // function returning a set of json also reports json as its type.
    if (found.rows[0][1] == std::optional<std::string>("t"))
        sql = QStringLiteral("select coalesce(json_agg(answer), '[]')::text from (select * from ") + call
              + QStringLiteral(") as answer");
    else if (returns == "void")
        sql = QStringLiteral("select 'null' from ") + call + QStringLiteral(" as called");
    else if (returns == "json")
        sql = QStringLiteral("select coalesce(") + call + QStringLiteral("::text, 'null')");
    return runAsCaller(request, sql, filter.parameters, 200);
}
