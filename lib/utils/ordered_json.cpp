/*
 * Turns variant trees into compact JSON text and back, walking each OrderedVariantMap in its own
 * order. Writing goes through writeValue, writeMap and writeString, which append to one output
 * string and call each other for nested values. Reading goes through a Reader that moves one
 * position forward over the text by recursive descent; a method that fails returns nothing and the
 * failure passes straight up, so no partial result gets out. Text and Qt's JSON objects share the
 * same number helpers, so a whole number that fits an int arrives as an int from either source.
 */
#include "utils/ordered_json.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVariantList>
#include <QVariantMap>

#include <climits>
#include <cmath>

namespace {

// Objects and arrays nest at most this deep, as in the message codec: a cached
// text is read recursively, and a damaged or hostile one must not exhaust the
// stack. Nothing the app writes comes near it.
constexpr int kMaxNesting = 64;

// Picks the narrowest type used here: 5 becomes an int, while 3000000000 is past INT_MAX and stays
// a qint64.
QVariant numberFromInteger(qint64 number)
{
    if (number >= INT_MIN && number <= INT_MAX)
        return int(number);
    return number;
}

QVariant numberFromDouble(double number)
{
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. So 2.0 becomes the int 2, while 2.5 and 1e10 stay doubles.
    if (std::isfinite(number) && number == std::trunc(number) && number >= INT_MIN && number <= INT_MAX)
        return int(number);
    return number;
}

// ---- writing ----------------------------------------------------------------

void writeString(QString &out, const QString &text)
{
    out += QLatin1Char('"');
    // Runs that need no escape go in whole: long records are mostly such runs.
    qsizetype runStart = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // Flushes the plain run before the character to escape. For a"b the quote at index 1 first
        // sends out "a", runStart moves to 2, and the "b" goes out after the loop.
        out += QStringView(text).sliced(runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default: out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
        }
    }
    // The tail after the last escape, or the whole text when there was none. It may be empty, as
    // runStart can equal size.
    out += QStringView(text).sliced(runStart);
    out += QLatin1Char('"');
}

void writeValue(QString &out, const QVariant &value);

void writeMap(QString &out, const OrderedVariantMap &map)
{
    out += QLatin1Char('{');
    bool first = true;
    for (const auto &[key, value] : map) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        writeString(out, key);
        out += QLatin1Char(':');
        writeValue(out, value);
    }
    out += QLatin1Char('}');
}

// Dispatches on the exact stored type instead of asking what the variant can convert to, since a
// string such as "12" also converts to a number and would lose its quotes.
void writeValue(QString &out, const QVariant &value)
{
    switch (value.metaType().id()) {
    // An invalid variant and a held nullptr both become null, so the two cannot be told apart
    // after a round trip.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        out += QLatin1String("null");
        return;
    case QMetaType::Bool:
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out += QString::number(value.toLongLong());
        return;
    // Kept apart from the signed types because values above the qint64 maximum would turn negative
    // through toLongLong.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        out += QString::number(value.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // JSON has no infinity or NaN, so those go out as null. The shortest form that reads back
        // to the same double is used otherwise.
        out += std::isfinite(number) ? QString::number(number, 'g', QLocale::FloatingPointShortest)
                                     : QStringLiteral("null");
        return;
    }
    case QMetaType::QString:
        writeString(out, value.toString());
        return;
    case QMetaType::QVariantMap: {
        // A QVariantMap holds its keys sorted, so this copy is in key order and not in the order
        // of insertion.
        OrderedVariantMap ordered;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            ordered.insert(it.key(), it.value());
        writeMap(out, ordered);
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        out += QLatin1Char('[');
        bool first = true;
        for (const QVariant &item : value.toList()) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            writeValue(out, item);
        }
        out += QLatin1Char(']');
        return;
    }
    default:
        break;
    }
    // This type's id is assigned at run time, so it cannot be a case label above.
    if (value.metaType() == QMetaType::fromType<OrderedVariantMap>()) {
        writeMap(out, value.value<OrderedVariantMap>());
        return;
    }
    // Anything else is written as its string conversion and therefore reads back as a plain
    // string.
    writeString(out, value.toString());
}

// ---- reading ----------------------------------------------------------------

class Reader {
public:
    // The text is only viewed, so it must outlive the reader. One reader serves one document, as
    // the position is never rewound.
    explicit Reader(QStringView text) : m_text(text) {}

    std::optional<OrderedVariantMap> document()
    {
        skipSpace();
        // Only an object may start here, which is what makes the conversion to OrderedVariantMap
        // below certain to find one.
        if (peek() != u'{')
            return std::nullopt;
        auto value = readValue();
        skipSpace();
        // Text left over after the value fails the whole document: {} followed by x is refused,
        // while trailing spaces and newlines are fine.
        if (!value || m_pos != m_text.size())
            return std::nullopt;
        return value->value<OrderedVariantMap>();
    }

