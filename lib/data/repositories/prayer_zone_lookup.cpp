/*
 * Asks the backend for the `zone_id` of one city row and checks it is a whole number before
 * handing it out, keeping a null zone apart from a malformed one.
 */
#include "data/repositories/prayer_zone_lookup.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <stdexcept>

#include "backend/backend_client.h"

QCoro::Task<std::optional<qint64>> fetchPrayerZoneId(QString city)
{
    const BackendQuery query = BackendClient::instance()
                                   .from(QStringLiteral("city_zone_map"))
                                   .select(QStringLiteral("zone_id"))
                                   .eq(QStringLiteral("city_name"), city)
                                   .limit(1);
    const QJsonObject row = co_await query.single();
    const QJsonValue value = row.value(QStringLiteral("zone_id"));
    if (value.isNull())
        co_return std::nullopt;
    const double number = value.toDouble(std::nan(""));
    // A text or a missing key throws here, as does 3.5, while 3.0 passes.
    if (!value.isDouble() || !std::isfinite(number) || number != std::trunc(number))
        throw std::runtime_error("the zone is not an integer");
    co_return value.toInteger(qint64(number));
}
