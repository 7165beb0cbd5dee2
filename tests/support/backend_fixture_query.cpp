/*
 * Turns the text of PostgREST-style requests into plain structures, and applies filters, ordering
 * and column selection to JSON rows in memory. parseTableRequest decodes the query string and
 * passes each piece on to Parser, parseOrder or nameList; matches, compareValues and project then
 * work on rows with the results. Comparisons follow the type of the stored value, with the
 * filter's text converted to fit it. Bad input leaves through refuse, which throws a Refused
 * holding a finished Answer, so whoever handles the request must catch it.
 */
#include "backend_fixture_query.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace fixture_query {

namespace {

// The order matters: an encoded plus is decoded only after literal ones became spaces, so a+b%2Bc
// reads as "a b+c".
QString decodeComponent(QByteArray raw)
{
    // As PostgREST reads a query: "+" is a space, then percent-decoding.
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

// Demanding a T keeps plain dates and numbers out, which are then compared as text. Text that has
// a T but is no timestamp fails both parses and also yields nothing.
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
    // Numeric comparison puts 9 below "10", which comparing as text would reverse. Text that is no
    // number is refused; refuse throws, so the failed conversion is not used.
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
        // False sorts before true.
        return cell.toBool() == flag ? 0 : (cell.toBool() ? 1 : -1);
    }
    const QString stored = cell.isString() ? cell.toString() : serialize(cell);
    const auto a = moment(stored);
    const auto b = moment(text);
    // Two timestamps compare as instants, so 2024-01-01T12:00:00Z equals 2024-01-01T13:00:00+01:00
    // though the texts differ. If either side is no timestamp, both are compared as text.
    if (a && b)
        return *a < *b ? -1 : *a > *b ? 1 : 0;
    const int c = stored.compare(text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Gives each kind of value its own band, so that a column of mixed types still sorts consistently.
// Nulls, arrays and objects share the last one.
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

} // namespace

QByteArray serialize(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only an object or an array, so a scalar is wrapped and the brackets are
    // cut off again: 5 becomes [5], then 5.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

Answer json(int status, const QJsonValue &value) { return Answer{status, serialize(value), "application/json"}; }

// PostgREST's error body.
Answer pgError(int status, const QString &code, const QString &message, const QString &details)
{
    // All four keys are present in each error; details without text and the hint are null.
    return json(status, QJsonObject{{"code", code},
                                    {"message", message},
                                    {"details", details.isEmpty() ? QJsonValue() : QJsonValue(details)},
                                    {"hint", QJsonValue()}});
}

// Never returns. Callers rely on this and carry on after the call as if the input had been good.
void refuse(int status, const QString &code, const QString &message, const QString &details)
{
    throw Refused{pgError(status, code, message, details)};
}

// Splitting happens before decoding, so an encoded & or = inside a value does not break it. The
// result is a list, because a column may be filtered twice, as in id=gte.1&id=lt.5.
QList<std::pair<QString, QString>> parseQuery(const QByteArray &rawQuery)
{
    QList<std::pair<QString, QString>> pairs;
    if (rawQuery.isEmpty())
        return pairs;
    for (const QByteArray &part : rawQuery.split('&')) {
        if (part.isEmpty())
            continue;
        // Only the first = separates: a=b=c gives the key a and the value b=c.
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            pairs.append({decodeComponent(part), QString()});
        else
            pairs.append({decodeComponent(part.left(eq)), decodeComponent(part.mid(eq + 1))});
    }
    return pairs;
}

// An empty body means a call without arguments; anything else has to be a JSON object.
QJsonObject rpcArguments(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        refuse(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    return document.object();
}

// ---- filters -------------------------------------------------------------

bool matches(const Condition &condition, const QJsonObject &row)
{
    // A column the row lacks counts as null.
    const QJsonValue cell = row.value(condition.column);
    const bool isNull = cell.isNull() || cell.isUndefined();
    bool result = false;
    // "is" is settled before the null check because it has a definite answer for null: is.true on
    // a null cell is false, and its negation is true.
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
        // Characters are escaped one by one, so only the wildcards stay special: a.b* becomes
        // a\.b.* and does not match "axb".
        for (const QChar c : condition.value) {
            if (c == QLatin1Char('*') || c == QLatin1Char('%'))
                pattern += QStringLiteral(".*");
            else if (c == QLatin1Char('_'))
                pattern += QLatin1Char('.');
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        // Anchoring makes the pattern cover the whole text, as SQL's like does, and the dot option
        // lets a wildcard run across line breaks.
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                    (condition.op == QLatin1String("ilike") ? QRegularExpression::CaseInsensitiveOption
                                                                           : QRegularExpression::NoPatternOption)
                                        | QRegularExpression::DotMatchesEverythingOption);
        const QString stored = cell.isString() ? cell.toString() : serialize(cell);
        result = re.match(stored).hasMatch();
    } else if (condition.op == QLatin1String("in")) {
        // The loop goes on after a hit, so a bad item is refused even when an earlier one matched:
        // in.(1,x) on a numeric cell of 1 still gives 400. An empty list matches nothing.
        for (const QString &item : condition.list) {
            if (compareWithText(cell, item, condition.column) == 0)
                result = true;
        }
    } else {
        const int c = compareWithText(cell, condition.value, condition.column);
        const QString &op = condition.op;
        // The last branch is lte; an operator not named before it would land there too.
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
        // Both searches stop at the first child that decides, so a later child with unusable text
        // may go unnoticed for some rows. An empty "and" group is true, an empty "or" group false.
        result = std::all_of(tree.children.begin(), tree.children.end(),
                             [&row](const LogicTree &child) { return matches(child, row); });
    } else {
        result = std::any_of(tree.children.begin(), tree.children.end(),
                             [&row](const LogicTree &child) { return matches(child, row); });
    }
    return tree.negated ? !result : result;
}

// Columns are added in reading order and repeated names are kept.
void collectColumns(const LogicTree &tree, QStringList &columns)
{
    if (tree.condition)
        columns << tree.condition->column;
    for (const LogicTree &child : tree.children)
        collectColumns(child, columns);
}

// ---- ordering ------------------------------------------------------------

QList<OrderTerm> parseOrder(const QString &text)
{
    QList<OrderTerm> terms;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QStringList pieces = part.trimmed().split(QLatin1Char('.'));
        OrderTerm term;
        term.column = pieces.value(0);
        // Tracked separately because the default depends on the final direction, known only once
        // all pieces are read: due.desc ends with nulls first, while due.nullslast.desc keeps them
        // last.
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

// Only the sign of the result has meaning. Nulls get no special place beyond their rank, so
// OrderTerm::nullsFirst has to be applied by the caller.
int compareValues(const QJsonValue &a, const QJsonValue &b)
{
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    // The ranks are equal from here on, so testing a's type is enough for both.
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

QStringList nameList(const QString &text)
{
    QStringList names;
    for (QString name : text.split(QLatin1Char(','))) {
        name = name.trimmed();
        // The length check keeps a lone quote, which both starts and ends the text, from being
        // stripped. Empty names are dropped, so a trailing comma does no harm.
        if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// A key that is not reserved is taken as a column name with a filter. Filters and groups
// accumulate, whereas a repeated select, order or limit replaces the earlier one.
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
            // A failed conversion gives 0, so only ok tells "abc" from a real limit of 0.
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
            // Key and value are joined again because the operator is part of the group's text:
            // or=(a.eq.1,b.eq.2) is parsed as or(a.eq.1,b.eq.2).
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

// A requested column that the row lacks appears as null. An empty select gives an empty object
// here, whereas columnList reads it as *.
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

// Unknown preferences are ignored. With no resolution given, merge stays untouched, which the
// insert code tells apart from false; if both are given, the last one counts.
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

} // namespace fixture_query