    // Like document, but the top level may be any JSON value, a bare number or null included. A
    // null comes back as a filled optional, so it differs from a failure.
    std::optional<QVariant> anyDocument()
    {
        skipSpace();
        auto value = readValue();
        skipSpace();
        if (!value || m_pos != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    // Gives NUL at the end of the text, so callers can test the next character without a bounds
    // check. NUL starts no JSON token, so running out ends in their failure branches.
    char16_t peek() const { return m_pos < m_text.size() ? m_text[m_pos].unicode() : u'\0'; }
    bool atEnd() const { return m_pos >= m_text.size(); }

    void skipSpace()
    {
        while (!atEnd()) {
            const char16_t c = peek();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return;
            ++m_pos;
        }
    }

    bool consume(QLatin1String word)
    {
        // mid stops at the end of the text, so a cut-off word such as "tru" simply compares
        // unequal. On a mismatch the position stays put.
        if (m_text.mid(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    // Counts one level of nesting for as long as it lives.
    class Nesting {
    public:
        // Raises the reader's own counter and keeps a reference to it, so the destructor lowers it
        // on every way out, failures included.
        explicit Nesting(int &depth) : m_depth(++depth) {}
        ~Nesting() { --m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;
        // The level is already counted when this is asked: the 64th nested container is read and
        // the 65th refused.
        bool tooDeep() const { return m_depth > kMaxNesting; }

    private:
        int &m_depth;
    };

    std::optional<QVariant> readValue()
    {
        skipSpace();
        switch (peek()) {
        case u'{': {
            // Must live until the return expression is done, so that the whole nested read happens
            // at the raised depth.
            const Nesting level(m_depth);
            return level.tooDeep() ? std::nullopt : readObject();
        }
        case u'[': {
            const Nesting level(m_depth);
            return level.tooDeep() ? std::nullopt : readArray();
        }
        case u'"': {
            auto text = readString();
            return text ? std::optional<QVariant>(*text) : std::nullopt;
        }
        case u't': return consume(QLatin1String("true")) ? std::optional<QVariant>(true) : std::nullopt;
        case u'f': return consume(QLatin1String("false")) ? std::optional<QVariant>(false) : std::nullopt;
        case u'n':
            return consume(QLatin1String("null")) ? std::optional<QVariant>(QVariant::fromValue(nullptr)) : std::nullopt;
        // Also takes characters that start no value, and the end of the text; readNumber finds no
        // digits there and fails.
        default: return readNumber();
        }
    }

    std::optional<QVariant> readObject()
    {
        ++m_pos; // '{'
        OrderedVariantMap map;
        skipSpace();
        // The empty object is settled here, because the loop demands a key each time round. That
        // is also why a trailing comma, as in {"a":1,}, is refused.
        if (peek() == u'}') {
            ++m_pos;
            return QVariant::fromValue(map);
        }
        while (true) {
            skipSpace();
            if (peek() != u'"')
                return std::nullopt;
            auto key = readString();
            skipSpace();
            // The key is tested only after the space is skipped, which is harmless as a failed key
            // ends the read anyway.
            if (!key || peek() != u':')
                return std::nullopt;
            ++m_pos;
            auto value = readValue();
            if (!value)
                return std::nullopt;
            map.insert(*key, *value);
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() != u'}')
                return std::nullopt;
            ++m_pos;
            return QVariant::fromValue(map);
        }
    }

    std::optional<QVariant> readArray()
    {
        ++m_pos; // '['
        QVariantList list;
        skipSpace();
        // As with objects, the empty array is handled before the loop, so [1,] fails when
        // readValue meets the bracket.
        if (peek() == u']') {
            ++m_pos;
            return list;
        }
        while (true) {
            auto value = readValue();
            if (!value)
                return std::nullopt;
            list.append(*value);
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() != u']')
                return std::nullopt;
            ++m_pos;
            return list;
        }
    }

    static int hexDigit(char16_t c)
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    // Expects the position on the opening quote and leaves it just past the closing one. Each
    // round copies a plain run, then deals with the one character that ended it: a quote finishes,
    // a raw control character fails, a backslash starts an escape.
    std::optional<QString> readString()
    {
        ++m_pos; // opening quote
        QString text;
        while (!atEnd()) {
            // Plain runs are copied whole: most texts hold no escape at all.
            const qsizetype runStart = m_pos;
            while (!atEnd() && peek() != u'"' && peek() != u'\\' && peek() >= 0x20)
                ++m_pos;
            text += m_text.mid(runStart, m_pos - runStart);
            if (atEnd())
                return std::nullopt;
            const char16_t c = peek();
            ++m_pos;
            if (c == u'"')
                return text;
            if (c < 0x20)
                return std::nullopt;
            if (atEnd())
                return std::nullopt;
            const char16_t escaped = peek();
            ++m_pos;
            switch (escaped) {
            case u'"': text += QLatin1Char('"'); break;
            case u'\\': text += QLatin1Char('\\'); break;
            case u'/': text += QLatin1Char('/'); break;
            case u'b': text += QLatin1Char('\b'); break;
            case u'f': text += QLatin1Char('\f'); break;
            case u'n': text += QLatin1Char('\n'); break;
            case u'r': text += QLatin1Char('\r'); break;
            case u't': text += QLatin1Char('\t'); break;
            case u'u': {
                // Surrogate pairs arrive as two escapes, each one UTF-16 unit.
                char16_t unit = 0;
                // Exactly four digits are needed; the end of the text yields NUL, which is no
                // digit, and fails too. For 00e9 the unit goes 0, 0, 14, then 14 * 16 + 9 = 233.
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexDigit(peek());
                    if (digit < 0)
                        return std::nullopt;
                    unit = char16_t(unit * 16 + digit);
                    ++m_pos;
                }
                text += QChar(unit);
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Skips a run of ASCII digits and tells whether there was at least one, which the grammar
    // needs after a point or an exponent.
    bool digits()
    {
        const qsizetype start = m_pos;
        while (peek() >= u'0' && peek() <= u'9')
            ++m_pos;
        return m_pos > start;
    }

    std::optional<QVariant> readNumber()
    {
        const qsizetype start = m_pos;
        if (peek() == u'-')
            ++m_pos;
        // A leading zero stands alone: for 01 only the 0 is taken, and the caller then fails on
        // the 1, where it expects a comma, a closer or the end.
        if (peek() == u'0')
            ++m_pos;
        else if (!digits())
            return std::nullopt;
        bool integral = true;
        if (peek() == u'.') {
            ++m_pos;
            integral = false;
            if (!digits())
                return std::nullopt;
        }
        if (peek() == u'e' || peek() == u'E') {
            ++m_pos;
            integral = false;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            if (!digits())
                return std::nullopt;
        }
        const QStringView token = m_text.mid(start, m_pos - start);
        bool ok = false;
        // A whole number too large for qint64, such as 9223372036854775808, falls through and is
        // read as a double, losing precision but not failing.
        if (integral) {
            const qint64 number = token.toLongLong(&ok);
            if (ok)
                return numberFromInteger(number);
        }
        const double number = token.toDouble(&ok);
        // Reached for a number beyond the range of a double, such as 1e999, which is refused
        // instead of becoming infinity.
        if (!ok)
            return std::nullopt;
        return numberFromDouble(number);
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    // Objects and arrays open around the position; only Nesting changes it.
    int m_depth = 0;
};

QVariant fromJsonValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QVariant::fromValue(nullptr);
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: {
        // toVariant gives a LongLong when Qt holds the number as an integer, which keeps every
        // digit. Through a double, 9007199254740993 would turn into 9007199254740992.
        const QVariant number = value.toVariant();
        if (number.metaType().id() == QMetaType::LongLong)
            return numberFromInteger(number.toLongLong());
        return numberFromDouble(value.toDouble());
    }
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &item : value.toArray())
            list.append(fromJsonValue(item));
        return list;
    }
    case QJsonValue::Object: return QVariant::fromValue(ordered_json::fromJsonObject(value.toObject()));
    case QJsonValue::Undefined: break;
    }
    // An undefined value becomes an invalid variant, which writeValue puts out as null.
    return {};
}

} // namespace

namespace ordered_json {

QString write(const OrderedVariantMap &map)
{
    QString out;
    out.reserve(512);
    writeMap(out, map);
    return out;
}

QString writeValue(const QVariant &value)
{
    QString out;
    ::writeValue(out, value);
    return out;
}

std::optional<OrderedVariantMap> readObject(QStringView text) { return Reader(text).document(); }

std::optional<QVariant> readDocument(QStringView text) { return Reader(text).anyDocument(); }

// Calls itself through fromJsonValue for nested objects. QJsonObject iterates by sorted key, so
// the map takes that order and not the order of the text it was parsed from; readObject works on
// the text itself.
OrderedVariantMap fromJsonObject(const QJsonObject &object)
{
    OrderedVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), fromJsonValue(it.value()));
    return map;
}

} // namespace ordered_json
