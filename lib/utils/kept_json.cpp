/*
 * Stores one JSON object per file with a version stamped into it; read returns the object, stamp
 * included, only if that version matches.
 */
#include "kept_json.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace KeptJson {

namespace {
const QString kVersionKey = QStringLiteral("version");
}

std::optional<QJsonObject> read(const QString &file, qint64 maxBytes, int version)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly) || source.size() > maxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(source.read(maxBytes), &error);
    // A missing or non-numeric version counts as 0, so such a file matches only version 0.
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        document.object().value(kVersionKey).toInt() != version)
        return std::nullopt;
    return document.object();
}

bool write(const QString &file, QJsonObject object, int version)
{
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    // Replaces any "version" the object already carries; the caller's copy is untouched.
    object.insert(kVersionKey, version);
    target.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    target.commit();
    return true;
}

} // namespace KeptJson
