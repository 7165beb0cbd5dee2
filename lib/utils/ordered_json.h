#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <optional>

#include "utils/ordered_variant_map.h"

// JSON text for ordered maps. Day maps are cached as JSON and must read back
// with their keys in the order they were written, which QJsonObject (sorted
// by key) would lose.
//
// Objects read as OrderedVariantMap, arrays as QVariantList, null as a
// QVariant holding nullptr; a number without fraction or exponent as int
// (qint64 when it does not fit), any other number as double unless it is a
// whole number that fits an int. The same typing applies to fromJsonObject,
// so a backend row and its cached copy compare equal.
namespace ordered_json {

QString write(const OrderedVariantMap &map);
// Any value as it would be written inside a document.
QString writeValue(const QVariant &value);
// The object the text holds; nothing when the text is not JSON, not an object,
// or nests objects and arrays more than 64 deep.
std::optional<OrderedVariantMap> readObject(QStringView text);
// Any JSON value (an array, a string, ...), typed as above; nothing when the
// text is not JSON or nests too deep.
std::optional<QVariant> readDocument(QStringView text);
OrderedVariantMap fromJsonObject(const QJsonObject &object);

} // namespace ordered_json
