#include "domain/models/hadith_models.h"

#include <QJsonValue>

#include <cmath>

namespace {

std::optional<QString> textAt(const QJsonObject &row, const QString &column)
{
    const QJsonValue value = row.value(column);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw HadithTypeError(column);
    return value.toString();
}

// JSON has one number type: an integer column holds a whole number that a
// 64-bit integer can carry.
std::optional<qint64> integerAt(const QJsonObject &row, const QString &column)
{
    const QJsonValue value = row.value(column);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble())
        throw HadithTypeError(column);
    const double number = value.toDouble();
    constexpr double kLimit = 9007199254740992.0; // 2^53, beyond it doubles skip integers
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > kLimit)
        throw HadithTypeError(column);
    return value.toInteger();
}

} // namespace

Hadith Hadith::fromMap(const QJsonObject &row)
{
    // Read in the table's column order, so the first bad column is the one
    // named.
    Hadith hadith;
    hadith.id = integerAt(row, QStringLiteral("id"));
    hadith.collection = textAt(row, QStringLiteral("collection"));
    hadith.englishText = textAt(row, QStringLiteral("english_text"));
    hadith.arabicText = textAt(row, QStringLiteral("arabic_text"));
    textAt(row, QStringLiteral("book_number"));
    textAt(row, QStringLiteral("source"));
    hadith.hadithNumber = integerAt(row, QStringLiteral("hadith_number"));
    hadith.englishNarrator = textAt(row, QStringLiteral("english_narrator"));
    hadith.chapterEnglish = textAt(row, QStringLiteral("chapter_english"));
    textAt(row, QStringLiteral("chapter_arabic"));
    hadith.headingEnglish = textAt(row, QStringLiteral("heading_english"));
    textAt(row, QStringLiteral("heading_arabic"));
    textAt(row, QStringLiteral("book_slug"));
    integerAt(row, QStringLiteral("volume"));
    textAt(row, QStringLiteral("chapter_id"));
    hadith.status = textAt(row, QStringLiteral("status"));
    return hadith;
}
