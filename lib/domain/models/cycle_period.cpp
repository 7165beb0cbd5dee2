/*
 * Works out a period's length and which days it covers, and converts it to and from a JSON map.
 * When reading, both dates are required, while isActive and notes may be absent or null. A value
 * of the wrong type throws std::invalid_argument instead of being converted.
 */
#include "domain/models/cycle_period.h"

#include <stdexcept>

#include "utils/iso_date_time.h"

namespace {

QDateTime dateMember(const QVariantMap &json, const QString &key)
{
    const QVariant value = json.value(key);
    if (value.metaType().id() != QMetaType::QString)
        throw std::invalid_argument("CyclePeriod: " + key.toStdString() + " is missing or not a text");
    const auto parsed = iso_date_time::parse(value.toString());
    if (!parsed)
        throw std::invalid_argument("CyclePeriod: " + key.toStdString() + " is not an ISO-8601 date-time");
    return *parsed;
}

bool absent(const QVariant &value) { return !value.isValid() || value.isNull(); }

} // namespace

int CyclePeriod::durationInDays() const
{
    // Counts full 24-hour spans and adds one for the first day: equal moments give 1, and 4 days
    // and 6 hours give 4 + 1 = 5.
    return int(startDate.msecsTo(endDate) / (24LL * 3600 * 1000)) + 1;
}

bool CyclePeriod::containsDate(const QDateTime &moment) const
{
    // Comparing dates drops the time of day, and both ends are included: a period that starts at
    // 20:00 also contains 08:00 of that same shown date.
    const QDate day = shownDate(moment);
    return day >= shownDate(startDate) && day <= shownDate(endDate);
}

OrderedVariantMap CyclePeriod::toJson() const
{
    return OrderedVariantMap{{QStringLiteral("startDate"), iso_date_time::write(startDate)},
                             {QStringLiteral("endDate"), iso_date_time::write(endDate)},
                             {QStringLiteral("isActive"), isActive},
                             {QStringLiteral("notes"), notes}};
}

CyclePeriod CyclePeriod::fromJson(const QVariantMap &json)
{
    CyclePeriod period;
    period.startDate = dateMember(json, QStringLiteral("startDate"));
    period.endDate = dateMember(json, QStringLiteral("endDate"));
    const QVariant active = json.value(QStringLiteral("isActive"));
    // Skipping an absent value leaves the default of CyclePeriod in place.
    if (!absent(active)) {
        if (active.metaType().id() != QMetaType::Bool)
            throw std::invalid_argument("CyclePeriod: isActive is not a bool");
        period.isActive = active.toBool();
    }
    const QVariant notes = json.value(QStringLiteral("notes"));
    if (!absent(notes)) {
        if (notes.metaType().id() != QMetaType::QString)
            throw std::invalid_argument("CyclePeriod: notes is not a text");
        period.notes = notes.toString();
    }
    return period;
}
