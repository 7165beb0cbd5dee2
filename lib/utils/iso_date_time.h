#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Date-times as the stored records write them: extended ISO-8601 with
// milliseconds ("2025-03-05T06:07:08.009"), a trailing "Z" for a UTC value and
// no zone suffix for a local one.
namespace iso_date_time {

QString write(const QDateTime &value);

// A date with an optional time, fraction and zone ("Z" or a numeric offset),
// the separator "T" or a space, extended or basic form. A value with a zone
// reads as UTC, one without as local time. Nothing for any other text or a
// date or time that does not exist.
std::optional<QDateTime> parse(const QString &text);

} // namespace iso_date_time
