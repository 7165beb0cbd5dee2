#pragma once

#include <QByteArray>
#include <QVariant>

#include <map>
#include <memory>

#include "box_type_adapter.h"

// The bytes of one stored box entry and back (layout in box_type_adapter.h).
namespace box_codec {

// Records share the value's tag byte with the built-in tags: a record's tag is
// this plus its adapter's type id.
constexpr int kFirstRecordTag = 32;
constexpr int kMaxTypeId = 255 - kFirstRecordTag;

using AdaptersById = std::map<int, std::unique_ptr<BoxTypeAdapter>>;
using AdaptersByValueType = std::map<int, const BoxTypeAdapter *>;

// Throws BoxStoreError for a value it cannot encode (a type without adapter,
// nesting too deep, an invalid date-time).
QByteArray encode(const QVariant &value, const AdaptersByValueType &adapters);
// Throws BoxStoreError for bytes that do not hold exactly one readable value.
QVariant decode(const QByteArray &bytes, const AdaptersById &adapters);

} // namespace box_codec
