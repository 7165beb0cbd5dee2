#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <exception>

// What the buddy and family records share in reading a backend row, and in
// turning a refused request into the sentence the user reads.
namespace social_rows {

// Each throws std::invalid_argument for a value that is missing or of the
// wrong kind.
QString requiredText(const QJsonObject &row, const QString &key);
QDateTime requiredMoment(const QJsonObject &row, const QString &key);
// Absent and null pass; anything else must be a date-time.
void checkOptionalMoment(const QJsonObject &row, const QString &key);

inline const QString kSomethingWrong = QStringLiteral("Something went wrong. Please try again.");

// The backend's refusal code, or empty for any other failure.
QString refusalOf(std::exception_ptr error);
// The sentence for a refusal code, else the generic one.
QString sentenceFor(std::exception_ptr error, const QHash<QString, QString> &sentences);

} // namespace social_rows
