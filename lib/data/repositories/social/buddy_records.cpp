#include "data/repositories/social/buddy_records.h"

#include "utils/iso_date_time.h"

namespace {

QString requiredText(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (!value.isString())
        throw std::invalid_argument(QStringLiteral("%1 is not text").arg(key).toStdString());
    return value.toString();
}

QDateTime requiredMoment(const QJsonObject &row, const QString &key)
{
    const std::optional<QDateTime> moment = iso_date_time::parse(requiredText(row, key));
    if (!moment)
        throw std::invalid_argument(QStringLiteral("%1 is not a date-time").arg(key).toStdString());
    return *moment;
}

void checkOptionalMoment(const QJsonObject &row, const QString &key)
{
    if (row.contains(key) && !row.value(key).isNull())
        requiredMoment(row, key);
}

} // namespace

BuddyLink BuddyLink::fromMap(const QJsonObject &row)
{
    BuddyLink link;
    link.id = requiredText(row, QStringLiteral("id"));
    link.userAId = requiredText(row, QStringLiteral("user_a_id"));
    link.userBId = requiredText(row, QStringLiteral("user_b_id"));
    link.createdAt = requiredMoment(row, QStringLiteral("created_at"));
    requiredText(row, QStringLiteral("status"));
    checkOptionalMoment(row, QStringLiteral("revoked_at"));
    return link;
}

BuddyInvite BuddyInvite::fromMap(const QJsonObject &row)
{
    BuddyInvite invite;
    invite.token = requiredText(row, QStringLiteral("token"));
    requiredText(row, QStringLiteral("inviter_id"));
    requiredMoment(row, QStringLiteral("created_at"));
    requiredMoment(row, QStringLiteral("expires_at"));
    checkOptionalMoment(row, QStringLiteral("consumed_at"));
    return invite;
}
