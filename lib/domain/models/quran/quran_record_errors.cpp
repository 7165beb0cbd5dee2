/*
 * Checks the kind of a loosely typed value before converting it, so that QVariant's own lenient
 * conversions never turn a wrong value into a plausible one. The readers treat absence first, as a
 * fallback or an empty result, and throw with the key's name for any other kind.
 */
#include "domain/models/quran/quran_record_errors.h"

#include <cmath>

namespace quran_fields {

namespace {
[[noreturn]] void wrongKind(const QString &key, const char *expected)
{
    throw QuranRecordTypeError(key.toStdString() + " is not " + expected);
}
} // namespace

bool isAbsent(const QVariant &value) { return !value.isValid() || value.isNull(); }

std::optional<qint64> wholeNumber(const QVariant &value, Fraction fraction)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double real = value.toDouble();
        // NaN and infinity have no integer value, and casting them would be undefined. The limit
        // lies just below 2^53 (about 9.007e15), up to which a double holds every whole number
        // exactly.
        if (!std::isfinite(real) || std::abs(real) >= 9.0e15)
            return std::nullopt;
        // 3.0 passes either way; 3.5 is refused here, or becomes 3 under Truncate, as -3.5 becomes
        // -3.
        if (real != std::trunc(real) && fraction == Fraction::Refuse)
            return std::nullopt;
        return qint64(std::trunc(real));
    }
    default:
        // Texts and bools end here too: "3" is not a number to this reader.
        return std::nullopt;
    }
}

qint64 integer(const QVariant &value, const QString &key, qint64 fallback)
{
    if (isAbsent(value))
        return fallback;
    if (const std::optional<qint64> number = wholeNumber(value, Fraction::Refuse))
        return *number;
    wrongKind(key, "an integer");
}

std::optional<QString> optionalText(const QVariant &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (value.metaType().id() != QMetaType::QString)
        wrongKind(key, "a text");
    return value.toString();
}

QVariantList list(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (isAbsent(value))
        return {};
    if (value.metaType().id() != QMetaType::QVariantList)
        wrongKind(key, "a list");
    return value.toList();
}

int decimal(const QString &text, const char *what)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // toInt returns 0 on failure, so only the flag tells a bad text from a real "0".
    if (!ok)
        throw QuranFormatError(std::string(what) + " is not a decimal number: " + text.toStdString());
    return number;
}

} // namespace quran_fields
