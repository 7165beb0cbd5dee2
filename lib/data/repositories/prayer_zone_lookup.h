#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

// The Sri Lanka prayer zone of a place: the `zone_id` of the backend's
// `city_zone_map` row whose `city_name` is the place. Nothing when the row's
// zone is null; throws when there is no such row, no backend client, the
// request fails or the zone is not an integer.
QCoro::Task<std::optional<qint64>> fetchPrayerZoneId(QString city);
