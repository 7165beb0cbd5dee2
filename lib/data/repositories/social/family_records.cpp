#include "data/repositories/social/family_records.h"

#include <QHash>

#include "backend/backend_errors.h"
#include "utils/iso_date_time.h"

namespace family_detail {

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

const QString kSomethingWrong = QStringLiteral("Something went wrong. Please try again.");

// The backend's refusal code, or empty for any other failure.
QString refusalOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const BackendRequestError &refusal) {
        return refusal.message();
    } catch (...) {
    }
    return {};
}

} // namespace family_detail


Family Family::fromMap(const QJsonObject &row)
{
    Family family;
    family.id = family_detail::requiredText(row, QStringLiteral("id"));
    family.name = family_detail::requiredText(row, QStringLiteral("name"));
    family.createdAt = family_detail::requiredMoment(row, QStringLiteral("created_at"));
    family_detail::requiredText(row, QStringLiteral("created_by"));
    return family;
}

QString familyRoleText(FamilyRole role)
{
    return role == FamilyRole::admin ? QStringLiteral("FamilyRole.admin") : QStringLiteral("FamilyRole.member");
}

FamilyMember FamilyMember::fromMap(const QJsonObject &row)
{
    FamilyMember member;
    member.id = family_detail::requiredText(row, QStringLiteral("id"));
    member.userId = family_detail::requiredText(row, QStringLiteral("user_id"));
    member.role = family_detail::requiredText(row, QStringLiteral("role")) == QLatin1String("admin") ? FamilyRole::admin
                                                                                      : FamilyRole::member;
    family_detail::requiredText(row, QStringLiteral("family_id"));
    family_detail::requiredText(row, QStringLiteral("status"));
    family_detail::requiredMoment(row, QStringLiteral("joined_at"));
    family_detail::checkOptionalMoment(row, QStringLiteral("removed_at"));
    return member;
}

FamilyInvite FamilyInvite::fromMap(const QJsonObject &row)
{
    FamilyInvite invite;
    invite.token = family_detail::requiredText(row, QStringLiteral("token"));
    family_detail::requiredText(row, QStringLiteral("family_id"));
    family_detail::requiredText(row, QStringLiteral("inviter_id"));
    const QJsonValue inviterName = row.value(QStringLiteral("inviter_display_name"));
    if (!inviterName.isString() && !inviterName.isNull())
        throw std::invalid_argument("inviter_display_name is neither text nor null");
    family_detail::requiredMoment(row, QStringLiteral("created_at"));
    family_detail::requiredMoment(row, QStringLiteral("expires_at"));
    family_detail::checkOptionalMoment(row, QStringLiteral("consumed_at"));
    return invite;
}

QString friendlyFamilyError(std::exception_ptr error)
{
    static const QHash<QString, QString> sentences{
        {QStringLiteral("not_family_admin"), QStringLiteral("Only an admin can do that.")},
        {QStringLiteral("cannot_demote_last_admin"), QStringLiteral("This is the only admin - promote someone else first.")},
        {QStringLiteral("cannot_remove_last_admin"), QStringLiteral("This is the only admin - promote someone else first.")},
        {QStringLiteral("cannot_leave_as_last_admin"), QStringLiteral("Promote another admin before leaving.")},
        {QStringLiteral("not_family_member"), QStringLiteral("That member is no longer in this family.")},
        {QStringLiteral("use_leave_family_instead"), QStringLiteral("Use \"Leave Family\" to remove yourself.")},
        {QStringLiteral("family_full"), QStringLiteral("This family already has the maximum of 5 members.")},
        {QStringLiteral("target_already_family_admin"),
         QStringLiteral("They're already an admin of another family. Each person can be an admin of one family at a "
                        "time.")},
    };
    return sentences.value(family_detail::refusalOf(error), family_detail::kSomethingWrong);
}

QString createFamilyErrorMessage(std::exception_ptr error)
{
    if (family_detail::refusalOf(error) == QLatin1String("already_family_admin"))
        return QStringLiteral("You already run a Family Circle. Each account can be an admin of one family at a time.");
    return family_detail::kSomethingWrong;
}
