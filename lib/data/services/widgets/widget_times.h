#pragma once

#include <QTime>
#include <QVariant>

#include <optional>

#include "utils/iso_date_time.h"

// The local hour and minute a stored prayer time stands for (a UTC time
// turned to local time first); nothing for a value that is not a readable
// time text. The widgets place it on the day they show.
inline std::optional<QTime> localTimeOfDay(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const std::optional<QDateTime> parsed = iso_date_time::parse(value.toString());
    if (!parsed)
        return std::nullopt;
    const QTime time = parsed->toLocalTime().time();
    return QTime(time.hour(), time.minute());
}
