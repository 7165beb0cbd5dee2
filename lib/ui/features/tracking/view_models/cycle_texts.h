#pragma once

#include <QDateTime>
#include <QString>

namespace cycle_texts {

// Day/month/year without leading zeros, from the date the value itself shows.
inline QString date(const QDateTime &value)
{
    const QDate day = value.date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

} // namespace cycle_texts
