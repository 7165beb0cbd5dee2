/*
 * Checks single values of a backend row, throwing on a bad one, and maps a failed request to a
 * sentence by way of its refusal code.
 */
#include "data/repositories/social/social_rows.h"

#include <stdexcept>

#include "backend/backend_errors.h"
#include "utils/iso_date_time.h"

QString social_rows::requiredText(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (!value.isString())
        throw std::invalid_argument(QStringLiteral("%1 is not text").arg(key).toStdString());
    return value.toString();
}

QDateTime social_rows::requiredMoment(const QJsonObject &row, const QString &key)
{
    const std::optional<QDateTime> moment = iso_date_time::parse(requiredText(row, key));
    if (!moment)
        throw std::invalid_argument(QStringLiteral("%1 is not a date-time").arg(key).toStdString());
    return *moment;
}

void social_rows::checkOptionalMoment(const QJsonObject &row, const QString &key)
{
    // The parsed moment is discarded; the call matters only for its throw.
    if (row.contains(key) && !row.value(key).isNull())
        requiredMoment(row, key);
}

QString social_rows::refusalOf(std::exception_ptr error)
{
    // An exception_ptr reveals its type only when rethrown, so the error is thrown and caught on
    // the spot. A null pointer skips this and reads as no refusal.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const BackendRequestError &refusal) {
        return refusal.message();
    } catch (...) {
    }
    return {};
}

QString social_rows::sentenceFor(std::exception_ptr error, const QHash<QString, QString> &sentences)
{
    // A code without an entry in the table gets the generic sentence too.
    return sentences.value(refusalOf(error), kSomethingWrong);
}
