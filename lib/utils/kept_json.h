#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A small file one start leaves for the next: one JSON object with its
// version, replaced whole or not at all, and read back as untrusted input.
namespace KeptJson {

// The file's object, or none when it is missing, larger than maxBytes, not
// a JSON object, or of another version.
std::optional<QJsonObject> read(const QString &file, qint64 maxBytes, int version);
// Writes the object with its version in place of the file; false when the
// file cannot be opened for writing.
bool write(const QString &file, QJsonObject object, int version);

} // namespace KeptJson
