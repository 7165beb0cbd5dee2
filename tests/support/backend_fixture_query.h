/*
 * Reads PostgREST filter text into conditions and logic trees, and declares the functions that
 * match, sort and project JSON rows by them. Parser is a cursor over one text: its reading methods
 * start at m_pos and leave it just after what they consumed, so they must be called in the order
 * of the grammar. tree() calls itself for nested groups and operation() for leaves. A reading that
 * cannot go on calls fail(), which leaves through refuse() and does not return, so callers get a
 * complete result or none.
 */
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

#include "backend_fixture.h"

// The part of PostgREST's request language the fixture answers: query
// strings, filters and their "or"/"and" groups, ordering, the rest of a
// table request (select, limit, offset, columns, on_conflict), the Prefer
// header, and PostgREST's error bodies.
namespace fixture_query {

using Answer = BackendFixture::Answer;

QByteArray serialize(const QJsonValue &value);
Answer json(int status, const QJsonValue &value);
// PostgREST's error body.
Answer pgError(int status, const QString &code, const QString &message, const QString &details = {});

// A request the fixture refuses; turned into its answer at the top.
struct Refused {
    Answer answer;
};

// The parser relies on this not coming back: after fail(), identifier() would otherwise go on to
// return an empty name, and operation() a condition without an operator.
[[noreturn]] void refuse(int status, const QString &code, const QString &message, const QString &details = {});

// A list of pairs can hold a name twice, as in "id=gte.1&id=lte.5", where a map would keep one
// bound.
QList<std::pair<QString, QString>> parseQuery(const QByteArray &rawQuery);
// A procedure call's named arguments: its body's JSON object, none for an
// empty body; any other body is refused as PostgREST refuses it.
QJsonObject rpcArguments(const QByteArray &body);

// ---- filters -------------------------------------------------------------

struct Condition {
    QString column;
    bool negated = false;
    // operation() also stores ilike and like here, and records a "not." prefix in negated instead.
    QString op; // eq neq gt gte lt lte in is
    QString value;
    // Filled for "in" alone; the other operators use value.
    QStringList list;
};

// A node is either a leaf, with condition set and no children, or a group, where isAnd says how
// the children are joined. For a leaf that tree() builds, a "not." is kept in the condition's
// negated, and the leaf's own negated stays false.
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
    // The null character given at the end of the text matches none of the characters the parser
    // asks for, so take() fails there without a bounds check of its own.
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
        // The message quotes the whole text, not just the unread part; what was expected goes into
        // the details.
        refuse(400, QStringLiteral("PGRST100"), QStringLiteral("\"failed to parse filter (%1)\"").arg(m_text), what);
    }
    // Used outside groups, where commas and parentheses belong to the value: "eq.a,b)" gives
    // "a,b)".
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
        // Kept so that a failed quoted reading can start over as raw text: "a,b" followed by ")"
        // gives a,b without its quotes, while "a"b followed by ")" comes back whole, quotes
        // included.
        const qsizetype start = m_pos;
        if (take(QLatin1Char('"'))) {
            QString value;
            bool closed = false;
            while (!atEnd()) {
                const QChar c = m_text.at(m_pos++);
                if (c == QLatin1Char('\\')) {
                    // A backslash with nothing after it leaves closed false, so the element is
                    // read again as raw text.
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
        // Checked before the loop because listElement() would read "()" as one empty string.
        if (take(QLatin1Char(')')))
            return values; // an empty list
        do {
            // Blanks are not skipped after a comma: "(a, b)" gives "a" and " b".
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
        // "not.gte.5" gives negated true, op "gte" and value "5". A single "not." is taken, so
        // "not.not.eq.1" is refused as an unknown operator.
        if (takeWord(QStringLiteral("not.")))
            condition.negated = true;
        static const QStringList ops{QStringLiteral("eq"),  QStringLiteral("neq"), QStringLiteral("gte"),
                                     QStringLiteral("gt"),  QStringLiteral("lte"), QStringLiteral("lt"),
                                     QStringLiteral("in"),  QStringLiteral("is"),  QStringLiteral("ilike"),
                                     QStringLiteral("like")};
        for (const QString &op : ops) {
            // The dot is part of the match, so "gt" cannot match the start of "gte.5", whatever
            // the order of the list.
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
            // Stored in lower case, so "is.NULL" and "is.null" give the same condition.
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
        // "or(a.eq.1,not.and(b.is.null,c.in.(2,3)))" gives an "or" node with two children: the
        // leaf a eq 1, and a negated "and" node with the leaves b is null and c in [2, 3].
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
        // At least one item is needed: "and()" gets as far as identifier() and is refused with
        // "expecting a column name".
        do {
            skipBlanks();
            const qsizetype start = m_pos;
            bool nested = false;
            // The parenthesis is part of each head, so "order_id.eq.1" is read as a column
            // although it starts with "or".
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
                // inGroup is true so that the value stops at the comma or parenthesis this loop
                // looks for next.
                leaf.condition = operation(column, true);
                node.children << leaf;
            }
            skipBlanks();
        } while (take(QLatin1Char(',')));
        if (!take(QLatin1Char(')')))
            fail(QStringLiteral("expecting \")\""));
        // Text after the closing parenthesis is left unread; atEnd() tells the caller whether
        // there is some.
        return node;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

bool matches(const Condition &condition, const QJsonObject &row);
bool matches(const LogicTree &tree, const QJsonObject &row);
void collectColumns(const LogicTree &tree, QStringList &columns);

// ---- ordering ------------------------------------------------------------

struct OrderTerm {
    QString column;
    bool descending = false;
    // Independent of descending: PostgreSQL puts nulls first by default in a descending order, but
    // setting descending does not change this flag, so whoever fills a term must set both.
    bool nullsFirst = false;
};

QList<OrderTerm> parseOrder(const QString &text);
int compareValues(const QJsonValue &a, const QJsonValue &b);

// ---- the rest of a table request ----------------------------------------

struct TableRequest {
    QString select = QStringLiteral("*");
    QList<Condition> conditions;
    QList<LogicTree> trees;
    QList<OrderTerm> order;
    // Optional, so that a limit of 0 stays distinct from no limit.
    std::optional<qint64> limit;
    qint64 offset = 0;
    std::optional<QStringList> columns;
    std::optional<QStringList> onConflict;
};

QStringList nameList(const QString &text);
TableRequest parseTableRequest(const QByteArray &rawQuery);
QJsonObject project(const QJsonObject &row, const QString &select);

struct Prefer {
    bool representation = false;
    std::optional<bool> merge; // set for an upsert: true merge, false ignore
};

Prefer parsePrefer(const QByteArray &header);

} // namespace fixture_query
