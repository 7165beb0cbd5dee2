/*
 * Turns date-filtered queries on one backend table into plain variant maps. Rows are neither
 * checked nor cached here and no failure is caught, so the caller has to handle malformed rows and
 * failed requests.
 */
#include "data/services/hijri/backend_sri_lanka_hijri_source.h"

#include "backend/backend_client.h"

namespace {
const QString kTable = QStringLiteral("sri_lanka_hijri");
const QString kDate = QStringLiteral("date");

std::optional<QVariantMap> toMap(const std::optional<QJsonObject> &row)
{
    if (!row)
        return std::nullopt;
    return row->toVariantMap();
}
} // namespace

QCoro::Task<std::optional<QVariantMap>> BackendSriLankaHijriSource::fetchDay(QDate date)
{
    const BackendQuery query = m_client.from(kTable).select().eq(kDate, date);
    const std::optional<QJsonObject> row = co_await query.maybeSingle();
    co_return toMap(row);
}

QCoro::Task<QList<QVariantMap>> BackendSriLankaHijriSource::fetchRange(QDate first, QDate last)
{
    // Both ends are included, and no order is requested: the month reckoning sorts the rows by
    // date itself.
    const BackendQuery query = m_client.from(kTable).select().gte(kDate, first).lte(kDate, last);
    const QJsonArray rows = co_await query.rows();
    QList<QVariantMap> maps;
    // An element that is not an object becomes an empty map, which the row checks later refuse.
    for (const QJsonValue &row : rows)
        maps << row.toObject().toVariantMap();
    co_return maps;
}

QCoro::Task<std::optional<QVariantMap>> BackendSriLankaHijriSource::fetchLatestBefore(QDate date)
{
    // Descending order with a limit of one gives the nearest earlier row, and the date itself is
    // excluded.
    const BackendQuery query = m_client.from(kTable).select().lt(kDate, date).order(kDate, SortOrder::Descending).limit(1);
    const std::optional<QJsonObject> row = co_await query.maybeSingle();
    co_return toMap(row);
}

QCoro::Task<std::optional<QVariantMap>> BackendSriLankaHijriSource::fetchEarliestAfter(QDate date)
{
    const BackendQuery query = m_client.from(kTable).select().gt(kDate, date).order(kDate, SortOrder::Ascending).limit(1);
    const std::optional<QJsonObject> row = co_await query.maybeSingle();
    co_return toMap(row);
}
