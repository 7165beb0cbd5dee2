#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>
#include <utility>

// A value of the wrong kind where a Quran record reads it (a text where an
// integer belongs, a list element that is not a number): the whole record fails.
class QuranRecordTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A verse key or juz mapping key whose number part is not decimal.
class QuranFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A Quran request that cannot be answered in the state things are in: no such
// reciter or chapter, a reciter that must not be played, a store that did not
// save.
class QuranStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An argument a Quran operation refuses; names the argument and keeps the
// value as it was given.
class QuranArgumentError : public std::invalid_argument {
public:
    QuranArgumentError(QString name, QString value, const QString &message)
        : std::invalid_argument(message.toStdString()), m_name(std::move(name)), m_value(std::move(value))
    {
    }
    const QString &name() const { return m_name; }
    const QString &value() const { return m_value; }

private:
    QString m_name;
    QString m_value;
};

// A number outside the range an operation accepts.
class QuranRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Typed reads of one row or JSON map: a missing or null key gives the default,
// a value of another kind throws QuranRecordTypeError.
namespace quran_fields {

bool isAbsent(const QVariant &value);

// A number held as an integer or a double, as JSON and SQLite hand them over;
// a fractional double is cut toward zero or refused. Nothing for any other kind.
enum class Fraction { Truncate, Refuse };
std::optional<qint64> wholeNumber(const QVariant &value, Fraction fraction);
// Integers; whole reals too (JSON does not tell 3 from 3.0). The key only
// names the value in the error.
qint64 integer(const QVariant &value, const QString &key, qint64 fallback);
std::optional<QString> optionalText(const QVariant &value, const QString &key);
// The same, read from anything that answers value(key): a map, a table row.
// A row that reads typed values itself (a table row read in place, with no
// value boxed on the way) is asked directly.
template <typename Row>
qint64 integer(const Row &row, const QString &key, qint64 fallback)
{
    if constexpr (requires { row.integer(key, fallback); })
        return row.integer(key, fallback);
    else
        return integer(QVariant(row.value(key)), key, fallback);
}
template <typename Row>
std::optional<QString> optionalText(const Row &row, const QString &key)
{
    if constexpr (requires { row.optionalText(key); })
        return row.optionalText(key);
    else
        return optionalText(QVariant(row.value(key)), key);
}
template <typename Row>
QString text(const Row &row, const QString &key, const QString &fallback)
{
    return optionalText(row, key).value_or(fallback);
}
// A list (absent: empty).
QVariantList list(const QVariantMap &map, const QString &key);

// The decimal integer of a text ("2" of "2:255"); throws QuranFormatError.
int decimal(const QString &text, const char *what);

} // namespace quran_fields
